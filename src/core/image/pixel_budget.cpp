#include "core/image/pixel_budget.h"

std::string PixelBudgetWhyNot(const CPixelBudget& budget, uint64_t width, uint64_t height, unsigned bytesPerPixel)
{
    // Each side is at most 2^31, so the count fits; the bytes are compared
    // without forming a product that could wrap.
    const uint64_t pixels = width * height;
    const unsigned k = bytesPerPixel == 0 ? 1 : bytesPerPixel;
    if (pixels <= budget.maxPixels / k)
        return std::string();
    std::string why = "the image has " + std::to_string(width) + " x " + std::to_string(height) + " = " +
                      std::to_string(pixels) + " pixels";
    if (k > 1)
        why += ", and reading it holds " + std::to_string(k) + " bytes a pixel (" + std::to_string(pixels) +
               " x " + std::to_string(k) + " against the limit's one)";
    return why + ", more than " + budget.limitName + " of " + std::to_string(budget.maxPixels) + " allows";
}
