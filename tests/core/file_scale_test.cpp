// The scale an image file states, and the scale a user types.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "bmp_fixtures.h"
#include "cli_fixture.h"
#include "core/image/file_scale.h"
#include "core/image/measurable_image.h"
#include "core/image/scale_text.h"
#include "samplegen/samplegen.h"

namespace {

// A bitmap file's biXPelsPerMeter and biYPelsPerMeter set to x and y.
std::vector<uint8_t> WithPelsPerMetre(std::vector<uint8_t> file, int32_t x, int32_t y)
{
    DibWriteU32(&file[14 + 24], uint32_t(x));
    DibWriteU32(&file[14 + 28], uint32_t(y));
    return file;
}

class CNoImports : public CImageLoadHooks {
public:
    bool ImportFile(const std::string&, CGreyImage*, std::string*, const CPixelBudget&) override { return false; }
    bool ImportBytes(const std::vector<uint8_t>&, CGreyImage*, std::string*, const CPixelBudget&) override
    {
        return false;
    }
    bool ChooseThreshold(const CGreyImage&, CThresholdChoice*, std::string*) override { return false; }
};

class FileScaleTest : public CliTest {};

} // namespace

TEST(FileScale, EqualPixelsPerMetreGivePixelsPerMicrometre)
{
    for (int32_t dpm : {1, 2000000, 1234567, 2836, 3779}) {
        SCOPED_TRACE(dpm);
        std::string why = "stale";
        const CImageScale s = ScaleFromDotsPerMetre(dpm, dpm, &why);
        ASSERT_TRUE(s.Known());
        EXPECT_EQ(s.unit, "um");
        EXPECT_DOUBLE_EQ(s.pxPerUnit * 1e6, double(dpm));
        EXPECT_EQ(why, "");
    }
}

TEST(FileScale, NoneUnequalOrDefaultResolutionsAreUnknownWithTheReason)
{
    struct Case {
        int32_t x, y;
        const char* says; // in the reason
    };
    const Case cases[] = {
        {0, 0, "no resolution"},          {-5, -5, "no resolution"},
        {2000000, 1000000, "not the same"}, {0, 2000000, "not the same"},
        {2835, 2835, "72 dpi"},           {3780, 3780, "96 dpi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " x " + std::to_string(c.y));
        std::string why;
        EXPECT_FALSE(ScaleFromDotsPerMetre(c.x, c.y, &why).Known());
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
}

// Every way a bitmap is read reports the scale of its header: read whole,
// with its rows left to the caller (8-bit), and decoded (RLE8).
TEST_F(FileScaleTest, ABitmapReportsTheScaleOfItsHeader)
{
    const CSampleImage sample = MakeDisc(64, 20);
    const std::vector<uint8_t> plain = SampleToBmpFile(sample);
    const std::string stated = WriteFile("stated.bmp", WithPelsPerMetre(plain, 2500000, 2500000));
    const std::string deflt = WriteFile("default.bmp", WithPelsPerMetre(plain, 3780, 3780));
    std::vector<uint8_t> rle = MakeBitmapFile(40, 4, 2, 8, BI_RLE8, 0, 1024, 4);
    const uint8_t rows[] = {0, 0, 0, 1}; // end of line, end of bitmap: every index 0
    std::copy(std::begin(rows), std::end(rows), rle.end() - 4);
    const std::string rleStated = WriteFile("rle.bmp", WithPelsPerMetre(rle, 4000000, 4000000));

    CNoImports hooks;
    for (bool leaveRows : {false, true}) {
        SCOPED_TRACE(leaveRows ? "rows left" : "read whole");
        CMeasurableImage image = OpenMeasurableImage(stated, CPixelBudget(), hooks, leaveRows);
        ASSERT_EQ(image.fault, ImageLoadFault::none) << image.why;
        ASSERT_TRUE(image.scale.Known());
        EXPECT_DOUBLE_EQ(image.scale.pxPerUnit, 2.5);
        EXPECT_EQ(image.scale.unit, "um");

        image = OpenMeasurableImage(deflt, CPixelBudget(), hooks, leaveRows);
        ASSERT_EQ(image.fault, ImageLoadFault::none) << image.why;
        EXPECT_FALSE(image.scale.Known());
        EXPECT_NE(image.scaleNote.find("96 dpi"), std::string::npos) << image.scaleNote;

        image = OpenMeasurableImage(rleStated, CPixelBudget(), hooks, leaveRows);
        ASSERT_EQ(image.fault, ImageLoadFault::none) << image.why;
        EXPECT_DOUBLE_EQ(image.scale.pxPerUnit, 4.0);
    }
    // A core header has no field for it.
    const std::string core = WriteFile("core.bmp", MakeBitmapFile(12, 4, 2, 8, BI_RGB, 0, 768, 8));
    const CMeasurableImage image = OpenMeasurableImage(core, CPixelBudget(), hooks);
    ASSERT_EQ(image.fault, ImageLoadFault::none) << image.why;
    EXPECT_FALSE(image.scale.Known());
}

TEST(ScaleText, PixelsPerUnitMustBeAFiniteNumberAboveZero)
{
    double v = 0;
    EXPECT_TRUE(ReadPixelsPerUnit("2.5", &v));
    EXPECT_EQ(v, 2.5);
    EXPECT_TRUE(ReadPixelsPerUnit("1e-3", &v));
    EXPECT_EQ(v, 1e-3);
    // Beyond these a particle's area in the unit is no longer a number a
    // double holds (inf or 0) for the largest or smallest particles.
    EXPECT_TRUE(ReadPixelsPerUnit("1e-9", &v));
    EXPECT_EQ(v, 1e-9);
    EXPECT_TRUE(ReadPixelsPerUnit("1e9", &v));
    EXPECT_EQ(v, 1e9);
    for (const char* bad : {"", "0", "-1", "0.0", "nan", "inf", "1e999", "2x", " 2", "2 ", "0x", "1e-400", "9e-10",
                            "1.1e9", "1e-200", "1e200"}) {
        SCOPED_TRACE(bad);
        v = -7;
        EXPECT_FALSE(ReadPixelsPerUnit(bad, &v));
        EXPECT_EQ(v, -7);
    }
}

// The desktop runs in the user's locale, where the C library may read a
// comma as the decimal mark: the scale is read the same whatever it is.
TEST(ScaleText, PixelsPerUnitReadTheSameInAnyLocale)
{
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const char* comma = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) {
            comma = name;
            break;
        }
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    double v = 0;
    const bool read = ReadPixelsPerUnit("2.5", &v);
    const bool commaRead = ReadPixelsPerUnit("2,5", &v);
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_TRUE(read) << comma;
    EXPECT_EQ(v, 2.5);
    EXPECT_FALSE(commaRead) << comma;
}

TEST(ScaleText, UnitNamesAreShortAndOfSafeCharacters)
{
    for (const char* good : {"um", "µm", "μm", "Å", "mm_2", "px10", "abcdefghijklmnop"})
        EXPECT_EQ(UnitNameWhyNot(good), "") << good;
    for (const char* bad : {"", "abcdefghijklmnopq", "u m", "m/s", "u,m", "\"m\"", "mm\n", "\xC2", "\xC2\xB6"})
        EXPECT_NE(UnitNameWhyNot(bad), "") << bad;
}
