// The bitmap reader on any bytes, then, on an image it accepts, one analysis
// of a seed inside it. The input is a 16-byte request followed by the file:
// method and area flags, seed column and row (taken modulo the image),
// smallest and largest step, number of steps (the limits corrected as the
// dialog corrects them).
#include <cstdint>

#include "core/analysis/analysis_params.h"
#include "core/analysis/limits_correction.h"
#include "core/analysis/particle_analysis.h"
#include "core/graph/graph_data.h"
#include "core/image/dib.h"
#include "core/image/dib_file.h"
#include "core/platform/file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CFuzzInput in(data, size);
    const uint8_t flags = in.Take<uint8_t>();
    const uint8_t particle = in.Take<uint8_t>();
    const uint16_t seedX = in.Take<uint16_t>(), seedY = in.Take<uint16_t>();
    float minStep = in.Take<float>(), maxStep = in.Take<float>();
    int32_t steps = in.Take<uint16_t>();
    CMemFile file(in.Rest());

    CGlobalHandle dib;
    try {
        std::string why;
        dib.reset(DibReadFile(file, &why));
        FUZZ_REQUIRE(dib || !why.empty()); // a refusal always says why
    } catch (const CFileException&) {
        return 0;
    }
    if (!dib || !DibIsAnalysable(dib.get()))
        return 0;

    int32_t width = 0, height = 0;
    {
        CGlobalLock lock(dib.get());
        width = DibPixelWidth(lock.get());
        height = DibPixelHeight(lock.get());
    }
    // Big images take seconds per run and find nothing small ones do not.
    if (int64_t(width) * height > 256 * 256)
        return 0;
    CorrectLimits(&minStep, &maxStep, &steps);
    ANALYSISPARAMS params{};
    params.hDibBlock = dib.get();
    params.bHybrid = flags & 1;
    params.bBoxCount = (flags >> 1) & 1;
    params.bMass = (flags >> 2) & 1;
    params.bComputeArea = (flags >> 3) & 1;
    params.fMinStep = minStep;
    params.fMaxStep = maxStep;
    params.nSteps = steps;
    params.nSeedX = seedX % width;
    params.nSeedY = seedY % height;
    params.nParticleColor = (flags & 16) ? particle : 255;
    params.nBackgroundColor = params.nParticleColor == 0 ? 255 : 0;

    GRAPHDATA record;
    GraphDataInit(&record);
    CParticleAnalysis analysis;
    if (analysis.Run(&params, &record)) {
        FUZZ_REQUIRE(record.pContour && GraphDataConsistent(record));
    } else {
        FUZZ_REQUIRE(analysis.GetFailure() != AnalysisFailure::None);
        FUZZ_REQUIRE(!record.pContour);
    }
    return 0;
}
