// Box counting and the covering set: boxes of the grid holding a contour
// pixel, or a particle pixel.
#include <algorithm>

#include "core/analysis/box_grid.h"
#include "core/analysis/particle_analysis.h"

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

std::vector<float> CParticleAnalysis::CountMarkedBoxes(const GRAPHDATA* pData,
                                                       const std::function<void(CBoxGrid&)>& mark)
{
    m_pProgress->SetStagePos(0);
    const int32_t nSteps = std::max(pData->nSteps, 0);
    const int32_t usable = UsableSteps(pData);
    std::vector<float> counts(size_t(nSteps), 0.0f);
    if (usable > 0) {
        CBoxGrid grid;
        grid.Init(m_nMinX, m_nMinY, pData->nWidth, pData->nHeight, LargestSide(pData, usable), m_nWidth, m_nHeight);
        mark(grid);
        for (int32_t s = 0; s < usable; ++s) {
            counts[size_t(s)] = BoxTally(grid.CountBoxes(BoxSide(pData->nFeret, (*pData->pSteps)[size_t(s)])));
            m_pProgress->SetStagePos(int(int64_t(s) * 100 / nSteps));
        }
    }
    m_pProgress->SetStagePos(100);
    StageDone();
    return counts;
}

int CParticleAnalysis::RunBoxCounting(GRAPHDATA* pData)
{
    pData->pBoxes = CountMarkedBoxes(pData, [&](CBoxGrid& grid) {
        // Contour columns bucketed by area row, so each row's marks are set
        // without a whole mark plane; each mark at its absolute position.
        const int32_t gw = grid.AreaWidth(), gh = grid.AreaHeight();
        std::vector<uint32_t> rowStart(size_t(gh) + 2, 0);
        std::vector<int32_t> columns;
        if (pData->pContour) {
            auto inArea = [&](const CONTOURPOINT& c, int64_t* rx, int64_t* ry) {
                *rx = int64_t(c.x) + m_nMinX - grid.OriginX();
                *ry = int64_t(c.y) + m_nMinY - grid.OriginY();
                return *rx >= 0 && *rx < gw && *ry >= 0 && *ry < gh;
            };
            int64_t rx, ry;
            for (const CONTOURPOINT& c : *pData->pContour)
                if (inArea(c, &rx, &ry))
                    ++rowStart[size_t(ry) + 2];
            for (size_t r = 2; r < rowStart.size(); ++r)
                rowStart[r] += rowStart[r - 1];
            columns.resize(rowStart.back());
            for (const CONTOURPOINT& c : *pData->pContour)
                if (inArea(c, &rx, &ry))
                    columns[rowStart[size_t(ry) + 1]++] = int32_t(rx);
        }
        grid.Build([&](int32_t ry, uint8_t* row) {
            std::fill_n(row, gw, 0);
            for (uint32_t k = rowStart[size_t(ry)]; k < rowStart[size_t(ry) + 1]; ++k)
                row[columns[k]] = 1;
        });
    });
    return 1;
}

int CParticleAnalysis::RunCoveringSet(bool bFilled, int32_t value, GRAPHDATA* pData)
{
    pData->pMass = CountMarkedBoxes(pData, [&](CBoxGrid& grid) {
        const std::vector<uint8_t>& mask = FillMask();
        const int32_t gw = grid.AreaWidth(), x0 = grid.OriginX();
        if (bFilled)
            grid.Build([&](int32_t ry, uint8_t* row) {
                if (mask.empty()) {
                    std::fill_n(row, gw, 0);
                    return;
                }
                const uint8_t* m = &mask[size_t(grid.OriginY() + ry) * size_t(m_nWidth) + size_t(x0)];
                for (int32_t rx = 0; rx < gw; ++rx)
                    row[rx] = m[rx] != 0;
            });
        else
            grid.Build([&](int32_t ry, uint8_t* row) {
                if (!m_pBits) {
                    std::fill_n(row, gw, 0);
                    return;
                }
                const uint8_t* px = m_pBits + size_t(grid.OriginY() + ry) * size_t(m_nRowBytes) + size_t(x0);
                for (int32_t rx = 0; rx < gw; ++rx)
                    row[rx] = px[rx] == value;
            });
    });
    return 1;
}
