// Every indexed bitmap is measured by its colour indexes: a file in each
// encoding (written by ImageMagick or Pillow, tests/fixtures/make_inputs.py)
// and its uncompressed 8-bit twin give byte-identical graph streams.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "core/image/dib.h"
#include "core/image/dib_file.h"
#include "core/image/dib_indexes.h"
#include "core/measure_stream.h"
#include "core/platform/file.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Fixture(const std::string& name)
{
    std::ifstream in(std::string(ZANDRY_SOURCE_DIR) + "/tests/fixtures/inputs/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

HGLOBAL ReadBitmap(const Bytes& bytes, std::string* why)
{
    CMemFile file(bytes);
    return DibReadFile(file, why);
}

// The graph stream of one measurement with every method, seeded at column x
// of row y from the top; empty when the analysis refused.
Bytes Measure(HGLOBAL hDib, int32_t x, int32_t y)
{
    int32_t h;
    {
        CGlobalLock lock(hDib);
        h = DibPixelHeight(lock.get());
    }
    int32_t contourPts = 0;
    Bytes stream = MeasureStream(hDib, x, h - 1 - y, DibPixelIndex(hDib, x, h - 1 - y), &contourPts);
    if (!stream.empty()) {
        EXPECT_GT(contourPts, 20);
    }
    return stream;
}

struct Encoding {
    const char* file;
    uint16_t bits;
    uint32_t compression;
    uint32_t headerWord; // as the file states it
};

// Names the case in failures and test listings (by default gtest prints the bytes, a pointer among them).
void PrintTo(const Encoding& e, std::ostream* os)
{
    *os << e.file;
}

} // namespace

class InputEncodings : public ::testing::TestWithParam<Encoding> {};

TEST_P(InputEncodings, MeasureLikeTheirUncompressed8BitTwin)
{
    const Encoding& e = GetParam();
    const std::string name = e.file;
    const Bytes file = Fixture(name + ".bmp");
    const Bytes twinFile = Fixture(name + ".twin.bmp");
    ASSERT_GT(file.size(), 54u);
    ASSERT_GT(twinFile.size(), 54u);
    // The fixture is what it claims to be.
    EXPECT_EQ(DibReadU32(&file[14]), e.headerWord);
    EXPECT_EQ(e.headerWord == 12 ? DibReadU16(&file[24]) : DibReadU16(&file[28]), e.bits);
    if (e.headerWord != 12) {
        EXPECT_EQ(DibReadU32(&file[30]), e.compression);
    }

    std::string why;
    CGlobalHandle dib(ReadBitmap(file, &why));
    ASSERT_TRUE(dib) << why;
    CGlobalHandle twin(ReadBitmap(twinFile, &why));
    ASSERT_TRUE(twin) << why;
    EXPECT_EQ(DibWhyNotIndexed(dib.get()), "");
    EXPECT_TRUE(DibIsAnalysable(twin.get()));

    std::vector<uint8_t> indexes, twinIndexes;
    ASSERT_TRUE(DibReadIndexes(dib.get(), &indexes));
    ASSERT_TRUE(DibReadIndexes(twin.get(), &twinIndexes));
    EXPECT_EQ(indexes, twinIndexes);
    EXPECT_EQ(DibMakePalette(dib.get()).size(), DibMakePalette(twin.get()).size());

    // The ring (outer edge and hole) and the quadrilateral.
    for (auto seed : {std::pair<int, int>{6, 14}, {28, 12}}) {
        SCOPED_TRACE(std::to_string(seed.first) + "," + std::to_string(seed.second));
        const Bytes stream = Measure(dib.get(), seed.first, seed.second);
        ASSERT_FALSE(stream.empty());
        EXPECT_EQ(stream, Measure(twin.get(), seed.first, seed.second));
    }
    // The probe reads each pixel by the file's own layout.
    for (int32_t r = 0; r < 29; r += 7)
        for (int32_t x = 0; x < 37; x += 3)
            EXPECT_EQ(DibPixelIndex(dib.get(), x, r), twinIndexes[size_t(r) * 40 + size_t(x)]);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, InputEncodings,
    ::testing::Values(Encoding{"one_bit", 1, BI_RGB, 40}, Encoding{"four_bit", 4, BI_RGB, 40},
                      Encoding{"four_bit_rle4", 4, BI_RLE4, 40}, Encoding{"eight_bit_rle8", 8, BI_RLE8, 40},
                      Encoding{"eight_bit_top_down", 8, BI_RGB, 40}, Encoding{"eight_bit_2_colours", 8, BI_RGB, 40},
                      Encoding{"eight_bit_16_colours", 8, BI_RGB, 40}, Encoding{"header_108", 4, BI_RGB, 108},
                      Encoding{"header_124", 4, BI_RGB, 124}, Encoding{"core_header", 4, BI_RGB, 12}),
    [](const ::testing::TestParamInfo<Encoding>& info) { return std::string(info.param.file); });
