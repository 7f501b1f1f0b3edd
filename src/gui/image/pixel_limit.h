// The desktop's pixel limit: the budget every image is opened, pasted and
// measured under, kept in the profile ("Settings/MaxPixels") and set in the
// Options dialog of the View menu.
#pragma once

#include <cstdint>

#include "core/image/pixel_budget.h"

// The budget as the profile holds it; the default when it holds none or
// nothing sensible.
CPixelBudget DesktopPixelBudget();
void SetDesktopMaxPixels(uint64_t maxPixels);
