// The particle analysis on Koch snowflakes: the literal reference and the
// fast core on the same medium particle, and the fast core on a large one;
// and the fast core on a comb whose contour has about 10^6 points.
#include <benchmark/benchmark.h>

#include <map>

#include "core/analysis/box_grid.h"
#include "core/analysis/run_cover.h"
#include "core/analysis/work_image.h"
#include "core/analysis/particle_analysis.h"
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

// A 4096 x 4096 comb: a bar with 2000 one-pixel teeth 250 pixels long.
HGLOBAL CombBlock()
{
    static CGlobalHandle h;
    if (!h) {
        CSampleImage img = MakeBlankImage(4096, 4096, 0);
        for (int y = 4036; y < 4056; ++y)
            for (int x = 40; x < 4056; ++x)
                img.at(x, y) = 255;
        for (int x = 40; x < 4056; x += 2)
            for (int y = 3786; y < 4036; ++y)
                img.at(x, y) = 255;
        h.reset(SampleToDib(img));
    }
    return h.get();
}

ANALYSISPARAMS Request(HGLOBAL hDib, int size)
{
    ANALYSISPARAMS p{};
    p.hDibBlock = hDib;
    p.bHybrid = p.bBoxCount = p.bMass = 1;
    p.fMinStep = 0.0f;
    p.fMaxStep = 0.6f;
    p.nSteps = 5000;
    p.nSeedX = size / 2;
    p.nSeedY = size - 1 - size / 2; // the centre pixel, as a stored row (on the comb: its bar)
    p.nParticleColor = 255;
    p.nBackgroundColor = 0;
    p.bComputeArea = 1;
    return p;
}

template <class Analysis>
void Run(benchmark::State& state, const ANALYSISPARAMS& p)
{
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

void BM_LiteralKoch5In1024(benchmark::State& state)
{
    Run<oracle::LiteralAnalysis>(state, Request(KochBlock(5, 1024), 1024));
}
void BM_FastKoch5In1024(benchmark::State& state) { Run<CParticleAnalysis>(state, Request(KochBlock(5, 1024), 1024)); }
void BM_FastKoch7In4096(benchmark::State& state) { Run<CParticleAnalysis>(state, Request(KochBlock(7, 4096), 4096)); }
void BM_FastCombIn4096(benchmark::State& state)
{
    ANALYSISPARAMS p = Request(CombBlock(), 4096);
    p.nSeedX = 41;
    p.nSeedY = 50;
    Run<CParticleAnalysis>(state, p);
}

// Koch level 7 in 4096^2 traced with no method measured: the record's
// contour, steps and Feret diameter, for a stage benchmarked alone.
static bool KochOutline(benchmark::State& state, bool area, ANALYSISPARAMS* p, GRAPHDATA* d, CParticleAnalysis* analysis)
{
    *p = Request(KochBlock(7, 4096), 4096);
    p->bHybrid = p->bBoxCount = p->bMass = 0;
    p->bComputeArea = area;
    GraphDataInit(d);
    if (analysis->Run(p, d))
        return true;
    state.SkipWithError("the analysis did not run");
    return false;
}

// Box counting alone, one thread, on the contour of Koch level 7 in 4096^2:
// the points as row runs, merged, every distinct side of the limits 0, 0.6,
// 5000.
void BM_ContourRunsKoch7In4096(benchmark::State& state)
{
    ANALYSISPARAMS p;
    GRAPHDATA d;
    CParticleAnalysis analysis;
    if (!KochOutline(state, false, &p, &d, &analysis))
        return;
    const BoxSizes sizes(d.nFeret, d.pSteps->data(), d.nSteps);
    uint64_t total = 0;
    for (auto _ : state) {
        std::vector<FillRun> runs = ContourRuns(d.pContour->data(), d.pContour->size(), d.nHeight);
        CRunCover cover;
        cover.Build(runs, 0, 0, d.nWidth + 1, d.nHeight + 1);
        for (int32_t b : sizes.sides)
            total += cover.CountBoxes(0, 0, d.nWidth, d.nHeight, b);
    }
    benchmark::DoNotOptimize(total);
    state.counters["contour_pts"] = d.nContourPts;
    state.counters["sides"] = double(sizes.Count());
}

BENCHMARK(BM_ContourRunsKoch7In4096)->Unit(benchmark::kMillisecond);

// The covering set alone, one thread, on the filled Koch level 7 in 4096^2:
// the merged runs over the fill's box, every distinct side.
void BM_RunCoverKoch7In4096(benchmark::State& state)
{
    ANALYSISPARAMS p;
    GRAPHDATA d;
    CParticleAnalysis analysis;
    if (!KochOutline(state, true, &p, &d, &analysis))
        return;
    const BoxSizes sizes(d.nFeret, d.pSteps->data(), d.nSteps);
    CWorkImage work;
    work.Attach(p.hDibBlock, true);
    work.FillParticle(p.nSeedX, p.nSeedY, 255);
    int32_t x0 = work.FillMinX(), y0 = work.FillMinY();
    uint64_t total = 0;
    for (auto _ : state) {
        CRunCover cover;
        cover.Build(work.FillRuns(), x0, y0, work.FillMaxX() + 1 - x0, work.FillMaxY() + 1 - y0);
        for (int32_t b : sizes.sides)
            total += cover.CountBoxes(x0, y0, d.nWidth, d.nHeight, b);
    }
    benchmark::DoNotOptimize(total);
    state.counters["runs"] = double(work.FillRuns().size());
    state.counters["sides"] = double(sizes.Count());
}

BENCHMARK(BM_RunCoverKoch7In4096)->Unit(benchmark::kMillisecond);
// The hybrid walks alone, one thread, on the contour of Koch level 7 in
// 4096^2 with the limits 0, 0.6, 5000.
void BM_HybridKoch7In4096(benchmark::State& state)
{
    ANALYSISPARAMS p;
    GRAPHDATA d;
    CParticleAnalysis analysis;
    if (!KochOutline(state, false, &p, &d, &analysis))
        return;
    analysis.SetThreads(1);
    for (auto _ : state)
        analysis.RunHybrid(&d);
    state.counters["contour_pts"] = d.nContourPts;
    state.counters["steps"] = d.nSteps;
}

BENCHMARK(BM_HybridKoch7In4096)->Unit(benchmark::kMillisecond);

// The fill alone, on the disc of radius 4000 in 8800^2 (50 million pixels),
// its marks over the disc's box and kept from one fill to the next.
void BM_FillDisc4000In8800(benchmark::State& state)
{
    static CGlobalHandle h(SampleToDib(MakeDisc(8800, 4000.0)));
    CWorkImage work;
    work.Attach(h.get(), true);
    int64_t count = 0;
    for (auto _ : state) {
        work.Release();
        work.Attach(h.get(), true);
        work.ExpectFillWithin(400, 400, 8400, 8400);
        count = work.FillParticle(4400, 4400, 255);
    }
    state.counters["pixels"] = double(count);
}

BENCHMARK(BM_FillDisc4000In8800)->Unit(benchmark::kMillisecond);
// The cost model's series, in process (no reading, no process floor):
// Koch level 7 and the disc of radius 0.45 size in size^2, on 1 thread and
// on every core; Koch levels 3 ... 7 in 4096^2; Koch 7 in 4096^2 with 50,
// 500 and 5000 requested steps.
HGLOBAL DiscBlock(int size)
{
    static std::map<int, CGlobalHandle> blocks;
    CGlobalHandle& h = blocks[size];
    if (!h)
        h.reset(SampleToDib(MakeDisc(size, size * 0.45)));
    return h.get();
}

void Series(benchmark::State& state, HGLOBAL hDib, int size, int threads, int steps)
{
    ANALYSISPARAMS p = Request(hDib, size);
    p.nSteps = steps;
    GRAPHDATA d;
    GraphDataInit(&d);
    for (auto _ : state) {
        CParticleAnalysis analysis;
        analysis.SetThreads(threads);
        if (!analysis.Run(&p, &d)) {
            state.SkipWithError("the analysis did not run");
            break;
        }
    }
    state.counters["contour_pts"] = d.nContourPts;
    state.counters["steps"] = d.nSteps;
    state.counters["area"] = double(d.lParticlePts);
}

void BM_SeriesKoch7(benchmark::State& state)
{
    const int size = int(state.range(0));
    Series(state, KochBlock(7, size), size, int(state.range(1)), 5000);
}
void BM_SeriesDisc(benchmark::State& state)
{
    const int size = int(state.range(0));
    Series(state, DiscBlock(size), size, int(state.range(1)), 5000);
}
void BM_SeriesKochLevelIn4096(benchmark::State& state)
{
    Series(state, KochBlock(int(state.range(0)), 4096), 4096, 1, 5000);
}
void BM_SeriesKoch7In4096Steps(benchmark::State& state)
{
    Series(state, KochBlock(7, 4096), 4096, 1, int(state.range(0)));
}

BENCHMARK(BM_SeriesKoch7)->ArgsProduct({{1024, 2048, 4096, 8192}, {1, 0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeriesDisc)->ArgsProduct({{1024, 2048, 4096, 8192}, {1, 0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeriesKochLevelIn4096)->DenseRange(3, 7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeriesKoch7In4096Steps)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiteralKoch5In1024)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FastKoch5In1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastKoch7In4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastCombIn4096)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
