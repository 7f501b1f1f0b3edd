// RLE data is decoded with a bound on every run and delta: a hostile file is
// refused with its reason when it is read; data that ends early reads as 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bmp_fixtures.h"
#include "core/image/dib_indexes.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A 5 x 3 RLE8 (or 6 x 3 RLE4) file whose data is `rle`, with 16 colours.
Bytes RleFile(const Bytes& rle, bool rle4 = false)
{
    // The 16 colours of 4 bytes fill the 64 table bytes, and the RLE data is the tail of the file.
    // Widths 5 and 6 both pad to rows of 8 indexes, so the expected planes share one layout.
    Bytes f = MakeBitmapFile(40, rle4 ? 6 : 5, 3, rle4 ? 4 : 8, rle4 ? BI_RLE4 : BI_RLE8, 16, 64, rle.size());
    std::copy(rle.begin(), rle.end(), f.end() - long(rle.size()));
    return f;
}

} // namespace

TEST(DibRle, HostileRunsAndDeltasAreRefusedWithTheirReason)
{
    struct Case {
        const char* name;
        Bytes rle;
        const char* says;
    };
    // A row of 5 pads to 8, so a count of 9 is the first that must fail. In the third case three
    // ends of line pass rows 0 to 2 before the run starts. The last delta lands on row 3, one past
    // the image, and is refused itself, before the run after it counts.
    const Case cases[] = {
        {"run past the padded row", {9, 1, 0, 1}, "past the end of its row"},
        {"absolute run past the padded row", {0, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 1}, "past the end of its row"},
        {"run beyond the last row", {0, 0, 0, 0, 0, 0, 2, 7, 0, 1}, "beyond the last row"},
        {"delta right out of the image", {0, 2, 9, 0, 0, 1}, "delta"},
        {"delta up out of the image", {0, 2, 0, 4, 0, 1}, "delta"},
        {"delta to the row above the image, then a run", {0, 2, 1, 3, 1, 1}, "delta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMemFile file(RleFile(c.rle));
        std::string why;
        HGLOBAL h = DibReadFile(file, &why);
        EXPECT_EQ(h, nullptr);
        // The expectation above does not stop the loop, so a block returned by mistake is still
        // released here.
        GlobalFree(h);
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
}

TEST(DibRle, DecodesRunsDeltasAndAbsoluteRunsAndLeavesMissingPixelsZero)
{
    struct Case {
        const char* name;
        bool rle4;
        Bytes rle;
        std::vector<uint8_t> rows; // stored rows, 8 bytes each
    };
    // In the delta case 0, 2, 1, 1 moves to column 1 of row 1, byte 9 of the plane. 5, 6, 8 go
    // there, the next 0 is word padding, and the pair 1, 2 puts a 2 in byte 12.
    const Case cases[] = {
        {"runs, end of line, end of bitmap", false, {3, 7, 2, 9, 0, 0, 5, 4, 0, 1},
         {7, 7, 7, 9, 9, 0, 0, 0, 4, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a run into the padding is cut at the width", false, {8, 3, 0, 1},
         {3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"delta, then an odd absolute run padded to a word", false, {0, 2, 1, 1, 0, 3, 5, 6, 8, 0, 1, 2, 0, 1},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 6, 8, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"data that ends early", false, {2, 6, 0, 0, 1}, {6, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"RLE4 runs alternate nibbles; absolute nibbles", true, {5, 0x12, 0, 0, 0, 3, 0xAB, 0xC0, 0, 1},
         {1, 2, 1, 2, 1, 0, 0, 0, 10, 11, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMemFile file(RleFile(c.rle, c.rle4));
        std::string why;
        CGlobalHandle h(DibReadFile(file, &why));
        ASSERT_TRUE(h) << why;
        std::vector<uint8_t> plane;
        ASSERT_TRUE(DibReadIndexes(h.get(), &plane, &why)) << why;
        EXPECT_EQ(plane, c.rows);
        // Row 0 is the first stored row, so this must match the first byte of the plane.
        EXPECT_EQ(DibPixelIndex(h.get(), 0, 0), c.rows[0]);
    }
}
