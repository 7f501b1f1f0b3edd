// --max-pixels: every reader judges what an image will hold from its header
// and refuses, with the count and the option, what exceeds the budget; the
// contour is held to the same budget.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli_fixture.h"
#include "cli_held_bytes.h"
#include "core/image/dib.h"
#include "core/image/dib_file.h"
#include "samplegen/samplegen.h"

namespace {

// A bitmap of w x h at `bits` bits: an info header, a grey table, then
// `data` (RLE8 when `rle`), and the file made `length` long when that is
// longer (a sparse file: rows of zeros that cost no disk).
std::vector<uint8_t> BitmapHead(int32_t w, int32_t h, uint16_t bits, bool rle, const std::vector<uint8_t>& data)
{
    const uint32_t colours = 1u << bits;
    std::vector<uint8_t> f(14 + 40 + 4 * colours, 0);
    DibWriteU16(&f[0], kBitmapFileType);
    DibWriteU32(&f[10], uint32_t(f.size()));
    uint8_t* p = &f[14];
    DibWriteU32(p, 40);
    DibWriteU32(p + 4, uint32_t(w));
    DibWriteU32(p + 8, uint32_t(h));
    DibWriteU16(p + 12, 1);
    DibWriteU16(p + 14, bits);
    DibWriteU32(p + 16, rle ? BI_RLE8 : BI_RGB);
    DibWriteU32(p + 20, rle ? uint32_t(data.size()) : 0);
    for (uint32_t i = 0; i < colours; ++i)
        std::fill_n(&f[14 + 40 + 4 * i], 3, uint8_t(i * 255 / (colours - 1)));
    f.insert(f.end(), data.begin(), data.end());
    DibWriteU32(&f[2], uint32_t(f.size()));
    return f;
}

const std::vector<uint8_t> kEndOfBitmap = {0, 1};

class CliBudgetTest : public CliTest {
protected:
    // Writes the file and stretches it to `length` bytes.
    std::string WriteSparse(const std::string& name, const std::vector<uint8_t>& head, uint64_t length)
    {
        const std::string path = WriteFile(name, head);
        if (length > head.size()) {
            EXPECT_EQ(::truncate(path.c_str(), off_t(length)), 0);
        }
        return path;
    }
};

} // namespace

// Rows as wide as a bitmap may be, one row each, cheap on disk: the default
// budget refuses them from the header (before: a crash past 2^31 - 64).
TEST_F(CliBudgetTest, WideRowsGiveARowOrARefusalNeverACrash)
{
    for (const int32_t width : {INT32_MAX - 64, INT32_MAX - 63, INT32_MAX - 3}) {
        const uint64_t oneBitRow = DibRowBytes(width, 1);
        const std::string files[] = {
            WriteSparse("one_bit.bmp", BitmapHead(width, 1, 1, false, {}), 14 + 40 + 8 + oneBitRow),
            WriteFile("rle8.bmp", BitmapHead(width, 1, 8, true, kEndOfBitmap)),
        };
        for (const std::string& file : files)
            for (const char* jobs : {"-j 1", "-j 4"}) {
                SCOPED_TRACE(std::to_string(width) + " " + file + " " + jobs);
                const RunResult r = Run("'" + file + "' --all --particle 0 " + jobs);
                EXPECT_EQ(r.status, 2) << r.err;
                EXPECT_EQ(Lines(r.err), 1) << r.err;
                EXPECT_NE(r.err.find(std::to_string(width) + " x 1 = " + std::to_string(width) +
                                     " pixels, more than --max-pixels of 1073741824 allows"),
                          std::string::npos)
                    << r.err;
                EXPECT_EQ(Lines(r.out), 1) << r.out; // the table's head alone
            }
    }
}

// One of each kind: RLE8 data that stops at once, and a GIF, a PNG and a
// TIFF declaring 16384 x 16383 pixels (whose decoded copy and grey levels
// take 6 bytes a pixel), measured by seed and by --all.
TEST_F(CliBudgetTest, BombsAreRefusedFromTheirHeaderNamingTheLimit)
{
    const std::string rle = WriteFile("bomb.bmp", BitmapHead(46340, 46340, 8, true, kEndOfBitmap));
    const struct {
        std::string file, count;
    } cases[] = {
        {rle, "46340 x 46340 = 2147395600 pixels, more than --max-pixels"},
        {Input("bomb_16384.gif"), "16384 x 16383 = 268419072 pixels, and reading it holds 6 bytes a pixel"},
        {Input("bomb_16384_rgb.png"), "16384 x 16383 = 268419072 pixels, and reading it holds 6 bytes a pixel"},
        {Input("bomb_16384_rgb.tif"), "16384 x 16383 = 268419072 pixels, and reading it holds 6 bytes a pixel"},
    };
    for (const auto& c : cases)
        for (const char* how : {"--seed 0,0", "--all"}) {
            SCOPED_TRACE(c.file + " " + how);
            const RunResult r = Run("'" + c.file + "' " + how);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(Lines(r.err), 1) << r.err;
            EXPECT_NE(r.err.find(c.count), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("--max-pixels of 1073741824"), std::string::npos) << r.err;
        }
}

// The limit is exact, and raising it lets the image through: a 300 x 200
// bitmap holds 300 x 200 bytes; the 37 x 29 grey PNG three a pixel (its
// decoded copy and its grey levels).
TEST_F(CliBudgetTest, RaisingMaxPixelsLetsTheImageThrough)
{
    const std::string disc = WriteFile("disc.bmp", SampleToBmpFile(MakeDisc(300, 60)));
    // The disc's image is square; a wide one shows that both sides count.
    CSampleImage wide = MakeBlankImage(300, 200);
    for (int y = 50; y < 150; ++y)
        for (int x = 100; x < 200; ++x)
            wide.at(x, y) = 255;
    const std::string box = WriteFile("box.bmp", SampleToBmpFile(wide));
    const struct {
        std::string args;
        uint64_t pixels;
    } cases[] = {
        {"'" + disc + "' --seed 150,150", 300 * 300},
        {"'" + box + "' --seed 150,100", 300 * 200},
        {"'" + box + "' --all", 300 * 200},
        {"'" + Input("shapes_grey8.png") + "' --all", 37 * 29 * 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult refused = Run(c.args + " --max-pixels " + std::to_string(c.pixels - 1));
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find("more than --max-pixels of " + std::to_string(c.pixels - 1)), std::string::npos)
            << refused.err;
        const RunResult measured = Run(c.args + " --max-pixels " + std::to_string(c.pixels));
        EXPECT_EQ(measured.status, 0) << measured.err;
    }
    EXPECT_EQ(Run("'" + disc + "' --seed 1,1 --max-pixels 0").status, 2);
    EXPECT_EQ(Run("'" + disc + "' --seed 1,1 --max-pixels 12x").status, 2);
}

// A row of 65536 particle pixels has a contour of 131070 points; a budget
// of 65536 pixels holds 8192 of them, one of 2^20 pixels 131072.
TEST_F(CliBudgetTest, AContourBeyondTheBudgetFailsWithItsReason)
{
    const std::vector<uint8_t> row(65536, 255);
    const std::string file = WriteFile("row.bmp", BitmapHead(65536, 1, 8, false, row));
    for (const char* how : {"--seed 0,0", "--all"}) {
        SCOPED_TRACE(how);
        const RunResult r = Run("'" + file + "' " + how + " --max-pixels 65536 --methods none");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("contour has more"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--max-pixels"), std::string::npos) << r.err;
        EXPECT_EQ(Run("'" + file + "' " + how + " --max-pixels 1048576 --methods none").status, 0);
    }
}

// What --all counts ahead is what an image will hold once read, not its
// file's bytes.
TEST_F(CliBudgetTest, ReadAheadCountsWhatTheImageWillHold)
{
    CStderrGate lock;
    const std::string rle = WriteFile("rle.bmp", BitmapHead(20000, 20000, 8, true, kEndOfBitmap));
    EXPECT_EQ(HeldBytesOfImage(rle, lock), 20000ull * 20000 + 1080);
    const std::string plain = WriteFile("plain.bmp", SampleToBmpFile(MakeDisc(30, 10)));
    EXPECT_EQ(HeldBytesOfImage(plain, lock), 32ull * 30);
    EXPECT_EQ(HeldBytesOfImage(Input("bomb_16384.gif"), lock), 16384ull * 16383);
    EXPECT_EQ(HeldBytesOfImage(Path("missing.bmp"), lock), 0u);
}
