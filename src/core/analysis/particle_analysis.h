// One complete analysis of one clicked particle: trace, statistics, step
// sizes and the selected methods, into a measurement record.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/analysis/analysis_params.h"
#include "core/analysis/progress_target.h"
#include "core/analysis/run_cover.h"
#include "core/analysis/work_image.h"
#include "core/graph/graph_data.h"
#include "core/image/pixel_budget.h"

struct BoxSizes;
struct GridShift;

enum class AnalysisFailure {
    None,
    NoImage,
    NotAnalysable,
    SeedOutside,
    SeedNotParticle,
    Degenerate,
    ProgressFailed,
    OutOfMemory,
    ContourTooLong // more points than the pixel limit's budget holds
};

// One English sentence fragment saying why a run did not happen.
const char* AnalysisFailureText(AnalysisFailure f);

// The driver holds its working image rather than being one, so that each
// stage works through the image's own interface and can take its fastest way.
class CParticleAnalysis {
public:
    // A null target is replaced by a silent one.
    explicit CParticleAnalysis(CProgressTarget* pProgress = nullptr);
    ~CParticleAnalysis();
    CParticleAnalysis(const CParticleAnalysis&) = delete;
    CParticleAnalysis& operator=(const CParticleAnalysis&) = delete;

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

    // Threads the stages may use: 0 (the default) lets large particles use
    // every core and keeps small ones on the calling thread; n > 0 uses up
    // to n threads whatever the size. The results, and every progress call,
    // are the same for any number.
    void SetThreads(int n) { m_nThreads = n < 0 ? 0 : n; }
    // The pixel limit the image was read under; the buffers that grow with
    // the particle stay within its budget (PixelBudgetContourPoints).
    void SetMaxPixels(uint64_t n) { m_nMaxPixels = n; }

    // Where the next run's particle is expected to lie (absolute, inclusive),
    // such as its box from a census: the fill that selects it then costs
    // what the box costs. Only a hint: the results are the same without it.
    void ExpectParticleWithin(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY);

    // Where the last run's walk started, in stored rows: the leftmost pixel
    // of the lowest row of the clicked particle (-1 before a run got there).
    int32_t TraceSeedX() const { return m_nTraceSeedX; }
    int32_t TraceSeedY() const { return m_nTraceSeedY; }

    // The stages, in the order Run calls them.
    // Run selects the particle first and walks from its own seed; called on
    // its own, the walk starts below the request's seed.
    void TraceContour(const ANALYSISPARAMS* pParams, GRAPHDATA* pData);
    void MeasureContour(const ANALYSISPARAMS* pParams, GRAPHDATA* pData);
    void MakeSteps(const ANALYSISPARAMS* pParams, GRAPHDATA* pData);
    void RunHybrid(GRAPHDATA* pData);
    // Counts boxes holding a particle pixel: with bFilled, pixels marked by
    // the area fill; otherwise pixels of the given value.
    void RunCoveringSet(bool bFilled, int32_t value, GRAPHDATA* pData);
    void RunBoxCounting(GRAPHDATA* pData);

    int32_t m_nStages = 0;
    int32_t m_nStagesDone = 0;
    // Contour bounding box in absolute stored-row coordinates.
    int32_t m_nMinX = 0;
    int32_t m_nMaxY = 0;
    int32_t m_nMaxX = 0;
    int32_t m_nMinY = 0;

private:
    // Grid origins the box methods take the smallest count over (1: the
    // grid alone), from the request Run is given.
    void SetGridShifts(int n) { m_nGridShifts = n < 1 ? 1 : n; }
    // ++m_nStagesDone and the general bar set from it.
    void StageDone();
    // Threads for a stage of about `work` elementary operations.
    int ThreadsFor(int64_t work) const;
    // The stage frame both box methods share: `prepare` is given the
    // distinct box sides of the steps and returns how to count them, in
    // groups that go to the threads; every step gets its side's count, with
    // the stage bar.
    struct BoxCounter {
        std::vector<size_t> groups; // group g: sides groups[g] ... groups[g + 1] - 1
        // out[k - k0] = the count for side k, k0 <= k < k1, on the thread `slot`.
        std::function<void(size_t k0, size_t k1, uint64_t* out, int slot)> count;
    };
    // The count of boxes of side b: on the grid alone, or the smallest over
    // the shifted grids.
    uint64_t SmallestOverShifts(int32_t b, const std::function<uint64_t(const GridShift&, int32_t)>& count) const;
    std::vector<float> CountMarkedBoxes(const GRAPHDATA* pData, int nThreads,
                                        const std::function<BoxCounter(const BoxSizes&)>& prepare);

    CWorkImage m_work;
    std::vector<CONTOURPOINT> m_trace; // the contour walk's buffer
    // The box methods' covers, built again for each particle.
    CRunCover m_contourCover, m_particleCover;
    static constexpr size_t kKeptTrace = size_t(1) << 16;
    CProgressTarget m_silent;
    CProgressTarget* m_pProgress;
    AnalysisFailure m_failure = AnalysisFailure::None;
    int m_nThreads = 0;
    // The particle selected by Run's fill: its pixel count and its seed.
    bool m_bSelected = false;
    int32_t m_nSelectedPixels = 0;
    int32_t m_nTraceSeedX = -1, m_nTraceSeedY = -1;
    bool m_bHint = false;
    int32_t m_hint[4] = {0, 0, 0, 0};
    uint64_t m_nMaxPixels = kDefaultMaxPixels;
    int m_nGridShifts = 1;
};

// Thrown by the contour walk when the contour outgrows its budget.
struct CContourTooLong {};
