// The one verdict on what can be measured: empty for exactly the blocks the
// analysis reads, otherwise the reason a user is shown.
#include <gtest/gtest.h>

#include <cstring>

#include "bmp_fixtures.h"
#include "core/image/dib_verdict.h"

namespace {

// Table and pixel sizes are given apart and need not match the header, which is how a case cuts
// its rows short. The caller owns the returned block.
HGLOBAL Block(int32_t w, int32_t h, uint16_t bits, uint32_t compression, uint32_t clrUsed, size_t tableBytes,
              size_t pixelBytes)
{
    const std::vector<uint8_t> file = MakeBitmapFile(40, w, h, bits, compression, clrUsed, tableBytes, pixelBytes);
    HGLOBAL hDib = GlobalAlloc(GHND, file.size() - 14);
    CGlobalLock lock(hDib);
    std::memcpy(lock.get(), file.data() + 14, file.size() - 14);
    return hDib;
}

} // namespace

TEST(DibVerdict, TheReasonFollowsTheVerdict)
{
    struct Case {
        const char* name;
        int32_t w, h;
        uint16_t bits;
        uint32_t compression, clrUsed;
        size_t tableBytes, pixelBytes;
        // A part of the text is enough, since it is searched for within the whole reason.
        const char* reason; // empty: analysable
    };
    // The last case has rows of 65536 * 32768 = 2^31 bytes, one more than a signed 32-bit size can
    // hold. Its block has just 16 pixel bytes, yet the reason must name the size and not the
    // missing rows.
    const Case cases[] = {
        {"8-bit", 5, 2, 8, BI_RGB, 0, 1024, 16, ""},
        {"8-bit, 2 colours", 5, 2, 8, BI_RGB, 2, 8, 16, ""},
        {"24-bit", 5, 2, 24, BI_RGB, 0, 0, 32,
         "Only 8-bit uncompressed images with a colour table can be analysed; this image has 24 bits per pixel."},
        {"4-bit", 5, 2, 4, BI_RGB, 0, 64, 8, "this image has 4 bits per pixel."},
        {"1-bit", 5, 2, 1, BI_RGB, 0, 8, 8, "this image has 1 bit per pixel."},
        {"RLE8", 5, 2, 8, BI_RLE8, 0, 1024, 16, "this image is compressed."},
        {"rows cut short", 5, 2, 8, BI_RGB, 0, 1024, 15, "pixel rows do not fit"},
        {"zero width", 0, 2, 8, BI_RGB, 0, 1024, 0, "The image is empty."},
        {"top-down", 5, -2, 8, BI_RGB, 0, 1024, 16, "DIB is too large"},
        {"more than 2 GiB of rows", 0x10000, 0x8000, 8, BI_RGB, 0, 1024, 16, "too large to analyse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGlobalHandle h(Block(c.w, c.h, c.bits, c.compression, c.clrUsed, c.tableBytes, c.pixelBytes));
        const std::string why = DibWhyNotAnalysable(h.get());
        // Both functions must agree for every case: no reason exactly when the block is
        // analysable.
        EXPECT_EQ(why.empty(), DibIsAnalysable(h.get()));
        // An empty text is found in any string, so a search would let a wrongly refused image
        // pass; this case needs the exact comparison.
        if (*c.reason == '\0')
            EXPECT_EQ(why, "");
        else
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    EXPECT_EQ(DibWhyNotAnalysable(nullptr), "The image is empty.");
}
