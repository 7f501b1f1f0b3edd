// The suggested scaling ranges against the analysis they follow, in one run:
// Koch level 7 in 4096^2 with the limits 0, 0.5, 1842 (a step per pixel up
// to half the Feret diameter), all three methods.
#include <benchmark/benchmark.h>

#include "core/analysis/particle_analysis.h"
#include "core/graph/method_table.h"
#include "core/numerics/scaling_range.h"
#include "samplegen/samplegen.h"

namespace {

HGLOBAL Koch7In4096()
{
    // Built on the first call only and owned by this static handle, so both benchmarks measure the
    // same block and callers must not free what they get.
    static CGlobalHandle h(SampleToDib(MakeKochSnowflake(7, 4096)));
    return h.get();
}

ANALYSISPARAMS Koch7Request()
{
    // Zeroing leaves the lower step limit and the background colour at 0, which the request relies
    // on.
    ANALYSISPARAMS p{};
    p.hDibBlock = Koch7In4096();
    p.bHybrid = p.bBoxCount = p.bMass = 1;
    p.fMaxStep = 0.5f;
    p.nSteps = 1842;
    p.nSeedX = 2048;
    // Rows are stored bottom up, so image row 2048 of 4096 becomes stored row 4095 - 2048 = 2047.
    p.nSeedY = 4095 - 2048;
    p.nParticleColor = 255;
    p.bComputeArea = 1;
    return p;
}

void BM_AnalysisKoch7In4096Steps1842(benchmark::State& state)
{
    const ANALYSISPARAMS p = Koch7Request();
    GRAPHDATA d;
    GraphDataInit(&d);
    for (auto _ : state) {
        // A new analysis each time keeps one iteration's working state out of the next; only the
        // record d is reused.
        CParticleAnalysis analysis;
        if (!analysis.Run(&p, &d)) {
            state.SkipWithError("the analysis did not run");
            break;
        }
    }
    state.counters["steps"] = d.nSteps;
    GraphDataFree(&d);
}

void BM_SuggestKoch7In4096Steps1842(benchmark::State& state)
{
    const ANALYSISPARAMS p = Koch7Request();
    GRAPHDATA d;
    GraphDataInit(&d);
    CParticleAnalysis analysis;
    // Run once before the timed loop, so the timing holds the suggestions alone.
    if (!analysis.Run(&p, &d)) {
        state.SkipWithError("the analysis did not run");
        return;
    }
    size_t plateaus = 0;
    for (auto _ : state)
        for (const MeasuringMethod& m : kMeasuringMethods) {
            const SCALINGRANGE r = SuggestScalingRange(d, m.page);
            plateaus += r.plateaus.size();
            benchmark::DoNotOptimize(r.fit);
        }
    state.counters["steps"] = d.nSteps;
    // The sum grows over all iterations; kAvgIterations divides it by their number, so 30 plateaus
    // over 10 iterations report 3.
    state.counters["plateaus"] = benchmark::Counter(double(plateaus), benchmark::Counter::kAvgIterations);
    GraphDataFree(&d);
}

} // namespace

BENCHMARK(BM_AnalysisKoch7In4096Steps1842)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuggestKoch7In4096Steps1842)->Unit(benchmark::kMillisecond);
