#include "core/image/grey_threshold.h"

#include "core/image/dib.h"

std::vector<uint64_t> GreyHistogram(const CGreyImage& image)
{
    std::vector<uint64_t> histogram(size_t(image.maxValue) + 1, 0);
    for (uint16_t v : image.values)
        if (v <= image.maxValue)
            ++histogram[v];
    return histogram;
}

uint32_t OtsuLevel(const std::vector<uint64_t>& histogram)
{
    size_t lo = 0, hi = histogram.size();
    while (lo < hi && histogram[lo] == 0)
        ++lo;
    while (hi > lo && histogram[hi - 1] == 0)
        --hi;
    if (lo == hi)
        return 0;
    if (hi - lo == 1)
        return uint32_t(lo);
    // Class 1 holds the levels lo..t, class 2 the levels above t. Sums of
    // counts and of count x level are exact integers; the means and the
    // variance are formed in double as scikit-image does, so that equal
    // maxima resolve to the same level.
    uint64_t total = 0, totalSum = 0;
    for (size_t v = lo; v < hi; ++v) {
        total += histogram[v];
        totalSum += histogram[v] * v;
    }
    uint64_t w1 = 0, s1 = 0;
    double best = -1;
    size_t level = lo;
    for (size_t t = lo; t + 1 < hi; ++t) {
        w1 += histogram[t];
        s1 += histogram[t] * t;
        const uint64_t w2 = total - w1;
        const double mean1 = double(s1) / double(w1);
        const double mean2 = double(totalSum - s1) / double(w2);
        const double d = mean1 - mean2;
        const double variance = double(int64_t(w1) * int64_t(w2)) * (d * d);
        if (variance > best) {
            best = variance;
            level = t;
        }
    }
    return uint32_t(level);
}

HGLOBAL DibAllocateGrey8(int32_t w, int32_t h)
{
    const uint64_t stride = DibRowBytes(w, 8);
    if (stride * uint64_t(h) > uint64_t(kMaxAnalysablePixelBytes))
        return nullptr;
    HGLOBAL hDib = DibAllocate8(w, h, 256, 0);
    CGlobalLock lock(hDib);
    if (!lock) {
        GlobalFree(hDib);
        return nullptr;
    }
    uint8_t* p = lock.get();
    for (int i = 0; i < 256; ++i)
        p[kInfoHeaderSize + 4 * i] = p[kInfoHeaderSize + 4 * i + 1] = p[kInfoHeaderSize + 4 * i + 2] = uint8_t(i);
    return hDib;
}

namespace {

// An 8-bit block on a grey table, each pixel's index what `index` makes of
// its value; rows bottom-up.
template <class Index>
HGLOBAL DibOfIndexes(const CGreyImage& image, Index index)
{
    const int32_t w = image.width, h = image.height;
    if (w <= 0 || h <= 0 || image.values.size() != size_t(w) * size_t(h))
        return nullptr;
    const uint64_t stride = DibRowBytes(w, 8);
    HGLOBAL hDib = DibAllocateGrey8(w, h);
    if (!hDib)
        return nullptr;
    CGlobalLock lock(hDib);
    uint8_t* p = lock.get();
    uint8_t* bits = p + kInfoHeaderSize + 1024;
    for (int32_t y = 0; y < h; ++y) {
        const uint16_t* src = &image.values[size_t(y) * size_t(w)];
        uint8_t* dst = bits + size_t(h - 1 - y) * size_t(stride);
        for (int32_t x = 0; x < w; ++x)
            dst[x] = index(src[x]);
    }
    return hDib;
}

} // namespace

HGLOBAL DibFromThreshold(const CGreyImage& image, uint32_t level, bool bDarkParticles)
{
    return DibOfIndexes(image, [=](uint16_t v) { return uint8_t(((v > level) != bDarkParticles) ? 255 : 0); });
}

HGLOBAL DibOfGreyIndexes(const CGreyImage& image)
{
    return DibOfIndexes(image, [](uint16_t v) { return uint8_t(v); });
}
