// zandry-measure --fit auto: the suggested range in the text and JSON reports
// and in --all's columns, which --all without --fit gives by default.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "samplegen/samplegen.h"

namespace {

// A disc and a Koch snowflake side by side, each a particle of its own.
CSampleImage TwoShapes()
{
    // The two 300 x 300 shapes are copied to x 10 to 309 and x 330 to 629, both at y 10 to 309. At
    // least 20 blank columns lie between them, so they cannot join into one particle, and neither
    // reaches the image border.
    CSampleImage img = MakeBlankImage(640, 320);
    const CSampleImage disc = MakeDisc(300, 140), koch = MakeKochSnowflake(4, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            img.at(x + 10, y + 10) = disc.at(x, y);
            img.at(x + 330, y + 10) = koch.at(x, y);
        }
    return img;
}

// Splits at each comma, with no handling of quotes. The list starts with one empty field, so empty
// cells are kept: "a,,b" gives "a", "" and "b", and a trailing comma gives a last empty field. A
// particle without a suggested range relies on this to keep its columns in line.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> f(1);
    for (char c : line) {
        if (c == ',')
            f.emplace_back();
        else if (c != '\n')
            f.back() += c;
    }
    return f;
}

// A line counts only once its newline is found; text after the last newline is dropped.
std::vector<std::string> TextLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0, nl;
    while ((nl = text.find('\n', at)) != std::string::npos) {
        lines.push_back(text.substr(at, nl - at));
        at = nl + 1;
    }
    return lines;
}

// The raw text after "key": inside `object`, up to the next , or }.
std::string Value(const std::string& object, const std::string& key)
{
    // The first match wins, so the caller must pass text that begins at the right object. An
    // absent key gives a marker that matches no cell, so it cannot pass for an empty one.
    const size_t at = object.find("\"" + key + "\":");
    if (at == std::string::npos)
        return "<missing " + key + ">";
    // The 3 skips the two quotes and the colon: for "fd":1.02, found at 0, the value starts at 5.
    const size_t from = at + key.size() + 3;
    return object.substr(from, object.find_first_of(",}", from) - from);
}

class CliAutoFitTest : public CliTest {};

const char* const kBase = "file,particle,seed_x,seed_y,left,top,width,height,pixels,contour_points,perimeter,"
                          "feret,touches_border";
// Paired by index with kJsonAuto: entry k names the same quantity as a column suffix here and as a
// JSON key there.
const char* const kAuto[] = {"fd", "err", "r", "from_px", "to_px"};
const char* const kJsonAuto[] = {"fd", "err", "r", "fromPx", "toPx"};

} // namespace

TEST_F(CliAutoFitTest, AllColumnsAreTheSeedRunsSuggestedRanges)
{
    const std::string image = WriteFile("two.bmp", SampleToBmpFile(TwoShapes()));
    struct Case {
        std::string args;
        std::vector<std::string> methods;
        bool fits, autoFits;
    };
    // The second case names box before hybrid and auto before 0:9, yet expects hybrid first and
    // the fixed range's columns before the suggested ones: column order does not follow the
    // options' order.
    const Case cases[] = {
        {"", {"hybrid", "box", "mass"}, false, true}, // no --fit: the suggested ranges
        {" --methods box,hybrid --fit auto --fit 0:9", {"hybrid", "box"}, true, true},
        {" --methods mass --fit 2:12", {"mass"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Steps up to half the Feret diameter: 2.1 decades, room for the
        // hybrid's window and a decade on the disc.
        const std::string common = " --spacing log --limits 0,0.5,40" + c.args;
        const RunResult all = Run(image + " --all" + common);
        ASSERT_EQ(all.status, 0) << all.err;
        const std::vector<std::string> lines = TextLines(all.out);
        // The header and one row for each of the two shapes.
        ASSERT_EQ(lines.size(), 3u) << all.out;
        std::string header = kBase;
        if (c.fits)
            for (const std::string& m : c.methods)
                for (const char* what : {"fd", "err", "r"})
                    header += "," + m + "_" + what + "_1";
        if (c.autoFits)
            for (const std::string& m : c.methods)
                for (const char* what : kAuto)
                    header += "," + m + "_" + what + "_auto";
        ASSERT_EQ(lines[0], header);
        const std::vector<std::string> names = Fields(lines[0]);
        int suggested = 0;
        for (size_t i = 1; i < lines.size(); ++i) {
            const std::vector<std::string> f = Fields(lines[i]);
            // Guards the loop below, which uses one index for both the names and the fields.
            ASSERT_EQ(f.size(), names.size());
            std::map<std::string, std::string> row;
            for (size_t k = 0; k < f.size(); ++k)
                row[names[k]] = f[k];
            if (!c.autoFits)
                continue;
            // Measures the row's particle again from its own seed, with the same steps and
            // methods. The first case has no --fit in its arguments, so auto is asked for here.
            const RunResult one = Run(image + " --seed " + row["seed_x"] + "," + row["seed_y"] +
                                      " --particle 255 --format json --fit auto" + common);
            ASSERT_EQ(one.status, 0) << one.err;
            for (const std::string& m : c.methods) {
                // The search starts at "suggested" so that an earlier use of the method's name is
                // not taken. If that key is absent, the outer find starts at npos, finds nothing,
                // and the assertion below fails.
                const size_t at = one.out.find("\"" + m + "\":{", one.out.find("\"suggested\":"));
                ASSERT_NE(at, std::string::npos) << m;
                const std::string object = one.out.substr(at);
                for (size_t k = 0; k < 5; ++k) {
                    const std::string want = Value(object, kJsonAuto[k]);
                    // Compared as text, so both reports must print the same digits; a JSON null
                    // stands for an empty cell.
                    EXPECT_EQ(row[m + "_" + kAuto[k] + "_auto"], want == "null" ? "" : want) << m << " " << kAuto[k];
                }
                suggested += Value(object, "fd") != "null";
            }
        }
        if (c.autoFits) {
            EXPECT_GT(suggested, 0); // some ranges were found, so numbers were compared
        }
    }
}

TEST_F(CliAutoFitTest, TextRowsNameTheRangeOrSayThereIsNone)
{
    // A disc 560 pixels across: 2.1 decades of steps up to a quarter of
    // it hold a range; under one decade cannot hold one of two decades.
    const std::string image = WriteFile("disc.bmp", SampleToBmpFile(MakeDisc(600, 280)));
    const RunResult found = Run(image + " --seed 300,300 --spacing log --limits 0,0.25,40 --fit auto");
    ASSERT_EQ(found.status, 0) << found.err;
    // The escaped bytes are the UTF-8 plus-minus sign and en dash. A disc's outline is a smooth
    // curve of dimension 1, so the pattern admits only 1.000 to 1.049.
    const std::regex row("\nsuggested  box counting  FD = 1\\.0[0-4][0-9] \xC2\xB1 0\\.[0-9]{3}  R = -[01]\\.[0-9]{4}  "
                         "steps [0-9]+\xE2\x80\x93[0-9]+ \\([0-9.]+\xE2\x80\x93[0-9.]+ px\\)\n");
    EXPECT_TRUE(std::regex_search(found.out, row)) << found.out;
    // From 0.03 to 0.25 is a factor of 8.3, about 0.92 decades, short of the 2 demanded.
    const RunResult none =
        Run(image + " --seed 300,300 --spacing log --limits 0.03,0.25,40 --fit auto --min-decades 2");
    ASSERT_EQ(none.status, 0) << none.err;
    for (const char* name : {"hybrid", "box counting", "covering set"})
        EXPECT_NE(none.out.find(std::string("\nsuggested  ") + name + "  no scaling range\n"), std::string::npos)
            << none.out;
    // JSON: the local dimensions of every measured method, null at the ends.
    const RunResult json = Run(image + " --seed 300,300 --spacing log --limits 0,0.25,40 --fit auto --format json"
                                       " --methods box");
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"localDimension\":{\"box\":[null,"), std::string::npos) << json.out;
    // Runs from the end of box's local dimensions straight into its suggested range, so the number
    // sought starts right after the match.
    const std::string after = ",null]},\"suggested\":{\"box\":{\"fd\":";
    const size_t fd = json.out.find(after);
    ASSERT_NE(fd, std::string::npos) << json.out;
    // stod stops at the comma after the number; a null here would make it throw and fail the test.
    EXPECT_NEAR(std::stod(json.out.substr(fd + after.size())), 1.0, 0.05) << json.out;
}

TEST_F(CliAutoFitTest, BadOptionsGiveOneLineAndStatusTwo)
{
    // The image is valid and the seed 160,160 is the middle of the disc's square, which leaves the
    // option as the only cause of failure.
    const std::string image = WriteFile("two.bmp", SampleToBmpFile(TwoShapes()));
    // Each message is the whole of stderr, newline included. The numeric cases cover values below
    // the lower bound and a number with trailing text.
    const std::pair<const char*, const char*> cases[] = {
        {" --spacing cubic", "zandry-measure: --spacing takes even or log\n"},
        {" --grid-shifts 0", "zandry-measure: --grid-shifts takes a count of grid origins from 1 to 256\n"},
        {" --min-decades 0.05", "zandry-measure: --min-decades takes a number of decades from 0.1 to 6\n"},
        {" --min-decades 1x", "zandry-measure: --min-decades takes a number of decades from 0.1 to 6\n"},
    };
    for (const auto& [args, err] : cases) {
        const RunResult r = Run(image + " --seed 160,160" + args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.err, err) << args;
        EXPECT_EQ(r.out, "") << args;
    }
}
