/*
 * Checks how a packed DIB in a global memory block is measured, turned into a palette, copied and
 * judged fit for analysis. Each block is built as a bitmap file in memory, stripped of its file
 * header and handed over as a handle that the test owns. Tests that write into a block do so under
 * a lock that ends before the handle goes to the function under test. The failure cases also check
 * that no lock is left behind on the source block.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "bmp_fixtures.h"

namespace {

// A block with an info header (or a core header when core is set) and
// `extra` bytes after it: the body of a bitmap file.
HGLOBAL MakeHeader(bool core, int32_t w, int32_t h, uint16_t bits, uint32_t clrUsed, size_t extra)
{
    // All of `extra` is passed as table bytes with no pixel bytes, so a caller counts table and
    // rows together, as in 1024 + 16.
    const std::vector<uint8_t> file = MakeBitmapFile(core ? 12 : 40, w, h, bits, 0, clrUsed, extra, 0);
    // A file header is 14 bytes, and a packed DIB starts right after it. The caller owns the
    // returned block, which is unlocked again when `lock` goes out of scope.
    HGLOBAL hDib = GlobalAlloc(GHND, file.size() - 14);
    CGlobalLock lock(hDib);
    std::memcpy(lock.get(), file.data() + 14, file.size() - 14);
    return hDib;
}

// The fields up to clrUsed build the block; those after it are what must be read back.
struct GeometryCase {
    const char* name;
    bool core;
    int32_t w, h;
    uint16_t bits;
    uint32_t clrUsed;
    uint16_t colors, tableBytes;
    size_t bitsOffset;
    int32_t readW, readH;
};

} // namespace

TEST(Dib, GeometryAndColourTable)
{
    // An info header has 4 bytes per colour, a core header 3: 16 colours after 12 bytes put the
    // pixels at 12 + 48 = 60. Of the count 0x10005 only the low 16 bits remain, giving 5 colours
    // and 20 bytes. The core height 0x8000 must read as 32768, not as a negative number.
    const GeometryCase cases[] = {
        {"8-bit, 256 colours", false, 10, 3, 8, 0, 256, 1024, 1064, 10, 3},
        {"8-bit, 20 colours", false, 10, 3, 8, 20, 20, 80, 120, 10, 3},
        {"24-bit, no table", false, 10, 3, 24, 0, 0, 0, 40, 10, 3},
        {"1-bit", false, 10, 3, 1, 0, 2, 8, 48, 10, 3},
        {"core 4-bit, unsigned size", true, 0xFFFF, 0x8000, 4, 0, 16, 48, 60, 65535, 32768},
        {"top-down keeps its sign", false, 10, -3, 8, 0, 256, 1024, 1064, 10, -3},
        {"colour count is 16 bits", false, 10, 3, 8, 0x10005, 5, 20, 60, 10, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGlobalHandle h(MakeHeader(c.core, c.w, c.h, c.bits, c.clrUsed, 2048));
        CGlobalLock lock(h.get());
        EXPECT_EQ(DibColorCount(lock.get()), c.colors);
        EXPECT_EQ(DibColorTableBytes(lock.get()), c.tableBytes);
        EXPECT_EQ(DibBitsPtr(lock.get()) - lock.get(), ptrdiff_t(c.bitsOffset));
        EXPECT_EQ(DibPixelWidth(lock.get()), c.readW);
        EXPECT_EQ(DibPixelHeight(lock.get()), c.readH);
    }
}

TEST(Dib, RowsArePaddedToFourBytes)
{
    // Bits are rounded up to whole groups of 32: 33 pixels of 1 bit need two groups, so 8 bytes,
    // and 3 pixels of 24 bits are 72 bits, so 12 bytes.
    EXPECT_EQ(DibRowBytes(10, 8), 12u);
    EXPECT_EQ(DibRowBytes(12, 8), 12u);
    EXPECT_EQ(DibRowBytes(5, 8), 8u);
    EXPECT_EQ(DibRowBytes(3, 24), 12u);
    EXPECT_EQ(DibRowBytes(33, 1), 8u);
}

TEST(Dib, PaletteFollowsTheColourTable)
{
    CGlobalHandle info(MakeHeader(false, 2, 2, 8, 3, 3 * 4 + 8));
    {
        CGlobalLock lock(info.get());
        const uint8_t table[] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0}; // blue, green, red, reserved
        std::memcpy(lock.get() + 40, table, sizeof table);
    }
    auto entries = DibMakePalette(info.get());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].peRed, 3);
    EXPECT_EQ(entries[0].peGreen, 2);
    EXPECT_EQ(entries[0].peBlue, 1);
    EXPECT_EQ(entries[2].peRed, 9);
    EXPECT_EQ(entries[2].peFlags, 0);

    // Core entries have no reserved byte, so the second one starts at byte 3 of the table and
    // reads blue 40, green 50, red 60.
    CGlobalHandle core(MakeHeader(true, 2, 2, 1, 0, 2 * 3 + 8));
    {
        CGlobalLock lock(core.get());
        const uint8_t table[] = {10, 20, 30, 40, 50, 60};
        std::memcpy(lock.get() + 12, table, sizeof table);
    }
    entries = DibMakePalette(core.get());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].peRed, 60);
    EXPECT_EQ(entries[1].peBlue, 40);

    CGlobalHandle trueColour(MakeHeader(false, 2, 2, 24, 0, 16));
    EXPECT_TRUE(DibMakePalette(trueColour.get()).empty());
    EXPECT_TRUE(DibMakePalette(nullptr).empty());
    // A table longer than the block gives no palette instead of a read past it.
    CGlobalHandle cut(MakeHeader(false, 2, 2, 8, 0, 100));
    EXPECT_TRUE(DibMakePalette(cut.get()).empty());
    // Giving up on the short table must still release the lock taken to look at the header.
    EXPECT_EQ(GlobalLockCount(cut.get()), 0);
}

TEST(Dib, DuplicateCopiesEveryByte)
{
    CGlobalHandle src(MakeHeader(false, 3, 1, 8, 0, 1024 + 4));
    {
        CGlobalLock lock(src.get());
        // The fill starts behind the 40-byte header, which has to stay valid for the copy. Steps
        // of 7 run through all 256 byte values before repeating, so a shifted copy shows up.
        for (size_t i = 40; i < lock.size(); ++i)
            lock.get()[i] = uint8_t(i * 7);
    }
    CGlobalHandle copy(DibDuplicate(src.get()));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), src.get());
    // Sizes must agree before the comparison below, which reads a.size() bytes from both blocks.
    ASSERT_EQ(GlobalSize(copy.get()), GlobalSize(src.get()));
    CGlobalLock a(src.get()), b(copy.get());
    EXPECT_EQ(std::memcmp(a.get(), b.get(), a.size()), 0);
    EXPECT_EQ(DibDuplicate(nullptr), nullptr);
}

TEST(Dib, DuplicateFailsCleanlyWithoutMemory)
{
    CGlobalHandle src(MakeHeader(false, 3, 1, 8, 0, 1028));
    // The source is allocated before failures are switched on, and -1 restores the setting before
    // anything is checked, so later allocations are not affected.
    GlobalSetFailAfter(0);
    HGLOBAL copy = DibDuplicate(src.get());
    GlobalSetFailAfter(-1);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(GlobalLockCount(src.get()), 0);
}

TEST(Dib, OnlyWholeUncompressed8BitImagesAreAnalysable)
{
    struct Case {
        const char* name;
        bool core;
        int32_t w, h;
        uint16_t bits;
        uint32_t clrUsed;
        size_t extra;
        bool analysable;
    };
    // Rows of 5 pad to 8, so two rows need 16 bytes after the table and 1024 + 15 is one short.
    // The 4-bit and top-down blocks have bytes enough and fail on depth and sign alone. For the
    // huge height, 8 * 0x7FFFFFFF cut to 32 signed bits would be -8 and seem to fit.
    const Case cases[] = {
        {"8-bit 256 colours", false, 5, 2, 8, 0, 1024 + 16, true},
        {"8-bit 2 colours", false, 5, 2, 8, 2, 8 + 16, true},
        {"core 8-bit", true, 5, 2, 8, 0, 768 + 16, true},
        {"rows cut short", false, 5, 2, 8, 0, 1024 + 15, false},
        {"24-bit", false, 5, 2, 24, 0, 64, false},
        {"4-bit", false, 5, 2, 4, 0, 64 + 16, false},
        {"top-down", false, 5, -2, 8, 0, 1024 + 16, false},
        {"zero width", false, 0, 2, 8, 0, 1024, false},
        {"huge height", false, 5, 0x7FFFFFFF, 8, 0, 1024 + 16, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGlobalHandle h(MakeHeader(c.core, c.w, c.h, c.bits, c.clrUsed, c.extra));
        EXPECT_EQ(DibIsAnalysable(h.get()), c.analysable);
    }
    EXPECT_FALSE(DibIsAnalysable(nullptr));
}
