// The analysis driver: checks the request, runs the stages in their fixed
// order and reports progress.
#include "core/analysis/particle_analysis.h"

#include <array>
#include <new>
#include <stdexcept>

#include "core/analysis/parallel_tasks.h"

const char* AnalysisFailureText(AnalysisFailure f)
{
    switch (f) {
    case AnalysisFailure::None:
        return "the analysis ran";
    case AnalysisFailure::NoImage:
        return "there is no image to analyse";
    case AnalysisFailure::NotAnalysable:
        return "the image cannot be read by its colour indexes";
    case AnalysisFailure::SeedOutside:
        return "the clicked pixel lies outside the image";
    case AnalysisFailure::SeedNotParticle:
        return "the clicked pixel does not have the particle value";
    case AnalysisFailure::Degenerate:
        return "the particle is too small to measure (fewer than two distinct contour points or a Feret diameter of 0)";
    case AnalysisFailure::ProgressFailed:
        return "the progress display could not be shown";
    case AnalysisFailure::OutOfMemory:
        return "there is not enough memory for the analysis";
    case AnalysisFailure::ContourTooLong:
        return "the particle's contour has more points than the pixel limit's memory holds";
    }
    return "the analysis did not run";
}

std::string CParticleAnalysis::GetFailureText() const
{
    if (m_failure == AnalysisFailure::NotAnalysable && !m_work.WhyNotAttached().empty())
        return m_work.WhyNotAttached();
    if (m_failure == AnalysisFailure::ContourTooLong)
        return "the particle's contour has more than " + std::to_string(PixelBudgetContourPoints(m_nMaxPixels)) +
               " points, more than the pixel limit of " + std::to_string(m_nMaxPixels) + " holds";
    return AnalysisFailureText(m_failure);
}

CParticleAnalysis::CParticleAnalysis(CProgressTarget* pProgress) : m_pProgress(pProgress ? pProgress : &m_silent) {}

CParticleAnalysis::~CParticleAnalysis() { m_work.Release(); }

void CParticleAnalysis::StageDone()
{
    ++m_nStagesDone;
    // A stage run on its own, outside Run, has no stage count to divide by.
    if (m_nStages > 0)
        m_pProgress->SetGeneralPos(int(int64_t(m_nStagesDone) * 100 / m_nStages));
}

int CParticleAnalysis::ThreadsFor(int64_t work) const
{
    if (m_nThreads > 0)
        return m_nThreads;
    // Below a few milliseconds of work, starting threads costs more than it saves.
    return work >= (int64_t(1) << 22) ? MachineThreads() : 1;
}

namespace {

// The record's first twelve fields and its arrays; line settings stay.
void ClearRecord(GRAPHDATA* pData)
{
    for (const MeasuringMethod& m : kMeasuringMethods)
        pData->*m.flag = 0;
    pData->nContourPts = pData->nWidth = pData->nHeight = 0;
    pData->lPerimeter = pData->lParticlePts = 0;
    pData->fMinStep = pData->fMaxStep = 0;
    pData->nSteps = pData->nFeret = 0;
    GraphDataFree(pData);
}

bool HasTwoDistinctPoints(const GRAPHDATA* pData)
{
    if (!pData->pContour || pData->pContour->empty())
        return false;
    const CONTOURPOINT first = pData->pContour->front();
    for (const CONTOURPOINT& c : *pData->pContour)
        if (c.x != first.x || c.y != first.y)
            return true;
    return false;
}

// Each method's stage, in the order of kMeasuringMethods.
using MethodStage = void (*)(CParticleAnalysis&, const ANALYSISPARAMS&, GRAPHDATA*);
const std::array<MethodStage, kMethodCount> kMethodStages = {
    [](CParticleAnalysis& a, const ANALYSISPARAMS&, GRAPHDATA* pData) { a.RunHybrid(pData); },
    [](CParticleAnalysis& a, const ANALYSISPARAMS&, GRAPHDATA* pData) { a.RunBoxCounting(pData); },
    [](CParticleAnalysis& a, const ANALYSISPARAMS& p, GRAPHDATA* pData) {
        a.RunCoveringSet(p.bComputeArea != 0, p.nParticleColor, pData);
    },
};

} // namespace

void CParticleAnalysis::ExpectParticleWithin(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY)
{
    m_bHint = true;
    m_hint[0] = minX;
    m_hint[1] = minY;
    m_hint[2] = maxX;
    m_hint[3] = maxY;
}

int CParticleAnalysis::Run(const ANALYSISPARAMS* pParams, GRAPHDATA* pData)
{
    m_failure = AnalysisFailure::None;
    m_bSelected = false;
    m_nTraceSeedX = m_nTraceSeedY = -1;
    // The hint is for this run only.
    const bool bHint = m_bHint;
    m_bHint = false;
    m_nStages = 4;
    m_nStagesDone = 0;
    // Every refusal leaves the record cleared, so that no caller can take a
    // stale or half-made measurement for a result.
    auto refuseEarly = [&](AnalysisFailure why) {
        if (pData)
            ClearRecord(pData);
        m_failure = why;
        return 0;
    };
    if (!pParams || !pData || !pParams->hDibBlock)
        return refuseEarly(AnalysisFailure::NoImage);
    if (!m_work.Attach(pParams->hDibBlock, true))
        return refuseEarly(AnalysisFailure::NotAnalysable);
    // From here on every return unlocks: the block is locked for this run only.
    struct Unlocker {
        CWorkImage* p;
        ~Unlocker() { p->Release(); }
    } unlocker{&m_work};
    // The selection belongs to this run; stages called on their own later
    // start from their request again.
    struct Deselect {
        bool* p;
        ~Deselect() { *p = false; }
    } deselect{&m_bSelected};

    int32_t seed;
    if (!m_work.GetPixel(pParams->nSeedX, pParams->nSeedY, &seed))
        return refuseEarly(AnalysisFailure::SeedOutside);
    if (seed != pParams->nParticleColor)
        return refuseEarly(AnalysisFailure::SeedNotParticle);
    if (!m_pProgress->Show())
        return refuseEarly(AnalysisFailure::ProgressFailed);

    ClearRecord(pData);
    auto refuse = [&](AnalysisFailure why) {
        ClearRecord(pData);
        m_failure = why;
        m_pProgress->Close();
        return 0;
    };
    for (const MeasuringMethod& m : kMeasuringMethods) {
        m_nStages += pParams->*RequestFlag(m) != 0;
        pData->*m.flag = pParams->*RequestFlag(m);
    }

    try {
        // The clicked pixel only selects the particle; the walk starts from
        // the particle's own seed, so that every pixel of it gives the same
        // record, and a click above a hole never traces the hole. The fill's
        // count is the area, should it be asked for.
        if (bHint)
            m_work.ExpectFillWithin(m_hint[0], m_hint[1], m_hint[2], m_hint[3]);
        m_nSelectedPixels = m_work.FillParticle(pParams->nSeedX, pParams->nSeedY, pParams->nParticleColor);
        m_nTraceSeedX = m_work.FillSeedX();
        m_nTraceSeedY = m_work.FillSeedY();
        m_bSelected = true;
        TraceContour(pParams, pData);
        if (!HasTwoDistinctPoints(pData))
            return refuse(AnalysisFailure::Degenerate);
        MeasureContour(pParams, pData);
        if (pData->nFeret == 0)
            return refuse(AnalysisFailure::Degenerate);
        MakeSteps(pParams, pData);
        SetGridShifts(pParams->nGridShifts);
        // In the table's stage order: the covering set before box counting.
        for (const MeasuringMethod* m : MethodsInStageOrder())
            if (pData->*m->flag)
                kMethodStages[MethodIndex(*m)](*this, *pParams, pData);
    } catch (const CContourTooLong&) {
        return refuse(AnalysisFailure::ContourTooLong);
    } catch (const std::bad_alloc&) {
        return refuse(AnalysisFailure::OutOfMemory);
    } catch (const std::length_error&) {
        return refuse(AnalysisFailure::OutOfMemory);
    }
    m_pProgress->Close();
    return 1;
}
