// Labelling every particle of the 4096 x 4096 powder sample (2000
// particles, as bench/all_particles.sh measures them): the one-band pass,
// and one band of the eight that eight workers label side by side.
#include <benchmark/benchmark.h>

#include "core/analysis/particle_census.h"
#include "core/image/dib.h"
#include "samplegen/samplegen.h"

namespace {

CENSUSIMAGE PowderImage()
{
    static CGlobalHandle h(SampleToDib(MakePowder(4096, 2000, 1)));
    const uint8_t* p = GlobalLock(h.get());
    GlobalUnlock(h.get());
    return {DibBitsPtr(p), DibPixelWidth(p), DibPixelHeight(p), size_t(DibRowBytes(DibPixelWidth(p), 8)), 255, 10};
}

void BM_FindParticlesPowder4096(benchmark::State& state)
{
    const CENSUSIMAGE image = PowderImage();
    size_t regions = 0;
    for (auto _ : state)
        regions = FindParticles(image).regions.size();
    state.counters["regions"] = double(regions);
}

void BM_LabelEighthOfPowder4096(benchmark::State& state)
{
    const CENSUSIMAGE image = PowderImage();
    std::vector<CENSUSBAND> bands = MakeBands(image.height, 8);
    size_t found = 0;
    for (auto _ : state)
        LabelBand(image, &bands[3], [&](const PARTICLEREGION&) { ++found; });
    benchmark::DoNotOptimize(found);
}

BENCHMARK(BM_FindParticlesPowder4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelEighthOfPowder4096)->Unit(benchmark::kMillisecond);

} // namespace
