// One complete analysis of one clicked particle: trace, statistics, step
// sizes and the selected methods, into a measurement record.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/analysis/analysis_params.h"
#include "core/analysis/progress_target.h"
#include "core/analysis/work_image.h"
#include "core/graph/graph_data.h"

class CBoxGrid;

enum class AnalysisFailure {
    None,
    NoImage,
    NotAnalysable,
    SeedOutside,
    SeedNotParticle,
    Degenerate,
    ProgressFailed,
    OutOfMemory
};

// One English sentence fragment saying why a run did not happen.
const char* AnalysisFailureText(AnalysisFailure f);

class CParticleAnalysis : public CWorkImage {
public:
    // A null target is replaced by a silent one.
    explicit CParticleAnalysis(CProgressTarget* pProgress = nullptr);
    ~CParticleAnalysis() override;

    // Non-zero when the analysis ran and filled the record. Zero when it did
    // not: GetFailure says why, and the record is left cleared (the method
    // flags and statistics 0, every array absent, line settings kept). The
    // request is checked before the display is shown; a refusal after Show
    // (a degenerate particle, out of memory) closes the display.
    int Run(const ANALYSISPARAMS* pParams, GRAPHDATA* pData);
    AnalysisFailure GetFailure() const { return m_failure; }
    // Why the last run did not happen, in full: for an image that cannot be
    // measured the verdict's own reason, else AnalysisFailureText.
    std::string GetFailureText() const;

    // The stages, in the order Run calls them. Each returns non-zero.
    int TraceContour(const ANALYSISPARAMS* pParams, GRAPHDATA* pData);
    int MeasureContour(const ANALYSISPARAMS* pParams, GRAPHDATA* pData);
    int MakeSteps(const ANALYSISPARAMS* pParams, GRAPHDATA* pData);
    int RunHybrid(GRAPHDATA* pData);
    // Counts boxes holding a particle pixel: with bFilled, pixels marked by
    // the area fill; otherwise pixels of the given value.
    int RunCoveringSet(bool bFilled, int32_t value, GRAPHDATA* pData);
    int RunBoxCounting(GRAPHDATA* pData);

    int32_t m_nStages = 0;
    int32_t m_nStagesDone = 0;
    // Contour bounding box in absolute stored-row coordinates.
    int32_t m_nMinX = 0;
    int32_t m_nMaxY = 0;
    int32_t m_nMaxX = 0;
    int32_t m_nMinY = 0;

private:
    // ++m_nStagesDone and the general bar set from it.
    void StageDone();
    // The stage frame both box methods share: the grid over the contour's
    // box, marked by `mark`, counted at every step, with the stage bar.
    std::vector<float> CountMarkedBoxes(const GRAPHDATA* pData, const std::function<void(CBoxGrid&)>& mark);

    CProgressTarget m_silent;
    CProgressTarget* m_pProgress;
    AnalysisFailure m_failure = AnalysisFailure::None;
};
