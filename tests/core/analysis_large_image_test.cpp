#include <gtest/gtest.h>

#include "core/analysis/particle_analysis.h"
#include "core/image/dib.h"

// Rows longer than 2^28 bytes: their stride no longer fits 8 * width in 32 bits.
TEST(AnalysisLargeImage, VeryWideRowsAreAddressedExactly)
{
    const int32_t width = 268435460, height = 2;
    const size_t stride = size_t(DibRowBytes(width, 8));
    CGlobalHandle hDib(GlobalAlloc(GHND, 40 + 8 + stride * height));
    ASSERT_TRUE(hDib);
    {
        CGlobalLock lock(hDib.get());
        uint8_t* p = lock.get();
        DibWriteU32(p, 40);
        DibWriteU32(p + 4, uint32_t(width));
        DibWriteU32(p + 8, uint32_t(height));
        DibWriteU16(p + 12, 1);
        DibWriteU16(p + 14, 8);
        DibWriteU32(p + 32, 2);
        uint8_t* bits = DibBitsPtr(p);
        // A 3 x 1 bar at the start of the top row; the bottom row stays background.
        for (int x = 0; x < 3; ++x)
            bits[stride + size_t(x)] = 1;
    }
    ANALYSISPARAMS params{};
    params.hDibBlock = hDib.get();
    params.bBoxCount = 1;
    params.fMaxStep = 0.5f;
    params.nSteps = 5;
    params.nSeedX = 0;
    params.nSeedY = 1;
    params.nParticleColor = 1;
    GRAPHDATA data;
    GraphDataInit(&data);
    CParticleAnalysis analysis;
    ASSERT_TRUE(analysis.Run(&params, &data)) << AnalysisFailureText(analysis.GetFailure());
    EXPECT_EQ(data.nContourPts, 4);
    EXPECT_EQ(data.nWidth, 2);
    EXPECT_EQ(data.nFeret, 2);
}
