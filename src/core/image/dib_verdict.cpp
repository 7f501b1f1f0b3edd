/*
 * Puts into words why a block fails DibIsAnalysable. That function alone decides; the tests after
 * it only look for the cause, from the header to the pixel rows, and the first match is reported.
 */
#include "core/image/dib_verdict.h"

#include "core/image/dib.h"

namespace {
const char* const kOnlyIndexed8 = "Only 8-bit uncompressed images with a colour table can be analysed";
} // namespace

std::string DibWhyNotAnalysable(HGLOBAL hDib)
{
    if (DibIsAnalysable(hDib))
        return std::string();
    CGlobalLock lock(hDib);
    const uint8_t* p = lock.get();
    if (!p || lock.size() < kCoreHeaderSize)
        return "The image is empty.";
    const int32_t w = DibPixelWidth(p), h = DibPixelHeight(p);
    if (w < 0 || h < 0)
        return "DIB is too large (negative width or height).";
    if (w == 0 || h == 0)
        return "The image is empty.";
    if (DibBitCount(p) != 8)
        return std::string(kOnlyIndexed8) + "; this image has " + std::to_string(DibBitCount(p)) +
               " bits per pixel.";
    if (DibCompression(p) != BI_RGB)
        return std::string(kOnlyIndexed8) + "; this image is compressed.";
    if (DibColorCount(p) == 0)
        return std::string(kOnlyIndexed8) + "; this image has no colour table.";
    if (DibRowBytes(w, 8) * uint64_t(h) > kMaxAnalysablePixelBytes)
        return "The image is too large to analyse (more than 2 GiB of pixels).";
    // Reached by elimination, so a new condition in DibIsAnalysable needs its own test above or it
    // will be reported as this one.
    return "The image's pixel rows do not fit its block.";
}
