// The measurement table (the desktop's text copy and CSV export, the
// command line's --format csv) reads back as the record it was written
// from, and the line under a printed page says what the page shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "core/graph/graph_stream.h"
#include "core/graph/method_table.h"
#include "core/numerics/line_fit.h"
#include "core/numerics/scaling_range.h"
#include "core/platform/file.h"
#include "core/render/format_fixed.h"
#include "core/render/measurement_table.h"
#include "core/render/sheet_footer.h"
#include "core/render/times_metrics.h"
#include "render_fixtures.h"

namespace {

using Row = std::vector<std::string>;
using Block = std::vector<Row>;

// Cells of a CSV or tab-separated line; CSV fields may be quoted.
Row SplitRow(const std::string& line, char sep)
{
    // The row starts with one open cell, so an empty line gives one empty cell and a closing
    // separator gives a last empty one: "a,,b" becomes "a", "" and "b".
    Row cells(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (sep == ',' && c == '"') {
            // Inside quotes a doubled quote stands for one quote character, and the extra step of
            // i skips its second half. A single quote only opens or closes the field and isn't
            // kept.
            if (quoted && i + 1 < line.size() && line[i + 1] == '"')
                cells.back() += line[++i];
            else
                quoted = !quoted;
        } else if (c == sep && !quoted) {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    return cells;
}

// The table's blocks, each its rows of cells, empty lines between them.
std::vector<Block> Blocks(const std::string& table, char sep)
{
    // One block is open from the start and each empty line opens the next. A newline at the very
    // end adds nothing, because getline yields no further line, but a blank line there would add
    // an empty block and break the counts checked below.
    std::vector<Block> blocks(1);
    std::istringstream in(table);
    for (std::string line; std::getline(in, line);) {
        if (line.empty())
            blocks.emplace_back();
        else
            blocks.back().push_back(SplitRow(line, sep));
    }
    return blocks;
}

// The name and value pairs of a block. Rows with any other number of cells are skipped, and a
// repeated name keeps its last value. Looking up a missing name with [] gives an empty string,
// which fails a comparison with a number's text.
std::map<std::string, std::string> Quantities(const Block& block)
{
    std::map<std::string, std::string> q;
    for (const Row& r : block)
        if (r.size() == 2)
            q[r[0]] = r[1];
    return q;
}

// Text back to single precision. The tests compare the result with the record by EXPECT_EQ, so the
// table has to write enough digits to restore the very same float. Text that isn't a number gives
// 0.
float F(const std::string& s) { return std::strtof(s.c_str(), nullptr); }

// Finds a column by its title, so the tests don't depend on the column order. When the title is
// absent the test is marked as failed, and index 0 is returned only to let the caller go on.
size_t Column(const Row& header, const std::string& name)
{
    for (size_t i = 0; i < header.size(); ++i)
        if (header[i] == name)
            return i;
    ADD_FAILURE() << "no column " << name;
    return 0;
}

class MeasurementTableTest : public CliTest {
protected:
    // The Koch sample measured by the command line, its graph file read back.
    GRAPHDATA Measured(const std::string& options, std::string* csv)
    {
        const std::string image = std::string(ZANDRY_SOURCE_DIR) + "/samples/koch4.bmp";
        // One run gives both sides of the comparison: the table comes from standard output and the
        // record from the graph file written by -o. The paths stand in single quotes so that
        // blanks in them don't split the arguments.
        const RunResult r = Run("'" + image + "' --seed 199,378 --format csv -o '" + Path("k.gra") + "' " + options);
        EXPECT_EQ(r.status, 0) << r.err;
        *csv = r.out;
        CDiskFile f(Path("k.gra"), CDiskFile::modeRead);
        GRAPHDATA d;
        GraphDataInit(&d);
        EXPECT_TRUE(GraphStreamRead(&d, f));
        return d;
    }
};

} // namespace

TEST_F(MeasurementTableTest, ReadsBackAsTheRecordAndIsWhatTheCommandLineWrites)
{
    std::string csv;
    // The two --fit ranges give every page a first and a second line. The 0.5 of --min-decades has
    // to be the same as the 0.5 passed to MeasurementTable and ScalingRuleOf below, or the
    // suggested ranges could differ.
    const GRAPHDATA d = Measured("--fit 3:20 --fit 22:45 --min-decades 0.5", &csv);
    // The step loop at the end dereferences all four arrays, so a missing one has to stop the test
    // here.
    ASSERT_TRUE(d.pSteps && d.pHybrid && d.pBoxes && d.pMass);
    EXPECT_EQ(csv, MeasurementTable(d, TableFormat::csv, nullptr, 0.5));

    // The command line's CSV was just compared as a whole, so the cells are now read from the text
    // form, where SplitRow gives quotes no special meaning.
    const std::vector<Block> blocks = Blocks(MeasurementTable(d, TableFormat::text, nullptr, 0.5), '\t');
    // The quantities of the whole particle, the fitted lines, and the values step by step.
    ASSERT_EQ(blocks.size(), 3u);
    std::map<std::string, std::string> q = Quantities(blocks[0]);
    EXPECT_EQ(q["contour_points"], std::to_string(d.nContourPts));
    EXPECT_EQ(q["perimeter_px"], std::to_string(d.lPerimeter));
    EXPECT_EQ(q["feret_px"], std::to_string(d.nFeret));
    EXPECT_EQ(q["area_px"], std::to_string(d.lParticlePts));
    EXPECT_EQ(q["steps"], std::to_string(d.nSteps));
    EXPECT_EQ(F(q["min_step_feret"]), d.fMinStep);
    EXPECT_EQ(F(q["max_step_feret"]), d.fMaxStep);

    // Both lines of every page, then its suggested range, each as fitted.
    const Block& fits = blocks[1];
    ASSERT_EQ(fits.size(), 1u + 3u * kMethodCount);
    const Row& fh = fits[0];
    size_t row = 1;
    for (const MeasuringMethod& m : kMeasuringMethods) {
        // The row index moves along with the line number, so after this loop it stands on the
        // method's suggested row.
        for (int line = 1; line <= 2; ++line, ++row) {
            SCOPED_TRACE(std::string(m.name) + " line " + std::to_string(line));
            const std::optional<LINEFIT> fit = FitLine(d, m.page, line);
            ASSERT_TRUE(fit);
            const Row& r = fits[row];
            EXPECT_EQ(r[0], m.name);
            EXPECT_EQ(r[1], std::to_string(line));
            EXPECT_EQ(F(r[Column(fh, "fd")]), fit->fFD);
            EXPECT_EQ(F(r[Column(fh, "err")]), fit->fErr);
            EXPECT_EQ(F(r[Column(fh, "r")]), fit->fR);
            EXPECT_EQ(r[Column(fh, "from_step")], std::to_string(fit->nFrom));
            EXPECT_EQ(r[Column(fh, "to_step")], std::to_string(fit->nTo));
        }
        const Row& r = fits[row++];
        EXPECT_EQ(r[1], "suggested");
        const SCALINGRANGE range = SuggestScalingRange(d, m.page, ScalingRuleOf(m.page, 0.5));
        // A page without a usable range still has its row, with words in the fd column in place of
        // a number. Parsing those words with F would give 0, so they are compared as text.
        if (range.fit)
            EXPECT_EQ(F(r[Column(fh, "fd")]), range.fit->fFD) << m.name;
        else
            EXPECT_EQ(r[Column(fh, "fd")], "no scaling range") << m.name;
    }

    const Block& steps = blocks[2];
    // A header and one row per step, which is why step i is read from row i + 1.
    ASSERT_EQ(steps.size(), size_t(d.nSteps) + 1);
    const Row& sh = steps[0];
    for (size_t i = 0; i < size_t(d.nSteps); ++i) {
        const Row& r = steps[i + 1];
        EXPECT_EQ(r[0], std::to_string(i));
        EXPECT_EQ(F(r[Column(sh, "step_feret")]), (*d.pSteps)[i]) << i;
        EXPECT_EQ(F(r[Column(sh, "hybrid")]), (*d.pHybrid)[i]) << i;
        EXPECT_EQ(F(r[Column(sh, "box counting")]), (*d.pBoxes)[i]) << i;
        EXPECT_EQ(F(r[Column(sh, "covering set")]), (*d.pMass)[i]) << i;
    }
}

TEST_F(MeasurementTableTest, LengthsInTheUnitBesidePixelsOnlyWhenTheScaleIsKnown)
{
    // The third argument is the Feret diameter in pixels, as the expected 100 / 4 below shows.
    GRAPHDATA d = MakeRecord({0.05f, 0.1f, 0.2f}, {3.0f, 2.5f, 2.0f}, 100);
    // Flag and array are cleared together, so the record is one in which box counting was not
    // picked.
    d.bBoxCount = 0;
    d.pBoxes.reset();
    d.lPerimeter = 250;
    d.lParticlePts = 1000;
    // Four pixels to the unit. The comma in the unit's name forces the CSV writer to quote each
    // title holding it; unquoted, "step_u,m" would split into two cells and shift the columns
    // after it.
    const CImageScale scale{4.0, "u,m"};
    const std::vector<Block> csv = Blocks(MeasurementTable(d, TableFormat::csv, &scale), ',');
    ASSERT_EQ(csv.size(), 3u);
    std::map<std::string, std::string> q = Quantities(csv[0]);
    EXPECT_EQ(F(q["perimeter_u,m"]), 250.0f / 4);
    EXPECT_EQ(F(q["feret_u,m"]), 100.0f / 4);
    // An area is divided by the square of the scale: 1000 pixels / (4 x 4) = 62.5, while the
    // perimeter is 250 / 4 = 62.5.
    EXPECT_EQ(F(q["area_u,m2"]), 1000.0f / 16);
    const Row& sh = csv[2][0];
    for (size_t i = 0; i < 3; ++i) {
        const Row& r = csv[2][i + 1];
        // Dividing by 4, a power of two, adds no rounding of its own, so the two columns can be
        // compared exactly.
        EXPECT_EQ(F(r[Column(sh, "step_u,m")]), F(r[Column(sh, "step_px")]) / 4) << i;
    }
    // The unpicked method has no column; the text copy holds the same cells.
    EXPECT_EQ(sh, (Row{"step", "step_feret", "step_px", "step_u,m", "hybrid", "covering set"}));
    EXPECT_EQ(Blocks(MeasurementTable(d, TableFormat::text, &scale), '\t'), csv);

    // The command line's table with --scale is the same table with the scale.
    std::string cli;
    const GRAPHDATA measured = Measured("--scale 2.5 --unit um", &cli);
    const CImageScale given{2.5, "um"};
    EXPECT_EQ(cli, MeasurementTable(measured, TableFormat::csv, &given));
    // The newline before the name and the comma after it make sure that this is the whole first
    // cell of a row.
    EXPECT_NE(cli.find("\nperimeter_um,"), std::string::npos) << cli.substr(0, 200);

    // Unknown, or a unit without its size: pixels alone. An area not
    // computed is an empty field.
    d.lParticlePts = 0;
    for (const CImageScale& unknown : {CImageScale{}, CImageScale{0.0, "um"}, CImageScale{4.0, ""}}) {
        const std::string table = MeasurementTable(d, TableFormat::csv, &unknown);
        EXPECT_EQ(table, MeasurementTable(d, TableFormat::csv));
        const std::vector<Block> blocks = Blocks(table, ',');
        EXPECT_EQ(blocks[2][0], (Row{"step", "step_feret", "step_px", "hybrid", "covering set"}));
        // at() throws when the row is missing, so this tells an empty field from an absent one,
        // which [] would not.
        EXPECT_EQ(Quantities(blocks[0]).at("area_px"), "");
        EXPECT_EQ(blocks[0].size(), 8u);
    }
}

// Measures the sample with even and with logarithmic steps and looks for each part of the footer.
// The spacing is worked out from the record alone, since neither StepsLogSpaced nor
// SheetFooterText is given the options.
TEST_F(MeasurementTableTest, FooterNamesDocumentImageLimitsAndLogSteps)
{
    struct Case {
        const char* options;
        bool log;
    };
    // The last two: 10 to 16 pixels in 4 steps, evenly 10, 11.75, 13.5,
    // 15.25 and in the logarithm 10, 12, 14, 16 (as evenly apart, but not
    // the even steps of these limits).
    const Case cases[] = {
        {"--limits 0.01,0.5,40", false},
        {"--limits 0.01,0.5,40 --spacing log", true},
        {"--limits 0.028,0.045,4", false},
        {"--limits 0.028,0.045,4 --spacing log", true},
    };
    std::string csv;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const bool log = c.log;
        const GRAPHDATA d = Measured(c.options, &csv);
        EXPECT_EQ(StepsLogSpaced(d), log);
        const std::string text = SheetFooterText(d, "Graph3", "/data/koch4.bmp", "2026-12-26");
        EXPECT_EQ(text.find("Graph3"), 0u) << text;
        EXPECT_NE(text.find("image: /data/koch4.bmp"), std::string::npos) << text;
        // Built from the limits and step count in the record, not from the option text, so it
        // follows what the measurement stored.
        const std::string limits = FormatFixed(d.fMinStep, 4) + " to " + FormatFixed(d.fMaxStep, 4) + " Feret d., " +
                                   std::to_string(d.nSteps) + " steps";
        ASSERT_GE(d.nSteps, 4);
        EXPECT_NE(text.find(limits), std::string::npos) << text;
        // Compares presence with the expected flag, so an even spacing that is called logarithmic
        // fails as well.
        EXPECT_EQ(text.find(", log") != std::string::npos, log) << text;
        EXPECT_NE(text.find("2026-12-26"), std::string::npos) << text;
        // No image known: no image part.
        EXPECT_EQ(SheetFooterText(d, "Graph3", "", "x").find("image"), std::string::npos);
    }
}

TEST(SheetFooter, SmallLineBelowTheFrameAndNoWiderThanIt)
{
    // The frame is 714 wide and 534 high, which bounds the font height at 534 / 40, about 13. At
    // that height 400 capital W's are far wider than the frame, so the second text passes only if
    // the font is made smaller to fit.
    const PAGERECT frame{2, 2, 716, 536};
    for (const std::string& text : {std::string("Graph1 | 2026-12-26"), std::string(400, 'W')}) {
        CPrimitiveList prims;
        DrawSheetFooter(frame, text, &prims);
        const std::vector<PrimFont> fonts = PrimsOf<PrimFont>(prims);
        const std::vector<PrimText> texts = PrimsOf<PrimText>(prims);
        ASSERT_EQ(fonts.size(), 1u);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, text);
        // Vertical positions grow downwards, so a top greater than the frame's bottom lies below
        // it.
        EXPECT_GT(texts[0].box.top, frame.bottom);
        EXPECT_LE(texts[0].box.bottom, SheetFooterBottom(frame));
        EXPECT_LE(fonts[0].nHeight, (frame.bottom - frame.top) / 40);
        EXPECT_GT(fonts[0].nHeight, 0);
        // The font's height is that of the character cell; dividing by kTimesCellEm turns it into
        // the em size in which TimesTextWidthEm measures.
        const double em = fonts[0].nHeight / kTimesCellEm;
        EXPECT_LE(TimesTextWidthEm(text, false) * em, double(frame.right - frame.left)) << text.size();
    }
}

TEST(SheetFooter, PrintedPageLeavesRoomForItOnThePaper)
{
    struct Case {
        PAGESOURCE sheet;
        bool bShortened;
    };
    const Case cases[] = {
        {{6851, 4792, true}, true},   // landscape: the page would fill the sheet
        {{4000, 4000, true}, true},   // square
        {{4792, 6851, true}, false},  // portrait: the page takes the upper half
        {{720, 540, false}, false},   // the screen shows no footer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sheet.nWidth) + "x" + std::to_string(c.sheet.nHeight));
        // SheetPageSource may take away height only. Width and the printing flag have to come
        // through unchanged, and a sheet with room to spare keeps its full height.
        const PAGESOURCE page = SheetPageSource(c.sheet);
        EXPECT_EQ(page.nWidth, c.sheet.nWidth);
        EXPECT_EQ(page.bPrinting, c.sheet.bPrinting);
        EXPECT_EQ(page.nHeight < c.sheet.nHeight, c.bShortened);
        if (c.sheet.bPrinting) {
            // The page rectangle is worked out from the shortened page but the footer is held
            // against the full sheet, because the strip between the two is where the footer goes.
            // For the landscape sheet the page must also stay higher than 4792 x 9 / 10 = 4312.
            EXPECT_LE(SheetFooterBottom(PageRect(page)), c.sheet.nHeight);
            // Only the footer's strip is given up.
            EXPECT_GT(page.nHeight, c.sheet.nHeight * 9 / 10);
        }
    }
}
