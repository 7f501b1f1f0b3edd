// The hybrid method stage: one yardstick walk per step.
#include <algorithm>

#include "core/analysis/hybrid_walk.h"
#include "core/analysis/parallel_tasks.h"
#include "core/analysis/particle_analysis.h"

void CParticleAnalysis::RunHybrid(GRAPHDATA* pData)
{
    m_pProgress->SetStagePos(0);
    const int32_t nSteps = std::max(pData->nSteps, 0);
    std::vector<float> lengths(size_t(nSteps), 0.0f);
    const std::vector<CONTOURPOINT>& p = GraphContour(*pData);
    const size_t n = p.size();
    const CContourBoxes boxes(p.data(), n);
    const std::vector<float>& steps = GraphSteps(*pData);
    const int32_t usable = int32_t(steps.size());
    // Steps go in groups that share their pass over the contour; groups go
    // to the threads, and the stage bar moves step by step as each group's
    // lengths are known.
    // On several threads the groups are smaller, so that the shortest
    // steps, which take the longest, are shared out too.
    const int nThreads = ThreadsFor(int64_t(n) * usable / 16);
    const int32_t kGroup = nThreads > 1 ? 8 : 64;
    const size_t nGroups = size_t((usable + kGroup - 1) / kGroup);
    RunTasks(
        nThreads, nGroups,
        [&](size_t g, int) {
            const int32_t s0 = int32_t(g) * kGroup, count = std::min(kGroup, usable - s0);
            const std::vector<float> group =
                HybridLengths(p.data(), n, boxes, pData->nFeret, steps.data() + s0, size_t(count));
            std::copy(group.begin(), group.end(), lengths.begin() + s0);
        },
        [&](size_t g) {
            const int32_t s0 = int32_t(g) * kGroup, end = std::min(s0 + kGroup, usable);
            for (int32_t s = s0; s < end; ++s)
                m_pProgress->SetStagePos(int(int64_t(s) * 100 / nSteps));
        });
    pData->pHybrid = std::move(lengths);
    m_pProgress->SetStagePos(100);
    StageDone();
}
