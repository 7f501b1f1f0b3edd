// The hybrid method stage: one yardstick walk per step.
#include <algorithm>

#include "core/analysis/hybrid_walk.h"
#include "core/analysis/particle_analysis.h"

int CParticleAnalysis::RunHybrid(GRAPHDATA* pData)
{
    m_pProgress->SetStagePos(0);
    const int32_t nSteps = std::max(pData->nSteps, 0);
    std::vector<float> lengths(size_t(nSteps), 0.0f);
    const std::vector<CONTOURPOINT> none;
    const std::vector<CONTOURPOINT>& p = pData->pContour ? *pData->pContour : none;
    const size_t n = std::min(p.size(), size_t(std::max(pData->nContourPts, 0)));
    const CContourBoxes boxes(p.data(), n);
    const int32_t usable = pData->pSteps ? int32_t(std::min(pData->pSteps->size(), size_t(nSteps))) : 0;
    // Steps go in groups that share their pass over the contour; the stage
    // bar moves after each group, step by step as the stage reports it.
    constexpr int32_t kGroup = 64;
    for (int32_t s0 = 0; s0 < usable; s0 += kGroup) {
        const int32_t count = std::min(kGroup, usable - s0);
        const std::vector<float> group =
            HybridLengths(p.data(), n, boxes, pData->nFeret, pData->pSteps->data() + s0, size_t(count));
        for (int32_t k = 0; k < count; ++k) {
            lengths[size_t(s0 + k)] = group[size_t(k)];
            m_pProgress->SetStagePos(int(int64_t(s0 + k) * 100 / nSteps));
        }
    }
    pData->pHybrid = std::move(lengths);
    m_pProgress->SetStagePos(100);
    StageDone();
    return 1;
}
