// Images without colour indexes become a two-valued particle image: every
// format of the same shapes gives, with the same level, the same image and
// measurement as the raw levels thresholded by hand; Otsu's level is the one
// scikit-image's threshold_otsu gives.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/image/dib.h"
#include "core/image/dib_indexes.h"
#include "core/image/grey_threshold.h"
#include "core/measure_stream.h"
#include "import/image_import.h"
#include "samplegen/samplegen.h"

namespace {

std::string Fixture(const std::string& name)
{
    return std::string(ZANDRY_SOURCE_DIR) + "/tests/fixtures/inputs/" + name;
}

// The raw levels of the shapes (a binary PGM), thresholded here by hand.
CSampleImage ShapesByHand(uint32_t level, bool dark)
{
    std::ifstream in(Fixture("shapes.pgm"), std::ios::binary);
    std::string magic;
    int w, h, max;
    in >> magic >> w >> h >> max;
    // Consumes the single whitespace byte that ends the PGM header; without this every pixel would
    // shift by one.
    in.get();
    CSampleImage image = MakeBlankImage(w, h, 0);
    // The bytes are read in file order, so rows must be the outer loop. The comparison is strict:
    // at level 90 a 90 becomes 0 and a 91 becomes 255, and `dark` swaps the two.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.at(x, y) = ((uint32_t(uint8_t(in.get())) > level) != dark) ? 255 : 0;
    return image;
}

std::vector<uint8_t> Indexes(HGLOBAL hDib)
{
    std::vector<uint8_t> plane;
    EXPECT_TRUE(DibReadIndexes(hDib, &plane));
    return plane;
}

// Converts a row counted from the top into the bottom-up row that the measurement takes: with
// height 100, row 14 becomes 85. The value 255 is the particle value that both kinds of image use
// here.
std::vector<uint8_t> Measure(HGLOBAL hDib, int32_t x, int32_t yFromTop, int32_t height)
{
    return MeasureStream(hDib, x, height - 1 - yFromTop, 255);
}

} // namespace

TEST(ThresholdImport, EveryFormatOfTheSameShapesGivesTheSameParticleImage)
{
    struct Case {
        const char* file;
        uint32_t maxValue;
    };
    const Case cases[] = {
        {"shapes_grey8.png", 255}, {"shapes_rgb.png", 255}, {"shapes_grey16.tif", 65535}, {"shapes_rgb24.bmp", 255}};
    struct Level {
        uint32_t level;
        bool dark;
        int32_t seedX, seedY; // on a particle pixel of that threshold
    };
    // The dark case turns the ground into the particle, which is why its seed can be the corner
    // pixel.
    const Level levels[] = {{90, false, 6, 14}, {159, false, 28, 12}, {90, true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CGreyImage grey;
        std::string why;
        ASSERT_TRUE(ImportGreyImage(Fixture(c.file), &grey, &why)) << why;
        ASSERT_EQ(grey.maxValue, c.maxValue);
        // An 8-bit level v corresponds to 257 * v in 16 bits, as 255 * 257 = 65535. Level 90 is
        // therefore tested as 23130 on the 16-bit file, and the hand-made image can keep using the
        // unscaled level.
        const uint32_t scale = c.maxValue == 65535 ? 257 : 1;
        // Otsu's level lands on the same grey, on the image's own scale.
        EXPECT_EQ(OtsuLevel(GreyHistogram(grey)), 90 * scale);
        for (const Level& l : levels) {
            SCOPED_TRACE(std::to_string(l.level) + (l.dark ? " dark" : ""));
            CGlobalHandle binary(DibFromThreshold(grey, l.level * scale, l.dark));
            ASSERT_TRUE(binary);
            CGlobalHandle byHand(SampleToDib(ShapesByHand(l.level, l.dark)));
            EXPECT_EQ(Indexes(binary.get()), Indexes(byHand.get()));
            EXPECT_EQ(DibMakePalette(binary.get()).size(), 256u);
            const std::vector<uint8_t> stream = Measure(binary.get(), l.seedX, l.seedY, grey.height);
            // Two failed measurements would both be empty and compare equal, so emptiness is ruled
            // out first.
            ASSERT_FALSE(stream.empty());
            EXPECT_EQ(stream, Measure(byHand.get(), l.seedX, l.seedY, grey.height));
        }
    }
}

TEST(ThresholdImport, OtsuLevelIsScikitImagesThresholdOtsu)
{
    // skimage.filters.threshold_otsu (scikit-image 0.19.3) on the same pixels.
    const std::pair<const char*, uint32_t> cases[] = {
        {"shapes_grey8.png", 90}, {"noisy_particles.png", 120}, {"noisy_particles_2.png", 118}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        CGreyImage grey;
        std::string why;
        ASSERT_TRUE(ImportGreyImage(Fixture(c.first), &grey, &why)) << why;
        EXPECT_EQ(OtsuLevel(GreyHistogram(grey)), c.second);
    }
}

// Pixels above the level form the upper class, so with values 77 and 200 a level of 77 separates
// them, however uneven the counts of 5 and 1 are. A histogram without any pixels must still give a
// defined answer, 0.
TEST(ThresholdImport, OtsuOfOneValueIsThatValueAndTwoValuesSplitAtTheLower)
{
    std::vector<uint64_t> h(256, 0);
    h[77] = 5;
    EXPECT_EQ(OtsuLevel(h), 77u);
    h[200] = 1;
    EXPECT_EQ(OtsuLevel(h), 77u);
    EXPECT_EQ(OtsuLevel(std::vector<uint64_t>(256, 0)), 0u);
}

// The expected values follow from the usual luma weights 0.299, 0.587 and 0.114: 255 * 0.587 =
// 149.685 rounds to 150, and 65535 * 0.299 = 19594.965 rounds to 19595. The loop requires weights
// that add up exactly, so that a grey pixel keeps its value over the whole 16-bit range.
TEST(ThresholdImport, GreyOfAColourPixelIsItsRoundedLuma)
{
    EXPECT_EQ(GreyOfRgb(255, 0, 0), 76u);
    EXPECT_EQ(GreyOfRgb(0, 255, 0), 150u);
    EXPECT_EQ(GreyOfRgb(0, 0, 255), 29u);
    EXPECT_EQ(GreyOfRgb(65535, 0, 0), 19595u);
    for (uint32_t v = 0; v <= 65535; ++v)
        ASSERT_EQ(GreyOfRgb(v, v, v), v);
}

TEST(ThresholdImport, HostileImagesAreRefusedWithAReason)
{
    for (const char* file : {"hostile_huge.png", "hostile_huge.tif", "hostile_truncated.tif", "four_bit_rle4.twin.bmp.missing"}) {
        SCOPED_TRACE(file);
        CGreyImage grey;
        std::string why;
        EXPECT_FALSE(ImportGreyImage(Fixture(file), &grey, &why));
        EXPECT_FALSE(why.empty());
    }
    CGreyImage grey;
    std::string why;
    // The result was already checked in the loop; this second call is for the message, which must
    // name the declared dimensions.
    ImportGreyImage(Fixture("hostile_huge.png"), &grey, &why);
    EXPECT_NE(why.find("100000 x 100000"), std::string::npos) << why;
}

// The 24-bit bitmap must be turned down although it is a BMP too, so the file type alone cannot
// decide. One-bit, core-header and RLE8 bitmaps all count as indexed.
TEST(ThresholdImport, IndexedBitmapsAreToldFromOtherImages)
{
    EXPECT_TRUE(IsIndexedBitmapFile(Fixture("one_bit.bmp")));
    EXPECT_TRUE(IsIndexedBitmapFile(Fixture("core_header.bmp")));
    EXPECT_TRUE(IsIndexedBitmapFile(Fixture("eight_bit_rle8.bmp")));
    EXPECT_FALSE(IsIndexedBitmapFile(Fixture("shapes_rgb24.bmp")));
    EXPECT_FALSE(IsIndexedBitmapFile(Fixture("shapes_grey8.png")));
}
