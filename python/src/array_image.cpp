#include "array_image.h"

#include <cstring>

#include "cli_load.h"
#include "core/image/dib.h"
#include "core/image/dib_indexes.h"

namespace py = pybind11;

namespace {

// Where an array's values lie, without the interpreter.
struct CArrayView {
    const char* base;
    py::ssize_t rowStride, colStride; // bytes, either may be negative
};

// The array's values, top row first, on its own scale.
template <typename T>
void ReadValues(const CArrayView& a, bool boolean, CGreyImage* pGrey, bool* pTwoValued)
{
    const int32_t w = pGrey->width, h = pGrey->height;
    const char* base = a.base;
    const py::ssize_t rowStride = a.rowStride, colStride = a.colStride;
    pGrey->values.resize(size_t(w) * size_t(h));
    uint16_t* out = pGrey->values.data();
    // At most two values seen so far.
    int seen = 0;
    uint16_t first = 0, second = 0;
    for (int32_t y = 0; y < h; ++y) {
        const char* row = base + rowStride * y;
        for (int32_t x = 0; x < w; ++x) {
            T v;
            std::memcpy(&v, row + colStride * x, sizeof v);
            const uint16_t value = boolean ? (v ? 255 : 0) : uint16_t(v);
            *out++ = value;
            if (seen == 0) {
                first = value;
                seen = 1;
            } else if (value != first && (seen == 1 || value != second)) {
                if (seen == 1) {
                    second = value;
                    seen = 2;
                } else {
                    seen = 3;
                }
            }
        }
    }
    *pTwoValued = seen <= 2 && first <= 255 && second <= 255;
}

// An 8-bit block whose colour indexes are the values, on a grey table.
HGLOBAL DibOfValues(const CGreyImage& grey)
{
    const int32_t w = grey.width, h = grey.height;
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
    uint8_t* bits = DibBitsPtr(p);
    for (int32_t y = 0; y < h; ++y) {
        const uint16_t* src = &grey.values[size_t(y) * size_t(w)];
        uint8_t* dst = bits + size_t(h - 1 - y) * size_t(stride); // stored bottom-up
        for (int32_t x = 0; x < w; ++x)
            dst[x] = uint8_t(src[x]);
    }
    return hDib;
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
    // The caller holds the array: its memory stays while others run.
    py::gil_scoped_release release;
    bool twoValued = false;
    if (grey.maxValue == 65535)
        ReadValues<uint16_t>(view, false, &grey, &twoValued);
    else
        ReadValues<uint8_t>(view, boolean, &grey, &twoValued);

    if (!twoValued || thresholdAsked)
        return LoadMeasurableGrey(name, std::move(grey), opts, pImage);
    *pImage = CMeasurableImage{};
    pImage->dib.reset(DibOfValues(grey));
    if (!pImage->dib)
        return name + ": cannot analyse: out of memory";
    pImage->verdict = DibWhyNotIndexed(pImage->dib.get());
    if (!pImage->verdict.empty())
        return name + ": cannot analyse: " + pImage->verdict;
    return std::string();
}
