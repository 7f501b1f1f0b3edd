#include "core/render/page_frame.h"

namespace {

// Larger than any screen or printer page; keeps the layout's integer
// products well inside 32 bits.
constexpr int32_t kMaxPageSide = 1 << 20;

int32_t ClampSide(int32_t v)
{
    if (v < 0)
        return 0;
    return v > kMaxPageSide ? kMaxPageSide : v;
}

} // namespace

PAGERECT PageRect(const PAGESOURCE& source)
{
    const int32_t w = ClampSide(source.nWidth);
    const int32_t h = ClampSide(source.nHeight);
    if (source.bPrinting) {
        PAGERECT rc{0, 0, w, h};
        if (w < h)
            rc.bottom = h / 2;
        return rc;
    }
    return PAGERECT{2, 2, w - 4, h - 4};
}

PAGERECT DrawPageFrame(const PAGESOURCE& source, CPrimitiveList* out)
{
    const PAGERECT rc = PageRect(source);
    out->emplace_back(PrimSheet{rc});
    return rc;
}
