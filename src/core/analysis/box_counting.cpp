// Box counting and the covering set: boxes of the grid holding a contour
// pixel, or a particle pixel.
#include <algorithm>
#include <cstdint>
#include <numeric>

#include "core/analysis/box_grid.h"
#include "core/analysis/cover_table.h"
#include "core/analysis/parallel_tasks.h"
#include "core/analysis/run_cover.h"
#include "core/analysis/particle_analysis.h"

std::vector<float> CParticleAnalysis::CountMarkedBoxes(const GRAPHDATA* pData, int nThreads,
                                                       const std::function<BoxCounter(const BoxSizes&)>& prepare)
{
    m_pProgress->SetStagePos(0);
    const int32_t nSteps = std::max(pData->nSteps, 0);
    const std::vector<float>& steps = GraphSteps(*pData);
    const int32_t usable = int32_t(steps.size());
    std::vector<float> counts(size_t(nSteps), 0.0f);
    if (usable > 0) {
        const BoxSizes sizes(pData->nFeret, steps.data(), usable);
        const BoxCounter counter = prepare(sizes);
        std::vector<uint64_t> perSize(sizes.Count(), 0);
        const std::vector<size_t>& g = counter.groups;
        RunTasks(
            nThreads, g.size() - 1, [&](size_t t, int slot) { counter.count(g[t], g[t + 1], &perSize[g[t]], slot); },
            [&](size_t t) {
                // The stage bar moves step by step, as each step's count is known.
                for (size_t k = g[t]; k < g[t + 1]; ++k)
                    for (int32_t s = sizes.firstStep[k]; s < sizes.firstStep[k + 1]; ++s) {
                        counts[size_t(s)] = BoxTally(perSize[k]);
                        m_pProgress->SetStagePos(int(int64_t(s) * 100 / nSteps));
                    }
            });
    }
    m_pProgress->SetStagePos(100);
    StageDone();
    return counts;
}

uint64_t CParticleAnalysis::SmallestOverShifts(int32_t b,
                                               const std::function<uint64_t(const GridShift&, int32_t)>& count) const
{
    if (m_nGridShifts <= 1)
        return count(GridShift{0, 0}, b);
    uint64_t least = UINT64_MAX;
    for (const GridShift& g : GridShifts(b, m_nGridShifts))
        least = std::min(least, count(g, b));
    return least;
}

void CParticleAnalysis::RunBoxCounting(GRAPHDATA* pData)
{
    // A box holds a contour pixel iff it holds a contour point: the cover of
    // the contour's pixels, which lie in the contour's box.
    const std::vector<CONTOURPOINT>& p = GraphContour(*pData);
    const size_t n = p.size();
    const int32_t w = pData->nWidth, h = pData->nHeight;
    CRunCover& cover = m_contourCover;
    const int nThreads = ThreadsFor(int64_t(n) * 64);
    pData->pBoxes = CountMarkedBoxes(pData, nThreads, [&](const BoxSizes& sizes) {
        cover.Build(ContourRuns(p.data(), n, h), 0, 0, int32_t(std::min<int64_t>(int64_t(w) + 1, INT32_MAX)),
                    int32_t(std::min<int64_t>(int64_t(h) + 1, INT32_MAX)));
        BoxCounter c;
        c.groups.resize(sizes.Count() + 1);
        std::iota(c.groups.begin(), c.groups.end(), size_t(0));
        c.count = [&](size_t k0, size_t k1, uint64_t* out, int) {
            for (size_t k = k0; k < k1; ++k)
                out[k - k0] = SmallestOverShifts(sizes.sides[k], [&](const GridShift& g, int32_t b) {
                    return cover.CountBoxes(-g.dx, -g.dy, w + g.dx, h + g.dy, b);
                });
        };
        return c;
    });
    cover.ReleaseIfLarge();
}

void CParticleAnalysis::RunCoveringSet(bool bFilled, int32_t value, GRAPHDATA* pData)
{
    CCoverTable table;
    CRunCover& runs = m_particleCover;
    bool useRuns = true;
    const int32_t w = pData->nWidth, h = pData->nHeight;
    const int nThreads = ThreadsFor((int64_t(std::max(w, 0)) + 1) * (int64_t(std::max(h, 0)) + 1));
    pData->pMass = CountMarkedBoxes(pData, nThreads, [&](const BoxSizes& sizes) {
        // The grid area: every box of every side, clipped to the image.
        int64_t x0 = m_nMinX, y0 = m_nMinY;
        int64_t x1 = std::min<int64_t>(m_work.m_nWidth, m_nMinX + sizes.Reach(w));
        int64_t y1 = std::min<int64_t>(m_work.m_nHeight, m_nMinY + sizes.Reach(h));
        if (bFilled) {
            // Only the filled pixels count: the fill's runs say which boxes
            // hold one.
            x0 = std::max<int64_t>(x0, m_work.FillMinX());
            y0 = std::max<int64_t>(y0, m_work.FillMinY());
            x1 = std::min<int64_t>(x1, int64_t(m_work.FillMaxX()) + 1);
            y1 = std::min<int64_t>(y1, int64_t(m_work.FillMaxY()) + 1);
            runs.Build(m_work.FillRuns(), int32_t(x0), int32_t(y0), int32_t(std::max<int64_t>(x1 - x0, 0)),
                       int32_t(std::max<int64_t>(y1 - y0, 0)));
        } else {
            // Every pixel of the value in the grid area counts, whichever
            // particle it belongs to: its runs, while they are fewer than a
            // table of the area would cost (12 bytes a run against 2 a
            // pixel), else the table.
            if (m_nGridShifts > 1) {
                // A shifted grid starts up to a box further down and left,
                // and its last box can end up to a box further up and right.
                x0 = std::max<int64_t>(0, x0 - sizes.largest);
                y0 = std::max<int64_t>(0, y0 - sizes.largest);
                x1 = std::min<int64_t>(m_work.m_nWidth, x1 + sizes.largest);
                y1 = std::min<int64_t>(m_work.m_nHeight, y1 + sizes.largest);
            }
            if (!m_work.m_pBits || value < 0 || value > 255)
                x1 = x0; // nothing can be marked
            x1 = std::max(x0, x1);
            y1 = std::max(y0, y1);
            std::vector<FillRun> found;
            useRuns = x1 == x0 || ValueRuns(m_work.m_pBits, size_t(m_work.m_nRowBytes), uint8_t(value), int32_t(x0),
                                            int32_t(y0), int32_t(x1), int32_t(y1),
                                            size_t((x1 - x0) * (y1 - y0) / 6), &found);
            if (useRuns) {
                runs.Build(found, int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0));
            } else {
                table.Init(int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0));
                table.BuildFromPixels(m_work.m_pBits, size_t(m_work.m_nRowBytes), uint8_t(value), nThreads);
            }
        }
        BoxCounter c;
        c.groups.resize(sizes.Count() + 1);
        std::iota(c.groups.begin(), c.groups.end(), size_t(0));
        c.count = [&](size_t k0, size_t k1, uint64_t* out, int) {
            for (size_t k = k0; k < k1; ++k)
                out[k - k0] = SmallestOverShifts(sizes.sides[k], [&](const GridShift& g, int32_t b) {
                    const int32_t gx = m_nMinX - g.dx, gy = m_nMinY - g.dy;
                    return useRuns ? runs.CountBoxes(gx, gy, w + g.dx, h + g.dy, b)
                                   : table.CountBoxes(gx, gy, w + g.dx, h + g.dy, b);
                });
        };
        return c;
    });
    runs.ReleaseIfLarge();
}
