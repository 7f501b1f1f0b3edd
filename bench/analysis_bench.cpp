// The particle analysis on Koch snowflakes: the literal reference and the
// fast core on the same medium particle, and the fast core on a large one.
#include <benchmark/benchmark.h>

#include <map>

#include "analysis/particle_analysis.h"
#include "oracle/literal_analysis.h"
#include "samplegen/samplegen.h"

namespace {

// One generated block per (level, size), kept for the whole run.
HGLOBAL KochBlock(int level, int size)
{
    static std::map<std::pair<int, int>, CGlobalHandle> blocks;
    CGlobalHandle& h = blocks[{level, size}];
    if (!h)
        h.reset(SampleToDib(MakeKochSnowflake(level, size)));
    return h.get();
}

ANALYSISPARAMS KochRequest(int level, int size)
{
    ANALYSISPARAMS p{};
    p.hDibBlock = KochBlock(level, size);
    p.bHybrid = p.bBoxCount = p.bMass = 1;
    p.fMinStep = 0.0f;
    p.fMaxStep = 0.6f;
    p.nSteps = 5000;
    p.nSeedX = size / 2;
    p.nSeedY = size - 1 - size / 2; // the centre pixel, as a stored row
    p.nParticleColor = 255;
    p.nBackgroundColor = 0;
    p.bComputeArea = 1;
    return p;
}

template <class Analysis>
void RunKoch(benchmark::State& state, int level, int size)
{
    const ANALYSISPARAMS p = KochRequest(level, size);
    GRAPHDATA d;
    GraphDataInit(&d);
    for (auto _ : state) {
        Analysis analysis;
        if (!analysis.Run(&p, &d)) {
            state.SkipWithError("the analysis did not run");
            break;
        }
        benchmark::DoNotOptimize(d.pHybrid);
    }
    state.counters["contour_pts"] = d.nContourPts;
    state.counters["steps"] = d.nSteps;
    state.counters["feret"] = d.nFeret;
}

void BM_LiteralKoch5In1024(benchmark::State& state) { RunKoch<oracle::LiteralAnalysis>(state, 5, 1024); }
void BM_FastKoch5In1024(benchmark::State& state) { RunKoch<CParticleAnalysis>(state, 5, 1024); }
void BM_FastKoch7In4096(benchmark::State& state) { RunKoch<CParticleAnalysis>(state, 7, 4096); }

BENCHMARK(BM_LiteralKoch5In1024)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FastKoch5In1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastKoch7In4096)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
