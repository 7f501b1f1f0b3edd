// A literal reading of the particle analysis, step by step as written: marks
// are written into a private copy of the pixels (clamped to the colour
// table), the fill recurses, the Feret search is quadratic and every box is
// searched pixel by pixel. Slow and obviously right; the fast core is checked
// against it. It is only meaningful where no mark collides with an image
// value (a 256-entry table, particle value not 128 or 254, no other 128 or
// 254 pixels in the grid area); it refuses a particle value equal to a mark.
#pragma once

#include <cstdint>
#include <vector>

#include "core/analysis/analysis_params.h"
#include "core/analysis/particle_analysis.h"
#include "core/analysis/progress_target.h"
#include "core/graph/graph_data.h"

namespace oracle {

// The working image over a private copy of the block's pixel rows.
struct LiteralImage {
    std::vector<uint8_t> bits;
    int32_t nWidth = 0;
    int32_t nRowBytes = 0;
    int32_t nHeight = 0;
    int32_t nColors = 0;

    // False when the block cannot be analysed.
    bool Load(HGLOBAL hDib);
    bool GetPixel(int32_t x, int32_t y, int32_t* pValue) const;
    bool SetPixel(int32_t x, int32_t y, int32_t value);
    bool IsInside(int32_t x, int32_t y) const { return x >= 0 && x < nWidth && y >= 0 && y < nHeight; }
    int32_t FillParticle(int32_t x, int32_t y, int32_t value);
};

class LiteralAnalysis {
public:
    explicit LiteralAnalysis(CProgressTarget* pProgress = nullptr) : m_pProgress(pProgress ? pProgress : &m_silent) {}

    int Run(const ANALYSISPARAMS* pParams, GRAPHDATA* pData);
    AnalysisFailure GetFailure() const { return m_failure; }

    // The stages, usable one by one on a loaded image.
    void TraceContour(const ANALYSISPARAMS* pParams, GRAPHDATA* pData);
    void MeasureContour(const ANALYSISPARAMS* pParams, GRAPHDATA* pData);
    void MakeSteps(const ANALYSISPARAMS* pParams, GRAPHDATA* pData);
    void RunHybrid(GRAPHDATA* pData);
    void RunCoveringSet(int32_t v, GRAPHDATA* pData);
    void RunBoxCounting(GRAPHDATA* pData);

    LiteralImage m_image;
    int32_t m_nStages = 0;
    int32_t m_nStagesDone = 0;
    int32_t m_nMinX = 0, m_nMaxY = 0, m_nMaxX = 0, m_nMinY = 0;

private:
    void StageDone();
    // Boxes of the grid for step s holding a pixel of value v.
    float CountBoxes(const GRAPHDATA* pData, int s, int32_t v) const;

    CProgressTarget m_silent;
    CProgressTarget* m_pProgress;
    AnalysisFailure m_failure = AnalysisFailure::None;
};

} // namespace oracle
