/*
 * Converts between the pixels per metre in a bitmap header and a scale in pixels per micrometre.
 * Values that tell nothing of the image become a default CImageScale, with the reason passed out
 * through Unknown.
 */
#include "core/image/file_scale.h"

#include <cmath>
#include <limits>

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
    // One of the two may still be zero or negative here; the message shows both as stated.
    if (x <= 0 || y <= 0 || x != y)
        return Unknown(pWhyUnknown, "the file states " + std::to_string(x) + " x " + std::to_string(y) +
                                        " pixels per metre, not the same across and down");
    if (x == kDefaultDotsPerMetre72 || x == kDefaultDotsPerMetre96)
        return Unknown(pWhyUnknown, std::string("the file states ") + (x == kDefaultDotsPerMetre72 ? "72" : "96") +
                                        " dpi, a default that says nothing of the image");
    if (pWhyUnknown)
        pWhyUnknown->clear();
    CImageScale scale;
    // 5000000 pixels per metre become 5 pixels per micrometre.
    scale.pxPerUnit = double(x) / kMicrometresPerMetre;
    scale.unit = "um";
    return scale;
}

int32_t DotsPerMetreOfScale(const CImageScale& scale)
{
    if (!scale.Known() || !(scale.unit == "um" || scale.unit == "\xC2\xB5m" || scale.unit == "\xCE\xBCm"))
        return 0;
    const double dpm = std::round(scale.pxPerUnit * kMicrometresPerMetre);
    // Tested before the cast, which is undefined for a double outside int32_t. Written as a
    // negation so that NaN is refused too.
    if (!(dpm >= 1.0 && dpm <= double(std::numeric_limits<int32_t>::max())))
        return 0;
    return int32_t(dpm);
}

CImageScale DibFileScale(HGLOBAL hDib, std::string* pWhyUnknown)
{
    CGlobalLock lock(hDib);
    const uint8_t* p = lock.get();
    // The size test comes first, so that offsets 24 and 28 lie inside the block.
    if (!p || GlobalSize(hDib) < kInfoHeaderSize || !DibIsInfoHeader(p))
        return Unknown(pWhyUnknown, "the file states no resolution");
    return ScaleFromDotsPerMetre(DibReadS32(p + 24), DibReadS32(p + 28), pWhyUnknown);
}
