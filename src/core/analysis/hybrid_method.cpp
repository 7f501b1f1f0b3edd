// The hybrid method stage: one yardstick walk per step.
#include <algorithm>

#include "analysis/hybrid_walk.h"
#include "analysis/particle_analysis.h"

int CParticleAnalysis::RunHybrid(GRAPHDATA* pData)
{
    m_pProgress->SetStagePos(0);
    const int32_t nSteps = std::max(pData->nSteps, 0);
    std::vector<float> lengths(size_t(nSteps), 0.0f);
    const std::vector<CONTOURPOINT> none;
    const std::vector<CONTOURPOINT>& p = pData->pContour ? *pData->pContour : none;
    const size_t n = std::min(p.size(), size_t(std::max(pData->nContourPts, 0)));
    const CContourBoxes boxes(p.data(), n);
    for (int32_t s = 0; s < nSteps && pData->pSteps && size_t(s) < pData->pSteps->size(); ++s) {
        lengths[size_t(s)] = HybridLength(p.data(), n, boxes, pData->nFeret, (*pData->pSteps)[size_t(s)]);
        m_pProgress->SetStagePos(int(int64_t(s) * 100 / nSteps));
    }
    pData->pHybrid = std::move(lengths);
    m_pProgress->SetStagePos(100);
    StageDone();
    return 1;
}
