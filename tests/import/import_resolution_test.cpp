// The resolution a PNG (pHYs) or TIFF states comes through Qt's readers, and
// through zandry-measure's import module, as the image's scale.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

#include "core/image/dib.h"
#include "core/image/file_scale.h"
#include "import/image_import.h"

namespace {

// Two light squares on a dark ground, saved with `dpm` dots per metre (none
// set: Qt's default for a new image).
std::string SaveSquares(const QTemporaryDir& dir, const char* name, int dpm)
{
    QImage image(40, 30, QImage::Format_Grayscale8);
    image.fill(0);
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            image.setPixel(x, y, qRgb(255, 255, 255));
    for (int y = 10; y < 25; ++y)
        for (int x = 22; x < 35; ++x)
            image.setPixel(x, y, qRgb(255, 255, 255));
    if (dpm > 0) {
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
    }
    const QString path = dir.filePath(QString::fromLatin1(name));
    EXPECT_TRUE(image.save(path)) << name;
    return path.toStdString();
}

std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

} // namespace

TEST(ImportResolution, PngAndTiffStateTheirResolution)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"stated.png", "stated.tif"}) {
        SCOPED_TRACE(name);
        CGreyImage grey;
        std::string why;
        ASSERT_TRUE(ImportGreyImage(SaveSquares(dir, name, 1500000), &grey, &why)) << why;
        EXPECT_EQ(grey.dotsPerMetreX, 1500000);
        EXPECT_EQ(grey.dotsPerMetreY, 1500000);
        EXPECT_DOUBLE_EQ(ScaleFromDotsPerMetre(grey.dotsPerMetreX, grey.dotsPerMetreY).pxPerUnit, 1.5);
    }
    // A file written with Qt's default states what it states whatever the
    // screen: no scale. 72 dpi is a writer's default: no scale either.
    for (int dpm : {0, kDefaultDotsPerMetre72, kDefaultDotsPerMetre96}) {
        SCOPED_TRACE(dpm);
        CGreyImage grey;
        std::string why;
        ASSERT_TRUE(ImportGreyImage(SaveSquares(dir, "default.png", dpm), &grey, &why)) << why;
        EXPECT_FALSE(ScaleFromDotsPerMetre(grey.dotsPerMetreX, grey.dotsPerMetreY).Known());
    }
}

// The module that zandry-measure loads hands the resolution over: the
// table gets its unit columns from a TIFF's resolution.
TEST(ImportResolution, ThroughTheModuleTheTableHasUnitColumns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string tif = SaveSquares(dir, "stated.tif", 4000000);
    const std::string csv = Output("'" + std::string(ZANDRY_MEASURE_PATH) + "' '" + tif + "' --all --methods none 2>&1");
    const std::string header = csv.substr(0, csv.find('\n'));
    EXPECT_NE(header.find(",touches_border,perimeter_um,feret_um,area_um2"), std::string::npos) << csv;
    // Two rows, each with its pixel count over 4 x 4.
    size_t rows = 0;
    for (size_t at = csv.find('\n'); at != std::string::npos && at + 1 < csv.size(); at = csv.find('\n', at + 1)) {
        const std::string line = csv.substr(at + 1, csv.find('\n', at + 1) - at - 1);
        std::vector<std::string> f;
        size_t s = 0;
        for (size_t c; (c = line.find(',', s)) != std::string::npos; s = c + 1)
            f.push_back(line.substr(s, c - s));
        f.push_back(line.substr(s));
        ASSERT_GE(f.size(), 16u) << line;
        EXPECT_EQ(std::stod(f[15]), std::stod(f[8]) / 16.0) << line;
        ++rows;
    }
    EXPECT_EQ(rows, 2u);
}

// The resolution a picture states goes on to the two-valued bitmap that
// --save-binary writes; a picture that states none gives a bitmap that
// states none.
TEST(ImportResolution, TheSavedTwoValuedImageKeepsThePicturesResolution)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int dpm : {1500000, 0}) {
        SCOPED_TRACE(dpm);
        const std::string png = SaveSquares(dir, "squares.png", dpm);
        const std::string bmp = dir.filePath(QStringLiteral("binary.bmp")).toStdString();
        std::remove(bmp.c_str());
        Output("'" + std::string(ZANDRY_MEASURE_PATH) + "' '" + png + "' --seed 7,7 --methods none --save-binary '" +
               bmp + "'");
        std::ifstream in(bmp, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GE(bytes.size(), 54u);
        const auto* header = reinterpret_cast<const uint8_t*>(bytes.data()) + 14;
        EXPECT_EQ(DibReadS32(header + 24), dpm);
        EXPECT_EQ(DibReadS32(header + 28), dpm);
    }
}
