#include <gtest/gtest.h>

#include <algorithm>

#include "core/analysis/particle_analysis.h"
#include "core/analysis/particle_census.h"
#include "core/image/dib.h"
#include "particle_fixture.h"
#include "sparse_rows.h"

namespace {

// The census of a picture given in display rows, in display coordinates.
struct Found {
    int seedX, seedY, left, top, width, height;
    int64_t pixels;
    bool border;
    bool operator==(const Found& o) const
    {
        return seedX == o.seedX && seedY == o.seedY && left == o.left && top == o.top && width == o.width &&
               height == o.height && pixels == o.pixels && border == o.border;
    }
};

std::ostream& operator<<(std::ostream& os, const Found& f)
{
    return os << "seed " << f.seedX << "," << f.seedY << " box " << f.left << "," << f.top << " " << f.width << "x"
              << f.height << " pixels " << f.pixels << (f.border ? " border" : "");
}

std::vector<Found> Census(const CSampleImage& img, int value, int64_t minPixels, int64_t* skipped)
{
    CGlobalHandle dib(SampleToDib(img));
    CGlobalLock lock(dib.get());
    const uint8_t* p = lock.get();
    const PARTICLECENSUS c =
        FindParticles({DibBitsPtr(p), img.width, img.height, size_t(DibRowBytes(img.width, 8)), value, minPixels});
    *skipped = c.nSkipped;
    std::vector<Found> out;
    const int H = img.height;
    for (const PARTICLEREGION& r : c.regions)
        out.push_back({r.nSeedX, H - 1 - r.nSeedY, r.nMinX, H - 1 - r.nMaxY, r.nMaxX - r.nMinX + 1,
                       r.nMaxY - r.nMinY + 1, r.lPixels, r.bTouchesBorder});
    return out;
}

// Pixels of 255 on 0, each with probability p: near p = 0.6 the regions
// branch, wind round holes and join from every side.
CSampleImage RandomPicture(int w, int h, double p, uint32_t seed)
{
    CSampleImage img = MakeBlankImage(w, h);
    uint32_t s = seed;
    for (uint8_t& v : img.pixels) {
        s = s * 1664525u + 1013904223u;
        v = (s >> 8) % 1000 < uint32_t(p * 1000) ? 255 : 0;
    }
    return img;
}

// The census by a literal flood fill from every unlabelled pixel, in display
// coordinates.
std::vector<Found> LiteralCensus(const CSampleImage& img, int value, int64_t minPixels, int64_t* skipped)
{
    const int W = img.width, H = img.height;
    std::vector<bool> seen(size_t(W) * size_t(H), false);
    std::vector<Found> out;
    *skipped = 0;
    for (int y0 = 0; y0 < H; ++y0)
        for (int x0 = 0; x0 < W; ++x0) {
            if (img.at(x0, y0) != value || seen[size_t(y0) * W + x0])
                continue;
            int minX = x0, maxX = x0, minY = y0, maxY = y0, seedX = x0, seedY = y0;
            int64_t count = 0;
            std::vector<std::pair<int, int>> todo{{x0, y0}};
            seen[size_t(y0) * W + x0] = true;
            while (!todo.empty()) {
                const auto [x, y] = todo.back();
                todo.pop_back();
                ++count;
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
                if (y > seedY || (y == seedY && x < seedX))
                    seedX = x, seedY = y; // the lowest displayed row's leftmost pixel
                const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                for (const auto& n : next)
                    if (n[0] >= 0 && n[0] < W && n[1] >= 0 && n[1] < H && img.at(n[0], n[1]) == value &&
                        !seen[size_t(n[1]) * W + n[0]]) {
                        seen[size_t(n[1]) * W + n[0]] = true;
                        todo.push_back({n[0], n[1]});
                    }
            }
            if (count < minPixels) {
                ++*skipped;
                continue;
            }
            const bool border = minX == 0 || minY == 0 || maxX == W - 1 || maxY == H - 1;
            out.push_back({seedX, seedY, minX, minY, maxX - minX + 1, maxY - minY + 1, count, border});
        }
    std::sort(out.begin(), out.end(),
              [](const Found& a, const Found& b) { return a.seedY != b.seedY ? a.seedY < b.seedY : a.seedX < b.seedX; });
    return out;
}

} // namespace

TEST(ParticleCensus, FindsWhatALiteralFloodFillFinds)
{
    // Widths about the 64-pixel words the rows are scanned in.
    const struct {
        int w, h;
        double p;
    } cases[] = {{1, 50, 0.6},  {63, 40, 0.5}, {64, 33, 0.59}, {65, 20, 0.45},
                  {130, 70, 0.6}, {200, 9, 0.7},  {129, 64, 0.3},  {77, 1, 0.6}, {1, 1, 0.9}};
    for (const auto& c : cases)
        for (uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + ", p " + std::to_string(c.p) + ", seed " +
                         std::to_string(seed));
            const CSampleImage img = RandomPicture(c.w, c.h, c.p, seed);
            for (int value : {255, 0}) {
                int64_t skipped = -1, literalSkipped = -2;
                const std::vector<Found> found = Census(img, value, 3, &skipped);
                EXPECT_EQ(found, LiteralCensus(img, value, 3, &literalSkipped));
                EXPECT_EQ(skipped, literalSkipped);
            }
        }
}

TEST(ParticleCensus, FindsEveryKnownParticleInSeedOrder)
{
    const CSampleImage img = KnownParticles();
    int64_t skipped = -1;
    const std::vector<Found> found = Census(img, 255, 10, &skipped);
    EXPECT_EQ(skipped, 1); // the speck

    // The discs' pixel counts are those of the fill from their seed.
    CGlobalHandle dib(SampleToDib(img));
    auto fillCount = [&](int x, int y) {
        CWorkImage w;
        EXPECT_TRUE(w.Attach(dib.get(), true));
        return int64_t(w.FillParticle(x, img.height - 1 - y, 255));
    };
    // Seeds: the leftmost pixel of each particle's lowest row; order: the
    // seeds' rows from the top, then their columns.
    const std::vector<Found> expected = {
        {11, 18, 7, 7, 12, 12, fillCount(11, 18), false},  // small disc: rows 7..18, its last x 11..14
        {38, 22, 33, 7, 16, 16, fillCount(38, 22), false}, // large disc: rows 7..22, its last x 38..43
        {56, 35, 56, 30, 8, 6, 48, true},                   // on the right border
        {20, 41, 20, 26, 16, 16, 16 * 16 - 8 * 8, false},   // ring; its hole is background
        {44, 41, 44, 38, 4, 4, 16, false},                  // corner-touching squares: two particles
        {48, 45, 48, 42, 4, 4, 16, false},
    };
    EXPECT_EQ(found, expected);
}

TEST(ParticleCensus, SizeCutAndValue)
{
    const CSampleImage img = KnownParticles();
    int64_t skipped = -1;
    EXPECT_EQ(Census(img, 255, 0, &skipped).size(), 7u);
    EXPECT_EQ(skipped, 0);
    EXPECT_EQ(Census(img, 255, 17, &skipped).size(), 4u); // the 16-pixel squares go too
    EXPECT_EQ(skipped, 3);
    // The background is one region here: it touches the border and wraps
    // every particle, but not the ring's hole, which is a region of its own.
    const std::vector<Found> zero = Census(img, 0, 0, &skipped);
    ASSERT_EQ(zero.size(), 2u);
    EXPECT_EQ(zero[0], (Found{24, 37, 24, 30, 8, 8, 64, false}));
    EXPECT_EQ(zero[1].seedY, 47);
    EXPECT_EQ(zero[1].left, 0);
    EXPECT_TRUE(zero[1].border);
}

// Labelled in bands and joined, every picture gives the census of one pass.
TEST(ParticleCensus, BandsJoinToTheWholeCensus)
{
    CSampleImage tall = MakeBlankImage(40, 90);
    for (int y = 5; y < 85; ++y) // a comb: one region whose teeth each cross many bands
        for (int x = 4; x < 36; ++x)
            if (y < 9 || x % 6 < 2)
                tall.at(x, y) = 255;
    const CSampleImage pictures[] = {KnownParticles(), MakeAggregate(160, 40, 3), MakePowder(200, 30, 5), tall,
                                     RandomPicture(97, 60, 0.6, 4)};
    for (const CSampleImage& img : pictures) {
        CGlobalHandle dib(SampleToDib(img));
        CGlobalLock lock(dib.get());
        const CENSUSIMAGE image{DibBitsPtr(lock.get()), img.width, img.height, size_t(DibRowBytes(img.width, 8)), 255,
                                10};
        const PARTICLECENSUS whole = FindParticles(image);
        ASSERT_FALSE(whole.regions.empty());
        for (int32_t n : {2, 3, 7, 16, img.height}) {
            SCOPED_TRACE(std::to_string(img.width) + " wide, " + std::to_string(n) + " bands");
            std::vector<CENSUSBAND> bands = MakeBands(img.height, n);
            ASSERT_EQ(bands.size(), size_t(n));
            std::vector<PARTICLEREGION> found;
            auto add = [&](const PARTICLEREGION& r) { found.push_back(r); };
            for (size_t b = bands.size(); b-- > 0;) // any order
                LabelBand(image, &bands[b], add);
            int64_t skipped = 0;
            JoinBands(image, bands, add, &skipped);
            std::sort(found.begin(), found.end(), SeedOrderLess);
            EXPECT_EQ(skipped, whole.nSkipped);
            ASSERT_EQ(found.size(), whole.regions.size());
            for (size_t i = 0; i < found.size(); ++i) {
                const PARTICLEREGION &a = found[i], &b = whole.regions[i];
                EXPECT_TRUE(a.nSeedX == b.nSeedX && a.nSeedY == b.nSeedY && a.nMinX == b.nMinX &&
                            a.nMinY == b.nMinY && a.nMaxX == b.nMaxX && a.nMaxY == b.nMaxY &&
                            a.lPixels == b.lPixels && a.bTouchesBorder == b.bTouchesBorder)
                    << "region " << i;
            }
        }
    }
}

// Rows as wide as a bitmap may be: the scan of a row in 64-pixel words must
// not carry its column past what int32_t holds. One row of background with
// particles at both ends, and a two-row picture whose particle spans both
// rows at the far end.
TEST(ParticleCensus, RowsAsWideAsABitmapMayBe)
{
    for (const int32_t width : {INT32_MAX - 64, INT32_MAX - 63, INT32_MAX - 3}) {
        SCOPED_TRACE(width);
        const size_t rowBytes = size_t(DibRowBytes(width, 8));
        CSparseRows rows(2 * rowBytes);
        ASSERT_NE(rows.Data(), nullptr);
        uint8_t* p = rows.Data();
        p[1] = p[2] = 255;
        for (int32_t x = width - 70; x < width; ++x)
            p[x] = 255;
        p[rowBytes + size_t(width) - 1] = 255; // the second row, above the far end

        const PARTICLECENSUS one = FindParticles({p, width, 1, rowBytes, 255, 0});
        ASSERT_EQ(one.regions.size(), 2u);
        EXPECT_EQ(one.regions[0].nMinX, 1);
        EXPECT_EQ(one.regions[0].lPixels, 2);
        EXPECT_EQ(one.regions[1].nSeedX, width - 70);
        EXPECT_EQ(one.regions[1].nMaxX, width - 1);
        EXPECT_EQ(one.regions[1].lPixels, 70);
        EXPECT_TRUE(one.regions[1].bTouchesBorder);

        const PARTICLECENSUS two = FindParticles({p, width, 2, rowBytes, 255, 0});
        ASSERT_EQ(two.regions.size(), 2u);
        EXPECT_EQ(two.regions[1].lPixels, 71);
        EXPECT_EQ(two.regions[1].nMaxY, 1);
        // The background: one region round both particles.
        const PARTICLECENSUS zero = FindParticles({p, width, 1, rowBytes, 0, 0});
        ASSERT_EQ(zero.regions.size(), 2u);
        EXPECT_EQ(zero.regions[0].lPixels + zero.regions[1].lPixels, int64_t(width) - 72);
    }
}
