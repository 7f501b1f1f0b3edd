// Hybrid walk, box grid, covering set and box counting, as written.
#include <cmath>

#include "oracle/literal_analysis.h"

namespace oracle {

// For each step, walks the contour from point 0, moving the anchor to the next point at least one
// step away in units of F, and sums those chords. The contour must hold a point, since p[0] starts
// every walk.
void LiteralAnalysis::RunHybrid(GRAPHDATA* pData)
{
    m_pProgress->SetStagePos(0);
    const std::vector<CONTOURPOINT>& p = *pData->pContour;
    const int32_t n = pData->nContourPts;
    const double F = pData->nFeret;
    pData->pHybrid.emplace(size_t(pData->nSteps));
    for (int32_t s = 0; s < pData->nSteps; ++s) {
        float len = 0;
        CONTOURPOINT anchor = p[0];
        for (int32_t j = 1; j <= n - 1; ++j) {
            const double dx = double(p[j].x) - double(anchor.x), dy = double(p[j].y) - double(anchor.y);
            const double dist = std::sqrt(dx * dx + dy * dy) / F;
            // The real chord is added, not the step: with F = 10, step 0.25 and points 1 apart on
            // a line, the third point on adds 0.3.
            if (dist >= double((*pData->pSteps)[size_t(s)])) {
                len = float(double(len) + dist);
                anchor = p[j];
            }
        }
        // The closing chord counts however short it is. If the anchor never moved, it is 0 and so
        // is the length.
        const double dx = double(p[0].x) - double(anchor.x), dy = double(p[0].y) - double(anchor.y);
        len = float(double(len) + std::sqrt(dx * dx + dy * dy) / F);
        (*pData->pHybrid)[size_t(s)] = len;
        m_pProgress->SetStagePos(int(int64_t(s) * 100 / pData->nSteps));
    }
    m_pProgress->SetStagePos(100);
    StageDone();
}

float LiteralAnalysis::CountBoxes(const GRAPHDATA* pData, int s, int32_t v) const
{
    // Cuts the fraction: 20 * 0.125 = 2.5 gives side 2. A side below 1 must become 1, or the grid
    // loops would not advance.
    int32_t b = int32_t(double(pData->nFeret) * double((*pData->pSteps)[size_t(s)]));
    if (b < 1)
        b = 1;
    float count = 0;
    for (int32_t x0 = m_nMinX; x0 <= m_nMinX + pData->nWidth; x0 += b) {
        for (int32_t y0 = m_nMinY; y0 <= m_nMinY + pData->nHeight; y0 += b) {
            bool found = false;
            for (int32_t x = x0; x <= x0 + b - 1 && !found; ++x)
                for (int32_t y = y0; y <= y0 + b - 1 && !found; ++y) {
                    int32_t pixel;
                    // pixel has no initial value, so it is compared only after GetPixel returns
                    // true.
                    if (m_image.GetPixel(x, y, &pixel) && pixel == v)
                        found = true;
                }
            if (found)
                count += 1.0f;
        }
    }
    return count;
}

void LiteralAnalysis::RunCoveringSet(int32_t v, GRAPHDATA* pData)
{
    m_pProgress->SetStagePos(0);
    pData->pMass.emplace(size_t(pData->nSteps));
    for (int32_t s = 0; s < pData->nSteps; ++s) {
        (*pData->pMass)[size_t(s)] = CountBoxes(pData, s, v);
        m_pProgress->SetStagePos(int(int64_t(s) * 100 / pData->nSteps));
    }
    m_pProgress->SetStagePos(100);
    StageDone();
}

// Paints the contour into m_image as 254, shifting its points by the box origin, then counts boxes
// holding a mark. The marks stay, so a later count of another value misses those pixels.
void LiteralAnalysis::RunBoxCounting(GRAPHDATA* pData)
{
    m_pProgress->SetStagePos(0);
    for (const CONTOURPOINT& c : *pData->pContour)
        m_image.SetPixel(c.x + m_nMinX, c.y + m_nMinY, 254);
    pData->pBoxes.emplace(size_t(pData->nSteps));
    for (int32_t s = 0; s < pData->nSteps; ++s) {
        (*pData->pBoxes)[size_t(s)] = CountBoxes(pData, s, 254);
        m_pProgress->SetStagePos(int(int64_t(s) * 100 / pData->nSteps));
    }
    m_pProgress->SetStagePos(100);
    StageDone();
}

} // namespace oracle
