// The RLE4 and RLE8 decoders against a simple decoder written here from the
// format's description: the same verdict and, when accepted, the same
// colour indexes. The input: a flags byte (bit 0 RLE4), width and height
// (1 to 64 each), then the compressed data.
#include <cstdint>
#include <string>
#include <vector>

#include "core/image/dib.h"
#include "core/image/dib_indexes.h"
#include "fuzz_input.h"

namespace {

// One command at a time, each pixel written through one checked place. A
// run may fill its row's padding (what lies past the width is dropped) but
// not go past it; a delta may not leave the image (landing just past the
// last row only at its start); data that stops, or a run that is cut off,
// leaves the rest 0.
bool Simple(const std::vector<uint8_t>& d, bool rle4, int w, int h, std::vector<uint8_t>* pOut)
{
    const int stride = int(DibRowBytes(w, 8));
    const int padded = int(DibRowBytes(w, rle4 ? 4 : 8)) * (rle4 ? 2 : 1);
    pOut->assign(size_t(stride) * size_t(h), 0);
    long x = 0, y = 0;
    size_t i = 0;
    auto put = [&](int v) {
        if (x < w)
            (*pOut)[size_t(y) * size_t(stride) + size_t(x)] = uint8_t(v);
        ++x;
    };
    auto nibble = [&](int byte, int k) { return rle4 ? ((k % 2) ? byte & 15 : byte >> 4) : byte; };
    while (i + 2 <= d.size()) {
        const int first = d[i], second = d[i + 1];
        i += 2;
        if (first > 0) { // encoded run
            if (y >= h || x + first > padded)
                return false;
            for (int k = 0; k < first; ++k)
                put(nibble(second, k));
        } else if (second == 0) { // end of line
            x = 0;
            if (y < h)
                ++y;
        } else if (second == 1) { // end of bitmap
            return true;
        } else if (second == 2) { // delta
            if (i + 2 > d.size())
                return true;
            const int dx = d[i], dy = d[i + 1];
            i += 2;
            if (x + dx > w || y + dy > h || (y + dy == h && (dx != 0 || x != 0)))
                return false;
            x += dx;
            y += dy;
        } else { // absolute run of `second` pixels, its bytes padded to a word
            const int n = second;
            if (y >= h || x + n > padded)
                return false;
            const size_t bytes = rle4 ? size_t(n + 1) / 2 : size_t(n);
            for (int k = 0; k < n; ++k) {
                const size_t at = i + size_t(rle4 ? k / 2 : k);
                if (at >= d.size())
                    return true;
                put(nibble(d[at], k));
            }
            i += bytes + (bytes % 2);
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CFuzzInput in(data, size);
    const uint8_t flags = in.Take<uint8_t>();
    const int w = 1 + in.Take<uint8_t>() % 64, h = 1 + in.Take<uint8_t>() % 64;
    const bool rle4 = flags & 1;
    const std::vector<uint8_t> rle = in.Rest();

    std::vector<uint8_t> expected;
    const bool simple = Simple(rle, rle4, w, h, &expected);
    const size_t stride = size_t(DibRowBytes(w, 8));
    std::vector<uint8_t> plane(stride * size_t(h), 0);
    std::string why;
    const bool checked = DibDecodeRle(rle.data(), rle.size(), rle4, w, h, nullptr, 0, &why);
    const bool decoded = DibDecodeRle(rle.data(), rle.size(), rle4, w, h, plane.data(), stride, nullptr);
    FUZZ_REQUIRE(checked == simple && decoded == simple);
    FUZZ_REQUIRE(checked || !why.empty());
    if (simple)
        FUZZ_REQUIRE(plane == expected);
    return 0;
}
