// Lengths in a unit beside pixels: --scale/--unit and the scale a file
// states, in the reports and in the table of --all.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "core/image/dib.h"
#include "particle_fixture.h"
#include "samplegen/samplegen.h"

namespace {

using Row = std::map<std::string, std::string>;

// Takes the file by value and hands back the altered copy, so one sample can serve for several
// files that differ in nothing but their stated resolution.
std::vector<uint8_t> WithPelsPerMetre(std::vector<uint8_t> file, int32_t x, int32_t y)
{
    // The two fields lie 24 and 28 bytes into the info header, which follows the 14-byte file
    // header. They are written little-endian over what the sample holds, so the file must reach at
    // least 46 bytes.
    DibWriteU32(&file[14 + 24], uint32_t(x));
    DibWriteU32(&file[14 + 28], uint32_t(y));
    return file;
}

// An empty line gives no fields at all, while a lone comma gives two empty ones.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> f;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ','))
        f.push_back(field);
    // getline yields nothing after a closing comma, so the last empty field is added by hand:
    // "a,b," gives "a", "b" and "". Without it a row whose last column is empty would come out one
    // field short and fail the count in Rows.
    if (!line.empty() && line.back() == ',')
        f.emplace_back();
    return f;
}

// The CSV's header and its rows by column name (the fields here hold no
// commas or quotes).
std::vector<std::string> Header(const std::string& csv) { return Fields(csv.substr(0, csv.find('\n'))); }
std::vector<Row> Rows(const std::string& csv)
{
    std::vector<Row> rows;
    const std::vector<std::string> names = Header(csv);
    std::stringstream in(csv);
    std::string line;
    // The header line is read and dropped here, since its names were already taken above.
    std::getline(in, line);
    while (std::getline(in, line)) {
        const std::vector<std::string> f = Fields(line);
        // EXPECT rather than ASSERT, as the function returns a value. The loop below stops at the
        // shorter of the two lists, so a short row lacks its last columns and a later at() on one
        // of them throws.
        EXPECT_EQ(f.size(), names.size()) << line;
        Row r;
        for (size_t i = 0; i < names.size() && i < f.size(); ++i)
            r[names[i]] = f[i];
        rows.push_back(r);
    }
    return rows;
}

// The number after `"key":` in a JSON text.
double JsonNumber(const std::string& json, const std::string& key)
{
    // With both quotes and the colon in the search, "perimeter" does not match "lPerimeter" or
    // "perimeter_µm". The first match counts, and the value starts key.size() + 3 bytes on, past
    // the two quotes and the colon: 8 bytes for "feret".
    const size_t at = json.find("\"" + key + "\":");
    EXPECT_NE(at, std::string::npos) << key;
    return at == std::string::npos ? -1 : std::stod(json.substr(at + key.size() + 3));
}

class CliUnitsTest : public CliTest {};

} // namespace

// With --scale, the unit columns follow touches_border and hold the pixel
// columns divided by the scale (the area by its square), in CSV and JSON.
TEST_F(CliUnitsTest, AllTableGivesTheLengthsInTheGivenUnit)
{
    const std::string image = WriteFile("known.bmp", SampleToBmpFile(KnownParticles()));
    // The header of a run without a scale is what the scaled header must equal once its unit
    // columns are taken out.
    const std::vector<std::string> plain = Header(Run(image + " --all --fit 0:5").out);
    // 2.5 is exact in binary and 0.37 is not, so the second shows whether the printed figures
    // carry enough digits to be read back as the very same double.
    for (const char* scaleText : {"2.5", "0.37"}) {
        SCOPED_TRACE(scaleText);
        const double scale = std::stod(scaleText);
        const RunResult r = Run(image + " --all --fit 0:5 --scale " + scaleText + " --unit µm");
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> names = Header(r.out);
        ASSERT_EQ(names.size(), plain.size() + 3);
        size_t border = 0;
        while (names[border] != "touches_border")
            ++border;
        EXPECT_EQ(names[border + 1], "perimeter_µm");
        EXPECT_EQ(names[border + 2], "feret_µm");
        EXPECT_EQ(names[border + 3], "area_µm2");
        // The erased range is half open: with the border at index 5 it covers 6, 7 and 8, the
        // three unit columns just checked.
        names.erase(names.begin() + long(border) + 1, names.begin() + long(border) + 4);
        EXPECT_EQ(names, plain); // the other columns as before, in their order

        const std::vector<Row> rows = Rows(r.out);
        ASSERT_FALSE(rows.empty());
        for (const Row& row : rows) {
            // The comparisons are exact, with no tolerance, so the division here must be done as
            // the tool does it. At 2.5 pixels per unit an area of 100 pixels is 100 / 6.25 = 16.
            EXPECT_EQ(std::stod(row.at("perimeter_µm")), std::stod(row.at("perimeter")) / scale);
            EXPECT_EQ(std::stod(row.at("feret_µm")), std::stod(row.at("feret")) / scale);
            EXPECT_EQ(std::stod(row.at("area_µm2")), std::stod(row.at("pixels")) / (scale * scale));
        }

        const RunResult json = Run(image + " --all --fit 0:5 --format json --scale " + std::string(scaleText) +
                                   " --unit µm");
        ASSERT_EQ(json.status, 0) << json.err;
        // Cut from the first opening brace to the first closing one, so that both figures of a
        // comparison belong to the same particle.
        const std::string first = json.out.substr(json.out.find('{'), json.out.find('}') - json.out.find('{'));
        EXPECT_EQ(JsonNumber(first, "perimeter_µm"), JsonNumber(first, "perimeter") / scale);
        EXPECT_EQ(JsonNumber(first, "area_µm2"), JsonNumber(first, "pixels") / (scale * scale));
    }
}

// Without --scale the first image measured decides: its file's scale gives
// the columns, and a later image whose file states none leaves them empty
// (and says so); a first image without one gives the table of before.
TEST_F(CliUnitsTest, AllTableTakesTheScaleTheFilesState)
{
    const std::vector<uint8_t> bmp = SampleToBmpFile(KnownParticles());
    // 4000000 pixels per metre are 4 per micrometre, hence the division by 4 below. The other
    // file's 3780 per metre times 0.0254 is 96 dpi, which counts as stating no scale.
    const std::string stated = WriteFile("stated.bmp", WithPelsPerMetre(bmp, 4000000, 4000000));
    const std::string none = WriteFile("none.bmp", WithPelsPerMetre(bmp, 3780, 3780));

    const RunResult both = Run(stated + " " + none + " --all -j 2");
    ASSERT_EQ(both.status, 0) << both.err;
    const std::vector<Row> rows = Rows(both.out);
    // Both files hold the same pixels, so they must give equally many rows.
    ASSERT_EQ(rows.size() % 2, 0u);
    size_t ofStated = 0;
    for (const Row& row : rows) {
        if (row.at("file") == stated) {
            ++ofStated;
            EXPECT_EQ(std::stod(row.at("perimeter_um")), std::stod(row.at("perimeter")) / 4.0);
        } else {
            // The three fields are joined so that one comparison shows them all empty.
            EXPECT_EQ(row.at("perimeter_um") + row.at("feret_um") + row.at("area_um2"), "");
        }
    }
    EXPECT_EQ(ofStated, rows.size() / 2);
    EXPECT_NE(both.err.find(none + ": the file states 96 dpi"), std::string::npos) << both.err;

    const RunResult noneFirst = Run(none + " " + stated + " --all -j 2");
    ASSERT_EQ(noneFirst.status, 0) << noneFirst.err;
    // Measuring the file without a scale twice gives the reference: the same pixels and so the
    // same row count, with no scale anywhere in the run.
    const RunResult plain = Run(none + " " + none + " --all -j 2");
    EXPECT_EQ(Header(noneFirst.out), Header(plain.out));
    EXPECT_EQ(Rows(noneFirst.out).size(), Rows(plain.out).size());
}

// A file's scale in the one-particle reports; --scale overrides it; a file
// that states 72 or 96 dpi reports as one that states nothing.
TEST_F(CliUnitsTest, ReportsGiveLengthsInTheFileOrGivenUnit)
{
    const std::vector<uint8_t> bmp = SampleToBmpFile(MakeDisc(128, 50));
    // 2000000 pixels per metre are 2 per micrometre: lengths are halved and the area is divided by
    // 4.
    const std::string stated = WriteFile("stated.bmp", WithPelsPerMetre(bmp, 2000000, 2000000));
    const std::string seed = " --seed 64,64 --methods none";

    RunResult r = Run(stated + seed + " --format json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"scale\":{\"pxPerUnit\":2,\"unit\":\"um\",\"source\":\"file\"}"), std::string::npos);
    EXPECT_EQ(JsonNumber(r.out, "perimeter"), JsonNumber(r.out, "lPerimeter") / 2.0);
    EXPECT_EQ(JsonNumber(r.out, "feret"), JsonNumber(r.out, "nFeret") / 2.0);
    EXPECT_EQ(JsonNumber(r.out, "area"), JsonNumber(r.out, "lParticlePts") / 4.0);

    // Half a pixel per millimetre doubles the pixel figures. Had the file's own 2 been used, the
    // perimeter would come out four times too small.
    r = Run(stated + seed + " --format json --scale 0.5 --unit mm");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"scale\":{\"pxPerUnit\":0.5,\"unit\":\"mm\",\"source\":\"given\"}"), std::string::npos);
    EXPECT_EQ(JsonNumber(r.out, "perimeter"), JsonNumber(r.out, "lPerimeter") / 0.5);

    r = Run(stated + seed);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("scale        2 pixels per um (stated by the file)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" pixels  ("), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" um2)\n"), std::string::npos) << r.out;

    const std::string zero = WriteFile("zero.bmp", WithPelsPerMetre(bmp, 0, 0));
    // Times 0.0254 these are 72 and 96 dpi. Their reports are held against that of the file with
    // zeros in both fields, which states nothing.
    for (int32_t dpm : {2835, 3780}) {
        const std::string deflt = WriteFile("default.bmp", WithPelsPerMetre(bmp, dpm, dpm));
        for (const char* format : {"text", "json"}) {
            SCOPED_TRACE(std::to_string(dpm) + " " + format);
            const RunResult a = Run(deflt + seed + " --format " + format);
            const RunResult b = Run(zero + seed + " --format " + format);
            ASSERT_EQ(a.status, 0) << a.err;
            std::string expected = b.out;
            // The report may name its input, so the path is swapped before the texts are compared.
            // Each search starts over from the beginning, and the loop ends because the new path
            // does not contain the old one.
            for (size_t at; (at = expected.find(zero)) != std::string::npos;)
                expected.replace(at, zero.size(), deflt);
            EXPECT_EQ(a.out, expected);
            EXPECT_EQ(a.out.find("scale"), std::string::npos);
        }
    }
}

// At either end of the scales taken, the text report's lengths and area
// keep four significant digits, and the table's read back as the pixel
// figures over the scale.
TEST_F(CliUnitsTest, LengthsAtTheEndsOfTheScaleKeepTheirDigits)
{
    const std::string image = WriteFile("disc.bmp", SampleToBmpFile(MakeDisc(64, 20)));
    // Accepts either a fraction below one with exactly four digits after its leading zeros, such
    // as (0.0000001256 um), or a whole number of two digits or more. An exponent such as 1.256e-07
    // matches neither.
    const std::regex digits(R"(\(0\.0*[1-9][0-9]{3} um2?\)|\([1-9][0-9]+ um2?\))");
    for (const char* scaleText : {"1e9", "1e-9"}) {
        SCOPED_TRACE(scaleText);
        const double scale = std::stod(scaleText);
        const std::string args = std::string(" --methods none --scale ") + scaleText + " --unit um";
        const RunResult text = Run(image + " --seed 32,32" + args);
        ASSERT_EQ(text.status, 0) << text.err;
        // The leading line break ties each label to the start of a line, and the group catches the
        // bracketed figure for the stricter match below.
        for (const char* line : {"\nperimeter +[0-9]+ pixels  (.*)\n", "\nFeret +[0-9]+ pixels  (.*)\n",
                                 "\narea +[0-9]+ pixels  (.*)\n"}) {
            std::smatch m;
            ASSERT_TRUE(std::regex_search(text.out, m, std::regex(line))) << line << text.out;
            EXPECT_TRUE(std::regex_match(m[1].str(), digits)) << m[1];
        }
        const RunResult all = Run(image + " --all" + args);
        ASSERT_EQ(all.status, 0) << all.err;
        const std::vector<Row> rows = Rows(all.out);
        // The image holds a single disc, so the table has one row and rows[0] is that disc.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(std::stod(rows[0].at("perimeter_um")), std::stod(rows[0].at("perimeter")) / scale);
        EXPECT_EQ(std::stod(rows[0].at("area_um2")), std::stod(rows[0].at("pixels")) / (scale * scale));
    }
}

TEST_F(CliUnitsTest, BadScalesAndUnitsAreRefusedWithTheOptionNamed)
{
    const std::string image = WriteFile("disc.bmp", SampleToBmpFile(MakeDisc(64, 20)));
    // The options to try, and a piece of the message that must answer them.
    struct Case {
        const char* args;
        const char* says;
    };
    // In turn: values that are no positive finite number, numbers outside the range, units that
    // are empty, hold a space or slash or run to 17 bytes, and one option without the other. 1e200
    // and 1e-200 are valid doubles, but their squares, needed for areas, overflow to infinity and
    // underflow to 0.
    const Case cases[] = {
        {"--scale 0 --unit um", "--scale takes"},       {"--scale -2 --unit um", "--scale takes"},
        {"--scale nan --unit um", "--scale takes"},     {"--scale inf --unit um", "--scale takes"},
        {"--scale 2x --unit um", "--scale takes"},      {"--scale '' --unit um", "--scale takes"},
        {"--scale 1e-200 --unit um", "from 1e-9 to 1e9"}, {"--scale 1e200 --unit um", "from 1e-9 to 1e9"},
        {"--scale 2 --unit ''", "--unit: "},            {"--scale 2 --unit 'u m'", "--unit: "},
        {"--scale 2 --unit m/s", "--unit: "},           {"--scale 2 --unit abcdefghijklmnopq", "16 bytes"},
        {"--scale 2", "go together"},                   {"--unit um", "go together"},
    };
    for (const Case& c : cases)
        for (const char* mode : {" --seed 32,32", " --all"}) {
            // Both the one-particle report and the table must refuse: exit status 2, nothing on
            // standard output and a single line of error.
            SCOPED_TRACE(std::string(c.args) + mode);
            const RunResult r = Run(image + mode + " " + c.args);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(Lines(r.err), 1);
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        }
}

// The two-valued image --save-binary writes states the run's scale when it
// is in micrometres, as pixels per metre; read back, the bitmap gives the
// same scale. Any other unit, or none, leaves the header's 0.
TEST_F(CliUnitsTest, TheSavedTwoValuedImageStatesAScaleInMicrometres)
{
    const std::string seed = " --seed 6,14 --methods none --save-binary " + Path("binary.bmp");
    struct Case {
        const char* scale;
        // The scale times 1000000, rounded to the nearest whole number, or 0 where none is to be
        // stated.
        int32_t dotsPerMetre;
    };
    // 0.0000014 gives 1.4 and so 1, while 0.1234567 gives 123456.7 and so 123457, which tells
    // rounding from cutting off. The unit is spelt with u, with the micro sign and with the Greek
    // mu. 3000 would need 3000000000, above the 2147483647 a signed 32-bit field holds.
    const Case cases[] = {
        {"", 0},
        {" --scale 2.5 --unit um", 2500000},
        {" --scale 0.0000014 --unit µm", 1},
        {" --scale 0.1234567 --unit μm", 123457},
        {" --scale 2.5 --unit mm", 0},
        {" --scale 3000 --unit um", 0}, // beyond a header's range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        // Removed first, so that a run which saves nothing cannot pass on the file of the case
        // before it.
        std::remove(Path("binary.bmp").c_str());
        const RunResult r = Run(Input("shapes_rgb.png") + seed + c.scale);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string bmp = Slurp(Path("binary.bmp"));
        // Must stop the test when it fails, as the reads below go up to byte 46 of the file.
        ASSERT_GE(bmp.size(), 14u + 40u);
        const auto* header = reinterpret_cast<const uint8_t*>(bmp.data()) + 14;
        EXPECT_EQ(DibReadS32(header + 24), c.dotsPerMetre);
        EXPECT_EQ(DibReadS32(header + 28), c.dotsPerMetre);
    }
    // Reads the file the last case left, whose header holds 0. A case added after it that does
    // state a scale would break this check.
    const RunResult again = Run(Path("binary.bmp") + " --seed 6,14 --methods none");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out.find("scale"), std::string::npos) << again.out;
    // Saves the image again, now with 2500000 per metre, which reads back as 2.5 per micrometre.
    Run(Input("shapes_rgb.png") + seed + " --scale 2.5 --unit um");
    const RunResult stated = Run(Path("binary.bmp") + " --seed 6,14 --methods none");
    ASSERT_EQ(stated.status, 0) << stated.err;
    EXPECT_NE(stated.out.find("scale        2.5 pixels per um (stated by the file)\n"), std::string::npos)
        << stated.out;
}
