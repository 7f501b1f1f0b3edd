#include "core/image/file_scale.h"

#include "core/image/dib.h"

namespace {

constexpr double kMicrometresPerMetre = 1e6;

CImageScale Unknown(std::string* pWhy, std::string why)
{
    if (pWhy)
        *pWhy = std::move(why);
    return CImageScale();
}

} // namespace

CImageScale ScaleFromDotsPerMetre(int32_t x, int32_t y, std::string* pWhyUnknown)
{
    if (x <= 0 && y <= 0)
        return Unknown(pWhyUnknown, "the file states no resolution");
    if (x <= 0 || y <= 0 || x != y)
        return Unknown(pWhyUnknown, "the file states " + std::to_string(x) + " x " + std::to_string(y) +
                                        " pixels per metre, not the same across and down");
    if (x == kDefaultDotsPerMetre72 || x == kDefaultDotsPerMetre96)
        return Unknown(pWhyUnknown, std::string("the file states ") + (x == kDefaultDotsPerMetre72 ? "72" : "96") +
                                        " dpi, a default that says nothing of the image");
    if (pWhyUnknown)
        pWhyUnknown->clear();
    CImageScale scale;
    scale.pxPerUnit = double(x) / kMicrometresPerMetre;
    scale.unit = "um";
    return scale;
}

CImageScale DibFileScale(HGLOBAL hDib, std::string* pWhyUnknown)
{
    CGlobalLock lock(hDib);
    const uint8_t* p = lock.get();
    if (!p || GlobalSize(hDib) < kInfoHeaderSize || !DibIsInfoHeader(p))
        return Unknown(pWhyUnknown, "the file states no resolution");
    return ScaleFromDotsPerMetre(DibReadS32(p + 24), DibReadS32(p + 28), pWhyUnknown);
}
