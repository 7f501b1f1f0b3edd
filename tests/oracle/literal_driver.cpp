// The run of one analysis, as written, with the refusals of the fast core.
#include "oracle/literal_analysis.h"

#include <utility>
#include <vector>

namespace oracle {

namespace {

// The leftmost pixel of the lowest row of the 4-connected region of
// `value` holding (x, y), found by visiting every pixel of the region.
std::pair<int32_t, int32_t> RegionSeed(const LiteralImage& image, int32_t x, int32_t y, int32_t value)
{
    // Visits the region with an explicit stack. The caller must pass a pixel inside the image that
    // holds `value`, since the first index is not checked.
    std::vector<char> seen(size_t(image.nWidth) * size_t(image.nHeight), 0);
    std::vector<std::pair<int32_t, int32_t>> todo{{x, y}};
    seen[size_t(y) * size_t(image.nWidth) + size_t(x)] = 1;
    std::pair<int32_t, int32_t> best{x, y};
    while (!todo.empty()) {
        const auto [px, py] = todo.back();
        todo.pop_back();
        // Rows count upward from the bottom, so a smaller y is lower. Among (3, 2), (1, 2) and (5,
        // 1) the choice is (5, 1), as the row decides before the column.
        if (py < best.second || (py == best.second && px < best.first))
            best = {px, py};
        const int32_t nx[4] = {px - 1, px + 1, px, px};
        const int32_t ny[4] = {py, py, py - 1, py + 1};
        for (int k = 0; k < 4; ++k) {
            int32_t v;
            if (!image.GetPixel(nx[k], ny[k], &v) || v != value)
                continue;
            char& s = seen[size_t(ny[k]) * size_t(image.nWidth) + size_t(nx[k])];
            // Marked when pushed, not when popped, so a pixel reached from several neighbours
            // enters the stack once.
            if (!s) {
                s = 1;
                todo.push_back({nx[k], ny[k]});
            }
        }
    }
    return best;
}

} // namespace

void LiteralAnalysis::StageDone()
{
    // The stage total must be final before the first call, or the percentage would jump back. With
    // 7 stages the first one reports 14.
    ++m_nStagesDone;
    m_pProgress->SetGeneralPos(m_nStagesDone * 100 / m_nStages);
}

int LiteralAnalysis::Run(const ANALYSISPARAMS* pParams, GRAPHDATA* pData)
{
    m_failure = AnalysisFailure::None;
    // Trace, perimeter, Feret diameter and area; the optional methods are added further down.
    m_nStages = 4;
    m_nStagesDone = 0;
    auto clear = [pData]() {
        pData->bHybrid = pData->bBoxCount = pData->bMass = 0;
        pData->nContourPts = pData->nWidth = pData->nHeight = 0;
        pData->lPerimeter = pData->lParticlePts = 0;
        pData->fMinStep = pData->fMaxStep = 0;
        pData->nSteps = pData->nFeret = 0;
        GraphDataFree(pData);
    };
    // Refusals of the request, as the fast core makes them.
    auto refuseEarly = [&](AnalysisFailure why) {
        // For refusals before the progress display is up, so unlike `refuse` it closes nothing.
        clear();
        m_failure = why;
        return 0;
    };
    if (!pParams->hDibBlock)
        return refuseEarly(AnalysisFailure::NoImage);
    if (!m_image.Load(pParams->hDibBlock))
        return refuseEarly(AnalysisFailure::NotAnalysable);
    int32_t seed;
    if (!m_image.GetPixel(pParams->nSeedX, pParams->nSeedY, &seed))
        return refuseEarly(AnalysisFailure::SeedOutside);
    if (seed != pParams->nParticleColor)
        return refuseEarly(AnalysisFailure::SeedNotParticle);
    // A mark equal to the particle value makes the literal fill endless.
    const int32_t fillMark = 128 < m_image.nColors ? 128 : m_image.nColors - 1;
    // The mark is worked out as SetPixel clamps it: 128 in a 256-entry table, but 15 in a 16-entry
    // one.
    if (pParams->bComputeArea && fillMark == pParams->nParticleColor)
        return refuseEarly(AnalysisFailure::NotAnalysable);
    if (!m_pProgress->Show())
        return refuseEarly(AnalysisFailure::ProgressFailed);
    // Removes what an earlier run left in the result. It also zeroes the method flags, so they
    // have to be copied after it.
    clear();
    auto refuse = [&]() {
        clear();
        m_failure = AnalysisFailure::Degenerate;
        m_pProgress->Close();
        return 0;
    };
    if (pParams->bHybrid)
        ++m_nStages;
    if (pParams->bBoxCount)
        ++m_nStages;
    if (pParams->bMass)
        ++m_nStages;
    pData->bHybrid = pParams->bHybrid;
    pData->bBoxCount = pParams->bBoxCount;
    pData->bMass = pParams->bMass;

    // The click selects the particle; the stages start from its own seed.
    ANALYSISPARAMS atSeed = *pParams;
    // Any click within the same region leads to the same seed, hence the same contour and results.
    // The seed goes into a copy, leaving the caller's parameters untouched.
    const auto seedPixel = RegionSeed(m_image, pParams->nSeedX, pParams->nSeedY, pParams->nParticleColor);
    atSeed.nSeedX = seedPixel.first;
    atSeed.nSeedY = seedPixel.second;
    pParams = &atSeed;

    TraceContour(pParams, pData);
    bool distinct = false;
    for (const CONTOURPOINT& c : *pData->pContour)
        if (c.x != (*pData->pContour)[0].x || c.y != (*pData->pContour)[0].y)
            distinct = true;
    // A one-pixel particle has an empty contour and stops here, before MeasureContour indexes the
    // points.
    if (!distinct)
        return refuse();
    MeasureContour(pParams, pData);
    // MakeSteps divides by the Feret diameter.
    if (pData->nFeret == 0)
        return refuse();
    MakeSteps(pParams, pData);
    if (pData->bHybrid)
        RunHybrid(pData);
    // After the area fill the particle's pixels hold the mark 128; without it they still hold the
    // particle value.
    if (pData->bMass)
        RunCoveringSet(pParams->bComputeArea ? 128 : pParams->nParticleColor, pData);
    if (pData->bBoxCount)
        RunBoxCounting(pData);
    m_pProgress->Close();
    return 1;
}

} // namespace oracle
