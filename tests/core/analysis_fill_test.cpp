// The working image: pixel addressing, the particle fill and its mask.
#include <gtest/gtest.h>

#include "core/analysis/work_image.h"
#include "core/image/dib.h"
#include "oracle/particle_fixtures.h"

namespace {

using fixtures::Picture;

struct FillCase {
    const char* name;
    std::vector<std::string> rows;
    int seedX, seedRow;
    int expected;
};

// The region a plain four-way flood fill marks from (x, y), stored rows.
std::vector<uint8_t> PlainFill(const CSampleImage& img, int x, int y)
{
    std::vector<uint8_t> want(size_t(img.width) * size_t(img.height), 0);
    std::vector<std::pair<int, int>> todo{{x, y}};
    while (!todo.empty()) {
        auto [px, py] = todo.back();
        todo.pop_back();
        if (px < 0 || py < 0 || px >= img.width || py >= img.height)
            continue;
        uint8_t& w = want[size_t(py) * size_t(img.width) + size_t(px)];
        if (w || img.at(px, img.height - 1 - py) != 255)
            continue;
        w = 1;
        todo.push_back({px + 1, py});
        todo.push_back({px - 1, py});
        todo.push_back({px, py + 1});
        todo.push_back({px, py - 1});
    }
    return want;
}

// Rows of `width` pixels: bars broken at the given columns, joined by a
// column at the right, so that runs start and end at 64-pixel word edges.
std::vector<std::string> Bars(int width, std::vector<int> gaps)
{
    std::vector<std::string> rows;
    for (int r = 0; r < 5; ++r) {
        std::string row(size_t(width), r % 2 ? '.' : '#');
        if (r % 2 == 0)
            for (int g : gaps)
                row[size_t(g)] = '.';
        row[size_t(width - 1)] = '#';
        rows.push_back(row);
    }
    return rows;
}

TEST(AnalysisFill, CountsAndMarksTheFourConnectedRegion)
{
    const FillCase cases[] = {
        {"single pixel", {"...", ".#.", "..."}, 1, 1, 1},
        {"diagonal neighbours are separate", {"#..", ".#.", "..#"}, 1, 1, 1},
        {"3x2 block in the bottom-left corner", {"....", "###.", "###."}, 0, 2, 6},
        {"block on the right edge", {"..##", "..##", "...."}, 3, 0, 4},
        {"ring around a hole", {"#####", "#...#", "#.#.#", "#...#", "#####"}, 0, 0, 16},
        {"ragged comb", {"#.#.#", "#####", "#.#.#", "#.#.#"}, 2, 0, 14},
        {"seed on background", {"...", ".#.", "..."}, 0, 0, 0},
        {"seed outside", {"...", ".#.", "..."}, 7, 1, 0},
        // -1: as many as the plain fill marks.
        {"bars broken at word edges", Bars(200, {63, 64, 127, 128, 190}), 199, 2, -1},
        {"bars broken at word edges, seed left", Bars(200, {63, 64, 127, 128, 190}), 0, 0, -1},
        {"bars whole across words", Bars(129, {}), 5, 4, 129 * 3 + 2},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CSampleImage img = Picture(c.rows);
        CGlobalHandle dib(SampleToDib(img));
        const int32_t y = img.height - 1 - c.seedRow;
        const std::vector<uint8_t> want =
            c.expected != 0 ? PlainFill(img, c.seedX, y) : std::vector<uint8_t>(img.pixels.size(), 0);
        int64_t expected = c.expected;
        if (expected < 0) {
            expected = 0;
            for (uint8_t m : want)
                expected += m;
        }
        // No expected box, one that is just the seed (the region leaves it
        // on every side it grows), and the whole image.
        for (int hint = 0; hint < 3; ++hint) {
            SCOPED_TRACE(hint);
            CWorkImage work;
            ASSERT_TRUE(work.Attach(dib.get(), true));
            if (hint == 1)
                work.ExpectFillWithin(c.seedX, y, c.seedX, y);
            else if (hint == 2)
                work.ExpectFillWithin(0, 0, img.width - 1, img.height - 1);
            EXPECT_EQ(work.FillParticle(c.seedX, y, 255), expected);
            // Exactly the region is marked, and the runs hold it.
            int64_t inRuns = 0;
            for (const FillRun& r : work.FillRuns())
                for (int x = r.x0; x <= r.x1; ++x) {
                    EXPECT_TRUE(want[size_t(r.y) * size_t(img.width) + size_t(x)]) << x << "," << r.y;
                    ++inRuns;
                }
            EXPECT_EQ(inRuns, expected);
            for (int py = 0; py < img.height; ++py)
                for (int px = 0; px < img.width; ++px)
                    EXPECT_EQ(work.IsFilled(px, py), want[size_t(py) * size_t(img.width) + size_t(px)] != 0)
                        << px << "," << py;
        }
    }
}

TEST(AnalysisFill, LaterFillsKeepEarlierMarksWhereverTheyLie)
{
    // Two particles far apart: the second fill's box does not hold the
    // first's, and after Release the same object starts afresh.
    const CSampleImage img = Picture(Bars(300, {150}));
    CGlobalHandle dib(SampleToDib(img));
    CWorkImage work;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(work.Attach(dib.get(), true));
        work.ExpectFillWithin(0, 4, 149, 4);
        EXPECT_EQ(work.FillParticle(0, 4, 255), 150);
        work.ExpectFillWithin(200, 0, 299, 4);
        EXPECT_EQ(work.FillParticle(200, 4, 255), 149 * 3 + 2);
        EXPECT_EQ(work.FillParticle(0, 4, 255), 0);
        EXPECT_TRUE(work.IsFilled(3, 4));
        EXPECT_TRUE(work.IsFilled(299, 3));
        EXPECT_FALSE(work.IsFilled(150, 4));
        work.Release();
        EXPECT_FALSE(work.IsFilled(3, 4));
    }
}

TEST(AnalysisFill, EndsWhateverTheParticleValue)
{
    // Values equal to the marks, and a 2-colour image, fill like any other.
    struct Case {
        uint8_t value;
        int colors;
    } const cases[] = {{128, 256}, {254, 256}, {1, 2}, {0, 2}, {15, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.value));
        CSampleImage img = MakeBlankImage(6, 5, c.value == 0 ? 1 : 0);
        for (int y = 1; y <= 3; ++y)
            for (int x = 1; x <= 4; ++x)
                img.at(x, y) = c.value;
        CGlobalHandle dib(SampleToDib(img, c.colors));
        const std::vector<uint8_t> before = fixtures::BlockBytes(dib.get());
        CWorkImage work;
        ASSERT_TRUE(work.Attach(dib.get(), true));
        EXPECT_EQ(work.FillParticle(2, 2, c.value), 12);
        // Filled pixels are not counted again.
        EXPECT_EQ(work.FillParticle(2, 2, c.value), 0);
        work.Release();
        EXPECT_EQ(fixtures::BlockBytes(dib.get()), before);
    }
}

TEST(AnalysisFill, LargeRaggedParticleNeedsNoDeepRecursion)
{
    // A serpentine one pixel wide: every row run leads to the next.
    const int n = 1001;
    CSampleImage img = MakeBlankImage(n, n, 0);
    for (int y = 0; y < n; y += 2) {
        for (int x = 0; x < n; ++x)
            img.at(x, y) = 255;
        if (y + 1 < n)
            img.at((y / 2) % 2 ? 0 : n - 1, y + 1) = 255;
    }
    int64_t expected = 0;
    for (uint8_t v : img.pixels)
        expected += v == 255;
    CGlobalHandle dib(SampleToDib(img));
    CWorkImage work;
    ASSERT_TRUE(work.Attach(dib.get(), true));
    EXPECT_EQ(work.FillParticle(0, 0, 255), expected);
}

TEST(AnalysisWorkImage, RowsUseTheirPaddedLength)
{
    // Width 5: rows of 8 bytes, so pixel (0, 1) is the 9th byte of the rows.
    CSampleImage img = MakeBlankImage(5, 3, 0);
    CGlobalHandle dib(SampleToDib(img));
    {
        CGlobalLock lock(dib.get());
        DibBitsPtr(lock.get())[8] = 77;
    }
    CWorkImage work;
    ASSERT_TRUE(work.Attach(dib.get(), false));
    EXPECT_EQ(work.m_nRowBytes, 8);
    int32_t v = 0;
    EXPECT_FALSE(work.GetPixel(0, 1, &v)); // unlocked
    EXPECT_EQ(v, -1);
    ASSERT_TRUE(work.Lock());
    EXPECT_TRUE(work.GetPixel(0, 1, &v));
    EXPECT_EQ(v, 77);
    EXPECT_FALSE(work.GetPixel(5, 0, &v));
    EXPECT_EQ(v, -1);
    EXPECT_FALSE(work.GetPixel(0, -1, &v));
    EXPECT_EQ(GlobalLockCount(dib.get()), 1);
    work.Release();
    work.Release();
    EXPECT_EQ(GlobalLockCount(dib.get()), 0);
}

TEST(AnalysisWorkImage, RefusesBlocksItCannotRead)
{
    CWorkImage work;
    EXPECT_FALSE(work.Attach(nullptr, true));
    EXPECT_FALSE(work.Lock());
    // A 24-bit image has no colour indexes to read.
    CGlobalHandle dib(SampleToDib(MakeBlankImage(8, 8, 0)));
    {
        CGlobalLock lock(dib.get());
        DibWriteU16(lock.get() + 14, 24);
    }
    EXPECT_FALSE(work.Attach(dib.get(), true));
    EXPECT_NE(work.WhyNotAttached().find("24 bits"), std::string::npos) << work.WhyNotAttached();
    EXPECT_EQ(work.Bits(), nullptr);
    EXPECT_EQ(GlobalLockCount(dib.get()), 0);
}

} // namespace
