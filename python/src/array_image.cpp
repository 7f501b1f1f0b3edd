#include "array_image.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "cli_load.h"
#include "core/image/dib.h"
#include "core/image/dib_indexes.h"
#include "core/image/grey_threshold.h"
#include "core/image/pixel_budget.h"
#include "worker_pool.h"

namespace py = pybind11;

namespace {

// An array read as grey levels holds them (two bytes a pixel) and the block.
constexpr unsigned kGreyBytesPerPixel = 3;

// Where an array's values lie, without the interpreter.
struct CArrayView {
    const char* base;
    py::ssize_t rowStride, colStride; // bytes, either may be negative
};

// The values rows hold: up to two, or more (`third`).
template <typename V>
struct CValuesSeenOf {
    int seen = 0;
    V first = 0, second = 0;
    bool third = false;

    void Add(V v)
    {
        if (seen == 0) {
            first = second = v;
            seen = 1;
        } else if (v != first && v != second) {
            if (seen == 1) {
                second = v;
                seen = 2;
            } else {
                third = true;
            }
        }
    }
};

using CValuesSeen = CValuesSeenOf<uint8_t>;

// The array's values, top row first, on its own scale.
template <typename T>
void ReadValues(const CArrayView& a, bool boolean, CGreyImage* pGrey, bool* pTwoValued)
{
    const int32_t w = pGrey->width, h = pGrey->height;
    const char* base = a.base;
    const py::ssize_t rowStride = a.rowStride, colStride = a.colStride;
    pGrey->values.resize(size_t(w) * size_t(h));
    uint16_t* out = pGrey->values.data();
    CValuesSeenOf<uint16_t> seen;
    for (int32_t y = 0; y < h; ++y) {
        const char* row = base + rowStride * y;
        for (int32_t x = 0; x < w; ++x) {
            T v;
            std::memcpy(&v, row + colStride * x, sizeof v);
            const uint16_t value = boolean ? (v ? 255 : 0) : uint16_t(v);
            *out++ = value;
            if (!seen.third)
                seen.Add(value);
        }
    }
    *pTwoValued = !seen.third && seen.first <= 255 && seen.second <= 255;
}

// The byte in every byte of a word.
inline uint64_t Spread(uint8_t b)
{
    return uint64_t(b) * 0x0101010101010101ull;
}

// 0x80 in each byte of `v` that is not zero, 0 in the others.
inline uint64_t NonZero(uint64_t v)
{
    const uint64_t low7 = 0x7f7f7f7f7f7f7f7full;
    return (((v & low7) + low7) | v) & ~low7;
}

// Rows y0 to y1 (from the top) of a one-byte array into the block, and the
// values they hold; stops at a third value.
void CopyByteRows(const CArrayView& a, int32_t w, int32_t h, bool boolean, uint8_t* bits, size_t stride,
                  int32_t y0, int32_t y1, CValuesSeen* pSeen)
{
    CValuesSeen& s = *pSeen;
    for (int32_t y = y0; y < y1 && !s.third; ++y) {
        const char* src = a.base + a.rowStride * y;
        uint8_t* dst = bits + size_t(h - 1 - y) * stride; // stored bottom-up
        if (a.colStride == 1)
            std::memcpy(dst, src, size_t(w));
        else
            for (int32_t x = 0; x < w; ++x)
                dst[x] = uint8_t(src[a.colStride * x]);
        if (boolean)
            for (int32_t x = 0; x < w; ++x)
                dst[x] = dst[x] ? 255 : 0;
        if (s.seen == 0)
            s.Add(dst[0]);
        int32_t x = 0;
        // Eight pixels at a time while they hold only the values seen: a
        // byte is neither when it differs from both (NonZero's high bits).
        const uint64_t a8 = Spread(s.first), b8 = Spread(s.second);
        for (; x + 8 <= w; x += 8) {
            uint64_t v;
            std::memcpy(&v, dst + x, 8);
            if (NonZero(v ^ a8) & NonZero(v ^ b8))
                break;
        }
        for (; x < w && !s.third; ++x)
            s.Add(dst[x]);
    }
}

// Arrays of one byte a value that hold at most two values (the usual
// labelled or thresholded image) go straight into the block's rows, on
// several threads: no grey copy, which would cost more than the census of
// the image. False when a third value shows; *pDib is then empty.
bool ReadTwoValuedBytes(const CArrayView& a, int32_t w, int32_t h, bool boolean, int threads, CGlobalHandle* pDib)
{
    pDib->reset(DibAllocateGrey8(w, h));
    if (!*pDib)
        return true; // the caller reports it
    CValuesSeen all;
    {
        // Unlocked before the block is dropped for a third value.
        CGlobalLock lock(pDib->get());
        uint8_t* bits = DibBitsPtr(lock.get());
        const size_t stride = size_t(DibRowBytes(w, 8));
        // Bands of at least a megabyte: a thread costs more than a smaller copy.
        const int64_t bytes = int64_t(w) * h;
        const int bands = int(std::max<int64_t>(1, std::min<int64_t>({threads, h, bytes >> 20})));
        std::vector<CValuesSeen> seen(static_cast<size_t>(bands));
        std::vector<std::thread> workers;
        auto band = [&](int b) {
            CopyByteRows(a, w, h, boolean, bits, stride, int32_t(int64_t(h) * b / bands),
                         int32_t(int64_t(h) * (b + 1) / bands), &seen[size_t(b)]);
        };
        for (int b = 1; b < bands; ++b)
            workers.emplace_back(band, b);
        band(0);
        for (std::thread& t : workers)
            t.join();
        for (const CValuesSeen& s : seen) {
            if (s.third)
                all.third = true;
            if (s.seen >= 1)
                all.Add(s.first);
            if (s.seen >= 2)
                all.Add(s.second);
        }
    }
    if (all.third) {
        pDib->reset();
        return false;
    }
    return true;
}

// What the block made of an array says: nothing when it can be measured.
std::string Verdict(const std::string& name, CMeasurableImage* pImage)
{
    if (!pImage->dib)
        return name + ": cannot analyse: out of memory";
    pImage->verdict = DibWhyNotIndexed(pImage->dib.get());
    if (!pImage->verdict.empty())
        return name + ": cannot analyse: " + pImage->verdict;
    return std::string();
}

} // namespace

std::string LoadArrayImage(const py::array& a, const std::string& name, const CMeasureOptions& opts,
                           bool thresholdAsked, CMeasurableImage* pImage)
{
    const py::dtype dt = a.dtype();
    const char kind = dt.kind();
    const bool boolean = kind == 'b';
    if (!(boolean || (kind == 'u' && (dt.itemsize() == 1 || dt.itemsize() == 2))))
        throw py::type_error("image arrays are uint8, uint16 or bool, not " + py::str(static_cast<const py::handle&>(dt)).cast<std::string>());
    if (a.ndim() != 2)
        throw py::value_error("image arrays are 2-D (rows, columns), not " + std::to_string(a.ndim()) + "-D");
    if (a.shape(0) <= 0 || a.shape(1) <= 0)
        throw py::value_error("the image array is empty (" + std::to_string(a.shape(0)) + " x " +
                              std::to_string(a.shape(1)) + ")");
    if (a.shape(0) > INT32_MAX || a.shape(1) > INT32_MAX)
        throw py::value_error("the image array is too large");

    CGreyImage grey;
    grey.width = int32_t(a.shape(1));
    grey.height = int32_t(a.shape(0));
    grey.maxValue = dt.itemsize() == 2 ? 65535 : 255;
    const CArrayView view{static_cast<const char*>(a.data()), a.strides(0), a.strides(1)};
    // The budget a file's header is held to, counted on what is made here:
    // the block, one byte a pixel, and for grey levels their copy besides.
    const CPixelBudget budget = MeasureBudget(opts);
    const bool direct = dt.itemsize() == 1 && !thresholdAsked;
    const std::string over =
        PixelBudgetWhyNot(budget, uint64_t(grey.width), uint64_t(grey.height), direct ? 1 : kGreyBytesPerPixel);
    if (!over.empty())
        return name + ": " + over;
    // The caller holds the array: its memory stays while others run.
    py::gil_scoped_release release;
    if (direct) {
        *pImage = CMeasurableImage{};
        const int threads = opts.jobs > 0 ? opts.jobs : AvailableCores();
        if (ReadTwoValuedBytes(view, grey.width, grey.height, boolean, threads, &pImage->dib))
            return Verdict(name, pImage);
    }
    if (direct) {
        const std::string greyOver =
            PixelBudgetWhyNot(budget, uint64_t(grey.width), uint64_t(grey.height), kGreyBytesPerPixel);
        if (!greyOver.empty())
            return name + ": " + greyOver;
    }
    bool twoValued = false;
    if (grey.maxValue == 65535)
        ReadValues<uint16_t>(view, false, &grey, &twoValued);
    else
        ReadValues<uint8_t>(view, boolean, &grey, &twoValued);

    if (!twoValued || thresholdAsked)
        return LoadMeasurableGrey(name, std::move(grey), opts, pImage);
    *pImage = CMeasurableImage{};
    pImage->dib.reset(DibOfGreyIndexes(grey));
    return Verdict(name, pImage);
}
