// The census on synthetic row data: small pictures against a literal flood
// fill, and rows as wide as a bitmap may be (up to 2^31 - 4 pixels) or
// pictures thousands of rows tall, held sparsely (untouched pages read as
// the system's zero page), against what must hold of any census. The
// input: a shape byte, the sizes, then runs of the particle value as
// (row, column, length) triples.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "../core/sparse_rows.h"
#include "core/analysis/particle_census.h"
#include "core/image/dib.h"
#include "fuzz_input.h"

namespace {

// Room for two rows of the widest bitmap, reserved once.
CSparseRows& Rows()
{
    static CSparseRows rows(size_t(2) * size_t(DibRowBytes(INT32_MAX - 3, 8)) + 4096);
    return rows;
}

struct Pixel {
    int64_t x, y;
};

// The literal census of a small picture by flood fill: every region's
// pixel count, bounding box and seed (the leftmost pixel of its lowest
// stored row, which is its lowest displayed row).
std::vector<PARTICLEREGION> Literal(const uint8_t* bits, int32_t w, int32_t h, size_t stride, uint8_t v)
{
    std::vector<int> seen(size_t(w) * size_t(h), 0);
    std::vector<PARTICLEREGION> out;
    for (int32_t y0 = 0; y0 < h; ++y0)
        for (int32_t x0 = 0; x0 < w; ++x0) {
            if (bits[size_t(y0) * stride + size_t(x0)] != v || seen[size_t(y0) * size_t(w) + size_t(x0)])
                continue;
            PARTICLEREGION r{x0, y0, x0, y0, x0, y0, 0, false};
            std::vector<Pixel> todo{{x0, y0}};
            seen[size_t(y0) * size_t(w) + size_t(x0)] = 1;
            while (!todo.empty()) {
                const Pixel p = todo.back();
                todo.pop_back();
                ++r.lPixels;
                r.nMinX = int32_t(std::min<int64_t>(r.nMinX, p.x));
                r.nMaxX = int32_t(std::max<int64_t>(r.nMaxX, p.x));
                r.nMinY = int32_t(std::min<int64_t>(r.nMinY, p.y));
                r.nMaxY = int32_t(std::max<int64_t>(r.nMaxY, p.y));
                if (p.y < r.nSeedY || (p.y == r.nSeedY && p.x < r.nSeedX))
                    r.nSeedX = int32_t(p.x), r.nSeedY = int32_t(p.y);
                const Pixel next[4] = {{p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y - 1}, {p.x, p.y + 1}};
                for (const Pixel& n : next)
                    if (n.x >= 0 && n.x < w && n.y >= 0 && n.y < h &&
                        bits[size_t(n.y) * stride + size_t(n.x)] == v && !seen[size_t(n.y) * size_t(w) + size_t(n.x)]) {
                        seen[size_t(n.y) * size_t(w) + size_t(n.x)] = 1;
                        todo.push_back(n);
                    }
            }
            out.push_back(r);
        }
    std::sort(out.begin(), out.end(), SeedOrderLess);
    return out;
}

bool Same(const PARTICLEREGION& a, const PARTICLEREGION& b)
{
    return a.nSeedX == b.nSeedX && a.nSeedY == b.nSeedY && a.nMinX == b.nMinX && a.nMinY == b.nMinY &&
           a.nMaxX == b.nMaxX && a.nMaxY == b.nMaxY && a.lPixels == b.lPixels;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CFuzzInput in(data, size);
    const uint8_t shape = in.Take<uint8_t>();
    const uint16_t a = in.Take<uint16_t>(), b = in.Take<uint16_t>();
    int32_t w, h;
    // A wide picture takes seconds under the sanitizers (2^31 bytes read
    // twice), a small one a millisecond: one shape in 64 is wide.
    const bool wide = shape % 64 == 0, tall = !wide && shape % 8 < 2, small = !wide && !tall;
    if (wide) { // one or two rows near the widest
        w = INT32_MAX - 3 - int32_t(a % 256);
        h = 1 + b % 2;
    } else if (tall) { // a few columns, up to 65536 rows
        w = 1 + a % 8;
        h = 1 + b;
    } else { // small, against the literal census
        w = 1 + a % 96;
        h = 1 + b % 64;
    }
    const size_t stride = size_t(DibRowBytes(w, 8));
    CSparseRows& rows = Rows();
    if (!rows.Data() || stride * size_t(h) > rows.Size())
        return 0;
    uint8_t* bits = rows.Data();
    const uint8_t value = 255;
    int64_t set = 0;
    for (int k = 0; k < 64 && in.Take<uint8_t>() != 0; ++k) {
        const int32_t y = int32_t(in.Take<uint16_t>() % uint32_t(h));
        // Columns near either end of the row, where the words are cut.
        const uint32_t c = in.Take<uint32_t>();
        int64_t x = (c & 1) ? int64_t(w) - 1 - int64_t((c >> 1) % 300) : int64_t((c >> 1) % 300);
        x = std::clamp<int64_t>(x, 0, w - 1);
        const int64_t n = std::min<int64_t>(1 + in.Take<uint8_t>(), int64_t(w) - x);
        uint8_t* row = bits + size_t(y) * stride;
        for (int64_t i = x; i < x + n; ++i) {
            set += row[i] != value;
            row[i] = value;
        }
    }

    const CENSUSIMAGE image{bits, w, h, stride, value, 0};
    const PARTICLECENSUS census = FindParticles(image);
    FUZZ_REQUIRE(census.nSkipped == 0);
    int64_t pixels = 0;
    for (const PARTICLEREGION& r : census.regions) {
        FUZZ_REQUIRE(r.lPixels > 0 && r.nMinX >= 0 && r.nMaxX < w && r.nMinY >= 0 && r.nMaxY < h);
        FUZZ_REQUIRE(r.nMinX <= r.nSeedX && r.nSeedX <= r.nMaxX && r.nSeedY == r.nMinY);
        FUZZ_REQUIRE(bits[size_t(r.nSeedY) * stride + size_t(r.nSeedX)] == value);
        FUZZ_REQUIRE(r.lPixels <= (int64_t(r.nMaxX) - r.nMinX + 1) * (int64_t(r.nMaxY) - r.nMinY + 1));
        pixels += r.lPixels;
    }
    FUZZ_REQUIRE(pixels == set);
    // Labelled in bands, the same regions (one band is what FindParticles
    // did). Not the wide rows: a cut between bands keeps a piece id per
    // column (8 GiB at 2^31 columns), and --all cuts only bands of 128 rows
    // or more, so never rows that wide.
    std::vector<CENSUSBAND> bands = MakeBands(h, wide ? 1 : 1 + (shape >> 5));
    if (bands.size() > 1) {
        std::vector<PARTICLEREGION> banded;
        auto add = [&](const PARTICLEREGION& r) { banded.push_back(r); };
        for (CENSUSBAND& band : bands)
            LabelBand(image, &band, add);
        int64_t skipped = 0;
        JoinBands(image, bands, add, &skipped);
        std::sort(banded.begin(), banded.end(), SeedOrderLess);
        FUZZ_REQUIRE(banded.size() == census.regions.size());
        for (size_t i = 0; i < banded.size(); ++i)
            FUZZ_REQUIRE(Same(banded[i], census.regions[i]));
    }
    if (small) {
        const std::vector<PARTICLEREGION> literal = Literal(bits, w, h, stride, value);
        FUZZ_REQUIRE(literal.size() == census.regions.size());
        for (size_t i = 0; i < literal.size(); ++i)
            FUZZ_REQUIRE(Same(literal[i], census.regions[i]));
    }
    rows.Clear();
    return 0;
}
