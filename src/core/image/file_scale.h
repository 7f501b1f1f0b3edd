// The scale an image file states: a bitmap's pixels per metre, or the
// resolution Qt's readers report for PNG (pHYs), TIFF and the rest. Both
// directions must agree for a length to mean anything; and 72 or 96 dots per
// inch (2835 or 3780 per metre) is what many writers put in every file, or
// what Qt reports when a file has none, so neither says anything of the
// image.
#pragma once

#include <cstdint>
#include <string>

#include "core/image/image_scale.h"
#include "core/platform/global_memory.h"

// Pixels per metre of the 72 and 96 dpi defaults, as written and as Qt
// reports them.
constexpr int32_t kDefaultDotsPerMetre72 = 2835;
constexpr int32_t kDefaultDotsPerMetre96 = 3780;

// A scale in pixels per micrometre ("um") from pixels per metre across and
// down; unknown (and why in *pWhyUnknown, when given) for zero, negative,
// unequal or default values.
CImageScale ScaleFromDotsPerMetre(int32_t x, int32_t y, std::string* pWhyUnknown = nullptr);

// The inverse, for a bitmap's header: a scale in micrometres ("um", "µm",
// "μm") as pixels per metre, rounded; 0 (states none) for any other unit, an
// unknown scale, or one that rounds outside 1 to INT32_MAX.
int32_t DotsPerMetreOfScale(const CImageScale& scale);

// The same from a DIB block's info header (biXPelsPerMeter,
// biYPelsPerMeter); a core header states none.
CImageScale DibFileScale(HGLOBAL hDib, std::string* pWhyUnknown = nullptr);
