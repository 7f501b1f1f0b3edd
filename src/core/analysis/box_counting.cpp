// Box counting and the covering set: boxes of the grid holding a contour
// pixel, or a particle pixel.
#include <algorithm>

#include "analysis/box_grid.h"
#include "analysis/particle_analysis.h"

namespace {

int32_t LargestSide(const GRAPHDATA* pData, int32_t nSteps)
{
    int32_t side = 1;
    for (int32_t s = 0; s < nSteps; ++s)
        side = std::max(side, BoxSide(pData->nFeret, (*pData->pSteps)[size_t(s)]));
    return side;
}

int32_t UsableSteps(const GRAPHDATA* pData)
{
    const size_t have = pData->pSteps ? pData->pSteps->size() : 0;
    return int32_t(std::min<size_t>(have, size_t(std::max(pData->nSteps, 0))));
}

} // namespace

int CParticleAnalysis::RunBoxCounting(GRAPHDATA* pData)
{
    m_pProgress->SetStagePos(0);
    const int32_t nSteps = std::max(pData->nSteps, 0);
    const int32_t usable = UsableSteps(pData);
    std::vector<float> counts(size_t(nSteps), 0.0f);
    if (usable > 0) {
        // The contour marks, each at its absolute position.
        CBoxGrid grid;
        grid.Init(m_nMinX, m_nMinY, pData->nWidth, pData->nHeight, LargestSide(pData, usable), m_nWidth, m_nHeight);
        if (pData->pContour)
            for (const CONTOURPOINT& c : *pData->pContour)
                grid.Mark(c.x + m_nMinX - grid.OriginX(), c.y + m_nMinY - grid.OriginY());
        grid.Integrate();
        for (int32_t s = 0; s < usable; ++s) {
            counts[size_t(s)] = BoxTally(grid.CountBoxes(BoxSide(pData->nFeret, (*pData->pSteps)[size_t(s)])));
            m_pProgress->SetStagePos(int(int64_t(s) * 100 / nSteps));
        }
    }
    pData->pBoxes = std::move(counts);
    m_pProgress->SetStagePos(100);
    StageDone();
    return 1;
}

int CParticleAnalysis::RunCoveringSet(bool bFilled, int32_t value, GRAPHDATA* pData)
{
    m_pProgress->SetStagePos(0);
    const int32_t nSteps = std::max(pData->nSteps, 0);
    const int32_t usable = UsableSteps(pData);
    std::vector<float> counts(size_t(nSteps), 0.0f);
    if (usable > 0) {
        CBoxGrid grid;
        grid.Init(m_nMinX, m_nMinY, pData->nWidth, pData->nHeight, LargestSide(pData, usable), m_nWidth, m_nHeight);
        const std::vector<uint8_t>& mask = FillMask();
        for (int32_t ry = 0; ry < grid.AreaHeight(); ++ry) {
            const int32_t y = grid.OriginY() + ry;
            for (int32_t rx = 0; rx < grid.AreaWidth(); ++rx) {
                const int32_t x = grid.OriginX() + rx;
                const bool marked =
                    bFilled ? !mask.empty() && mask[size_t(y) * size_t(m_nWidth) + size_t(x)] != 0
                            : m_pBits && m_pBits[size_t(y) * size_t(m_nRowBytes) + size_t(x)] == value;
                if (marked)
                    grid.Mark(rx, ry);
            }
        }
        grid.Integrate();
        for (int32_t s = 0; s < usable; ++s) {
            counts[size_t(s)] = BoxTally(grid.CountBoxes(BoxSide(pData->nFeret, (*pData->pSteps)[size_t(s)])));
            m_pProgress->SetStagePos(int(int64_t(s) * 100 / nSteps));
        }
    }
    pData->pMass = std::move(counts);
    m_pProgress->SetStagePos(100);
    StageDone();
    return 1;
}
