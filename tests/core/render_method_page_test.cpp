/*
 * Checks the drawn method page against positions computed separately: page rectangles, axis
 * ranges, ticks, labels, marks, captions and fitted lines. A test builds a record with MakeRecord,
 * gets a METHODLAYOUT for a page and source, draws the same record with DrawMethodPage, then picks
 * primitives out of the list by type and finds the wanted ones by exact coordinates or pen width.
 * The layout and the drawing must therefore come from the same record, page and source. Clicks for
 * a fitted line are stored in the record as negative positions, and ResolveMethodPageEnds has to
 * turn them into step indices before a drawing shows the line. The last tests feed in missing
 * arrays, degenerate values, inconsistent records and tiny windows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "core/numerics/line_fit.h"
#include "core/render/line_texts.h"
#include "core/render/method_layout.h"
#include "core/render/method_page.h"
#include "render_fixtures.h"

namespace {

// The "screen" row of kGeometries holds numbers worked out for exactly this size, so changing it
// means working that row out again.
const PAGESOURCE kScreen{1000, 700, false};

// Goes through PageRect as the drawing's frame does, so that coordinates derived from this layout
// can be compared for equality with drawn ones.
METHODLAYOUT Layout(const GRAPHDATA& d, int page, const PAGESOURCE& src = kScreen)
{
    return LayoutMethodPage(d, page, PageRect(src));
}

// The halving applies to a sheet taller than it is wide: 6600 / 2 = 3300. The square sheet pins
// the boundary, where equal sides keep the whole page.
TEST(PageFrame, RectanglesOfScreenAndSheet)
{
    struct Case {
        PAGESOURCE source;
        PAGERECT rect;
    } cases[] = {
        {{1000, 700, false}, {2, 2, 996, 696}},       // inside the window rectangle
        {{4800, 6600, true}, {0, 0, 4800, 3300}},     // portrait: upper half
        {{6600, 4800, true}, {0, 0, 6600, 4800}},     // landscape: whole
        {{5000, 5000, true}, {0, 0, 5000, 5000}},     // square: whole
    };
    for (const Case& c : cases) {
        CPrimitiveList list;
        // The frame hands its rectangle back and also appends it as a single PrimSheet; both must
        // agree, since the layout builds on the one and the drawing shows the other.
        EXPECT_EQ(DrawPageFrame(c.source, &list), c.rect);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(std::get<PrimSheet>(list[0]).rect, c.rect);
    }
}

// The y-axis labels: texts whose box ends left of the ticks.
std::vector<PrimText> ValueLabels(const CPrimitiveList& list, const METHODLAYOUT& lay)
{
    std::vector<PrimText> out;
    // The right edge alone identifies a label. On the 1000 x 700 window it is 101 - 851 / 60 = 87,
    // two units left of the tick ends at 101 - 851 / 70 = 89, while the axis letter's box ends at
    // 77 and is not picked up.
    for (const PrimText& t : PrimsOf<PrimText>(list))
        if (t.box.right == lay.x0 - lay.W / 60)
            out.push_back(t);
    return out;
}

// One value list with the axis range and labels expected from it. L0 is the natural logarithm at
// the foot of the axis, kept apart from yBot because yBot may be 0, which has no logarithm; page 3
// then starts at L0 = 0, the height of the value 1.
struct RangeCase {
    int page;
    std::vector<float> values;
    float yBot;
    float yTop;
    double L0;
    std::vector<std::string> labels;
};

TEST(MethodPage, ValueRangesTicksAndLabels)
{
    // The expected limits follow from the spans. Page 1 spans 3.6 - 2.9 = 0.7 and half of it is
    // added at each end: 2.55 and 3.95, with 3 the one whole number between. Page 2 adds half its
    // span at the top, 850 + 838 / 2 = 1269, and page 3 a fifth, 900 + 880 / 5 = 1076. Both tops
    // lie past 1000, so that power of ten is still labelled.
    const RangeCase cases[] = {
        {1, {3.6f, 3.4f, 3.2f, 3.0f, 2.9f}, 2.55f, 3.95f, std::log(2.55), {"3"}},
        {2, {850, 300, 100, 40, 12}, 0.5f, 1269.0f, std::log(0.5), {"1", "10", "100", "1000"}},
        {3, {900, 400, 150, 60, 20}, 0.0f, 1076.0f, 0.0, {"1", "10", "100", "1000"}},
    };
    const std::vector<float> steps = LogSteps(0.05f, 0.5f, 5);
    for (const RangeCase& c : cases) {
        GRAPHDATA d = MakeRecord(steps, c.values);
        const METHODLAYOUT lay = Layout(d, c.page);
        ASSERT_TRUE(lay.bYScale);
        EXPECT_NEAR(lay.yBot, c.yBot, 1e-4) << "page " << c.page;
        EXPECT_NEAR(lay.yTop, c.yTop, 1e-3) << "page " << c.page;
        EXPECT_NEAR(lay.L0, c.L0, 1e-6) << "page " << c.page;
        // yBot on the x axis, yTop at nine tenths of the plot height.
        EXPECT_EQ(MethodY(lay, lay.L0), lay.y0);
        EXPECT_NEAR(MethodY(lay, std::log(double(lay.yTop))), lay.y0 - 0.9 * lay.H, 1.0);

        const CPrimitiveList list = DrawMethodPage(d, c.page, kScreen);
        const std::vector<PrimText> labels = ValueLabels(list, lay);
        EXPECT_EQ(TextsOf(labels), c.labels) << "page " << c.page;
        // Each label is centred on its tick, which sits at the value's height.
        for (const PrimText& t : labels) {
            // The label's own text is read back as a number, so a label that shows the wrong value
            // for its height fails here even if the box and the tick agree with each other.
            const int32_t y = MethodY(lay, std::log(std::stod(t.text)));
            EXPECT_EQ(t.box.top, y - lay.hL / 2 - 2);
            bool tick = false;
            for (const PrimLine& l : PrimsOf<PrimLine>(list))
                tick = tick || (l.x0 == lay.x0 && l.x1 == lay.x0 - lay.W / 70 && l.y0 == y && l.y1 == y);
            EXPECT_TRUE(tick) << "tick " << t.text;
        }
    }
}

// A step range with the ticks expected under the x axis. The label list follows drawing order, so
// a minor label comes last although its value is the smallest.
struct StepTickCase {
    float minStep;
    float maxStep;
    std::vector<std::string> labels; // majors in order, then the one minor label
    int majors;
    int minors;
};

TEST(MethodPage, StepTicksAndLabels)
{
    // From 0.05 to 0.5 the majors are the five tenths 0.1 to 0.5, and the four minors fit the
    // hundredths 0.06 to 0.09, of which just the first is labelled. A range that starts at 0.1 or
    // above has no minors, and one that ends below 0.1 has no majors, so its one label is a
    // minor's.
    const StepTickCase cases[] = {
        {0.05f, 0.5f, {"0.1", "0.2", "0.3", "0.4", "0.5", "0.06"}, 5, 4},
        {0.1f, 0.5f, {"0.1", "0.2", "0.3", "0.4", "0.5"}, 5, 0},
        {0.01f, 0.049f, {"0.01"}, 0, 4},
        {0.05f, 0.55f, {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.06"}, 6, 4},
        {0.3f, 1.2f, {"0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0", "1.1", "1.2"}, 10, 0},
    };
    for (const StepTickCase& c : cases) {
        GRAPHDATA d = MakeRecord(LogSteps(c.minStep, c.maxStep, 6), {50, 40, 30, 20, 10, 5});
        const METHODLAYOUT lay = Layout(d, 2);
        const CPrimitiveList list = DrawMethodPage(d, 2, kScreen);
        // Step labels are recognised by the top of their box: 626 + 593 / 50 + 593 / 75 = 626 + 11
        // + 7 = 644 on this window. The "Step" caption starts lower, at 664, and stays out of the
        // list.
        const int32_t yL = lay.y0 + lay.H / 50 + lay.H / 75;
        std::vector<std::string> labels;
        for (const PrimText& t : PrimsOf<PrimText>(list))
            if (t.box.top == yL)
                labels.push_back(t.text);
        EXPECT_EQ(labels, c.labels) << c.minStep << " .. " << c.maxStep;
        int majors = 0, minors = 0;
        for (const PrimLine& l : PrimsOf<PrimLine>(list)) {
            // Keeps the uprights that start on the x axis. Their length then tells the kinds
            // apart: 593 / 50 = 11 for a major and 593 / 70 = 8 for a minor.
            if (l.x0 != l.x1 || l.y0 != lay.y0)
                continue;
            majors += l.y1 == lay.y0 + lay.H / 50;
            minors += l.y1 == lay.y0 + lay.H / 70;
        }
        EXPECT_EQ(majors, c.majors) << c.minStep << " .. " << c.maxStep;
        EXPECT_EQ(minors, c.minors) << c.minStep << " .. " << c.maxStep;
    }
}

TEST(MethodPage, StepAxisRunsFromTheSmallestToFourteenFifteenths)
{
    GRAPHDATA d = MakeRecord(LogSteps(0.05f, 0.5f, 6), {50, 40, 30, 20, 10, 5});
    const METHODLAYOUT lay = Layout(d, 2);
    ASSERT_TRUE(lay.bXScale);
    EXPECT_EQ(MethodX(lay, d, d.fMinStep), lay.x0);
    // The last fifteenth of the width stays free right of the largest step: 101 + 851 * 14 / 15 is
    // about 895, against the plot's right edge at 952. The tolerance of 1 allows for rounding to
    // whole units.
    EXPECT_NEAR(MethodX(lay, d, d.fMaxStep), lay.x0 + lay.W * 14.0 / 15.0, 1.0);
    const std::vector<PrimMark> marks = PrimsOf<PrimMark>(DrawMethodPage(d, 2, kScreen));
    ASSERT_EQ(marks.size(), 6u);
    // Marks come in step order, so one index serves marks, steps and counts. With labels 9 wide
    // and 22 high the radius is 9 / 2 = 4 and q is 2.
    for (size_t i = 0; i < marks.size(); ++i) {
        EXPECT_EQ(marks[i].x, MethodX(lay, d, (*d.pSteps)[i]));
        EXPECT_EQ(marks[i].y, MethodY(lay, std::log(double((*d.pBoxes)[i]))));
        EXPECT_EQ(marks[i].r, std::min(lay.wL, lay.hL) / 2);
        EXPECT_EQ(marks[i].q, marks[i].r / 2);
    }
}

// Zero has no logarithm, so it shares the height of 1. The count of 2 must land elsewhere, which
// shows that the equal heights do not come from squeezing all small counts together.
TEST(MethodPage, ZeroCountIsPlottedAtTheHeightOfOne)
{
    GRAPHDATA d = MakeRecord(LogSteps(0.05f, 0.5f, 4), {30, 1, 0, 2});
    const std::vector<PrimMark> marks = PrimsOf<PrimMark>(DrawMethodPage(d, 3, kScreen));
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[2].y, marks[1].y);
    EXPECT_NE(marks[3].y, marks[1].y);
}

// Worked out by hand for the 1000 x 700 window (page 2..996 x 2..696) and a
// portrait sheet of 4800 x 6600 (its upper half, 4800 x 3300): the y axis at
// a tenth of the width, the x axis at nine tenths of the height.
struct PageGeometry {
    const char* what;
    PAGESOURCE source;
    // W is xR - x0, for the screen 952 - 101 = 851; H is measured up from y0, so the plot's top
    // there is 626 - 593 = 33.
    int32_t x0, y0, xR, W, H;
    PAGERECT title, axis, step;
    int32_t fonts[3][2]; // title, labels, captions: height and width
    PAGERECT firstRow;   // line 1's bottom row; the rows above are 3 hC / 2 apart
    int32_t rowPitch;
};

// Integer division drops the remainder before the page's own offset is added. For the screen 994 /
// 10 = 99 gives x0 = 2 + 99 = 101, and 694 * 9 / 10 = 624 gives y0 = 626. The row pitch is 28 * 3
// / 2 = 42 there and 132 * 3 / 2 = 198 on the sheet.
const PageGeometry kGeometries[] = {
    {"screen", kScreen, 101, 626, 952, 851, 593, {101, 4, 952, 49}, {0, 315, 77, 345}, {2, 664, 996, 692},
     {{45, 28}, {22, 9}, {28, 14}}, {157, 587, 498, 615}, 42},
    {"portrait sheet", {4800, 6600, true}, 480, 2970, 4584, 4104, 2822, {480, 2, 4584, 235},
     {0, 1492, 363, 1626}, {0, 3164, 4800, 3296}, {{233, 136}, {116, 45}, {132, 68}}, {753, 2782, 2395, 2914}, 198},
};

TEST(MethodPage, TitlesCaptionsAndFonts)
{
    struct Case {
        int page;
        const char* title;
        const char* axis;
    } cases[] = {{1, "Perimeter vs Step", "P"}, {2, "Number vs Step", "N"}, {3, "Number vs Step", "N"}};
    for (const PageGeometry& g : kGeometries) {
        SCOPED_TRACE(g.what);
        // Two arbitrary steps will do, because just the plot's position and size are compared
        // here, and the table expects these to depend on the source alone.
        const METHODLAYOUT lay = Layout(MakeRecord({0.1f, 0.2f}, {1, 2}), 1, g.source);
        EXPECT_EQ(lay.x0, g.x0);
        EXPECT_EQ(lay.y0, g.y0);
        EXPECT_EQ(lay.xR, g.xR);
        EXPECT_EQ(lay.W, g.W);
        EXPECT_EQ(lay.H, g.H);
        for (const Case& c : cases) {
            GRAPHDATA d = MakeRecord(LogSteps(0.05f, 0.5f, 5), {9, 7, 5, 3, 2});
            const CPrimitiveList list = DrawMethodPage(d, c.page, g.source);
            const std::vector<PrimText> texts = PrimsOf<PrimText>(list);
            const std::vector<PrimFont> fonts = PrimsOf<PrimFont>(list);
            ASSERT_EQ(fonts.size(), 3u);
            ASSERT_GE(texts.size(), 3u);
            ASSERT_TRUE(std::holds_alternative<PrimSheet>(list.front()));

            EXPECT_EQ(texts.front().text, c.title);
            EXPECT_EQ(texts.front().box, g.title);
            // Counting from the end works because this record has no fitted line; with one, its
            // four rows follow "Step" and would be the last texts.
            const PrimText& axis = texts[texts.size() - 2];
            EXPECT_EQ(axis.text, c.axis);
            EXPECT_EQ(axis.box, g.axis);
            EXPECT_EQ(texts.back().text, "Step");
            EXPECT_EQ(texts.back().box, g.step);
            for (int f = 0; f < 3; ++f) {
                EXPECT_EQ(fonts[f].nHeight, g.fonts[f][0]) << "font " << f;
                EXPECT_EQ(fonts[f].nWidth, g.fonts[f][1]) << "font " << f;
                EXPECT_EQ(fonts[f].nWeight, 400);
                EXPECT_EQ(fonts[f].face, "Times New Roman");
                EXPECT_EQ(fonts[f].bItalic, f == 2);
            }
            EXPECT_EQ(fonts[2].family, FontFamily::modern);
        }
    }
}

// Pending ends from two clicks on the plot, over the steps 1 and 4.
GRAPHDATA RecordWithClicks(int page)
{
    // Pending ends are stored as negated x positions, which sets them apart from resolved step
    // indices of 0 and up. The layout has to be that of the window clicked in. The clicks miss
    // their steps by 1 and 2 units, so resolving them must find the nearest step, and they arrive
    // in reverse order, so it must also sort them.
    GRAPHDATA d = MakeRecord(LogSteps(0.05f, 0.5f, 6), {40, 25, 16, 10, 6, 4});
    const METHODLAYOUT lay = LayoutMethodPage(d, page, PageRect(kScreen));
    d.nLines[page] = 1;
    d.xLine1From[page] = -(MethodX(lay, d, (*d.pSteps)[4]) - 1); // the right click first
    d.xLine1To[page] = -(MethodX(lay, d, (*d.pSteps)[1]) - 2);
    return d;
}

TEST(MethodPage, FittedLineResolvesItsClicksAndDrawsItsFigures)
{
    GRAPHDATA d = RecordWithClicks(2);
    const METHODLAYOUT lay = Layout(d, 2);
    // Drawing only reads: clicks still pending draw no line and stay as they are.
    const int32_t pendingFrom = d.xLine1From[2];
    const CPrimitiveList unresolved = DrawMethodPage(d, 2, kScreen);
    EXPECT_EQ(d.xLine1From[2], pendingFrom);
    // Axes and ticks are drawn with pen width 1 and a fitted line with 2, so the width shows
    // whether a line was drawn.
    for (const PrimLine& l : PrimsOf<PrimLine>(unresolved))
        EXPECT_EQ(l.nPenWidth, 1);

    // Needs the same source that the clicks were made on, as the stored positions mean nothing in
    // another layout. The From end held the click near step 4 and ends up as 1, the smaller index.
    ResolveMethodPageEnds(&d, 2, kScreen);
    EXPECT_EQ(d.xLine1From[2], 1);
    EXPECT_EQ(d.xLine1To[2], 4);
    const CPrimitiveList first = DrawMethodPage(d, 2, kScreen);

    const std::optional<LINEFIT> fit = FitLine(d, 2, 1);
    ASSERT_TRUE(fit);
    LOGPOINT a{}, b{};
    // The end points are already logarithms, so below they go to MethodY directly, unlike raw
    // counts. The line runs between the steps' own x positions, not between the clicked ones.
    LineEndPoints(d, *fit, &a, &b);
    std::vector<PrimLine> wide;
    for (const PrimLine& l : PrimsOf<PrimLine>(first))
        if (l.nPenWidth == 2)
            wide.push_back(l);
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0].colour, kRed);
    EXPECT_EQ(wide[0].x0, MethodX(lay, d, (*d.pSteps)[1]));
    EXPECT_EQ(wide[0].x1, MethodX(lay, d, (*d.pSteps)[4]));
    EXPECT_EQ(wide[0].y0, MethodY(lay, a.y));
    EXPECT_EQ(wide[0].y1, MethodY(lay, b.y));

    // Four rows after the line, bottom row FD just above the axis, the tag in red on top.
    const std::vector<PrimText> texts = PrimsOf<PrimText>(first);
    ASSERT_GE(texts.size(), 4u);
    const std::array<TEXTROW, 4> rows = LineTexts(*fit, 2, 1);
    const PageGeometry& g = kGeometries[0];
    for (int j = 0; j < 4; ++j) {
        const PrimText& t = texts[texts.size() - 4 + j];
        // Rows are listed from the bottom up. The tag, row 3, sits 3 * 42 = 126 higher than the
        // first, with its box from 461 to 489.
        const int32_t up = j * g.rowPitch;
        EXPECT_EQ(t.text, rows[j].text);
        EXPECT_EQ(t.colour, j == 3 ? kRed : kBlack);
        EXPECT_EQ(t.box, (PAGERECT{g.firstRow.left, g.firstRow.top - up, g.firstRow.right, g.firstRow.bottom - up}));
    }
    EXPECT_EQ(rows[3].text, "LINE 1");

    // Drawn again, the stored indices give the same page.
    const CPrimitiveList second = DrawMethodPage(d, 2, kScreen);
    EXPECT_EQ(TextsOf(PrimsOf<PrimText>(second)), TextsOf(texts));
    EXPECT_EQ(PrimsOf<PrimLine>(second).size(), PrimsOf<PrimLine>(first).size());
}

// The line count decides, not the stored ends: with nLines at 0 the resolving step must leave the
// positions alone, and the page shows neither a line nor its "LINE" tag.
TEST(MethodPage, NoLinesChosenLeavesClicksPending)
{
    GRAPHDATA d = RecordWithClicks(1);
    d.nLines[1] = 0;
    const int32_t from = d.xLine1From[1];
    ResolveMethodPageEnds(&d, 1, kScreen);
    const CPrimitiveList list = DrawMethodPage(d, 1, kScreen);
    EXPECT_EQ(d.xLine1From[1], from);
    for (const PrimLine& l : PrimsOf<PrimLine>(list))
        EXPECT_EQ(l.nPenWidth, 1);
    for (const PrimText& t : PrimsOf<PrimText>(list))
        EXPECT_EQ(t.text.find("LINE"), std::string::npos);
}

// A page needs the steps and its own value array, nothing else: without pMass page 3 is empty
// while page 2 still draws. Empty means no primitive at all, not even the sheet.
TEST(MethodPage, MissingArraysDrawNothing)
{
    GRAPHDATA d = MakeRecord(LogSteps(0.05f, 0.5f, 5), {9, 7, 5, 3, 2});
    d.pMass.reset();
    EXPECT_TRUE(DrawMethodPage(d, 3, kScreen).empty());
    EXPECT_FALSE(DrawMethodPage(d, 2, kScreen).empty());
    d.pSteps.reset();
    EXPECT_TRUE(DrawMethodPage(d, 2, kScreen).empty());
}

// Degenerate but real measurements: every mark inside the plot.
TEST(MethodPage, SingleStepAndFlatValuesStayInsideThePlot)
{
    // Equal steps or equal values give a span of zero, which cannot be divided by when scaling.
    // Zero counts and perimeters below 1 add logarithms that are undefined or negative.
    struct Case {
        const char* what;
        int page;
        std::vector<float> steps;
        std::vector<float> values;
    } cases[] = {
        {"one step size", 2, {0.2f}, {14}},
        {"equal steps", 1, {0.2f, 0.2f, 0.2f}, {3.1f, 3.0f, 2.9f}},
        {"flat perimeter", 1, LogSteps(0.05f, 0.5f, 5), {3, 3, 3, 3, 3}},
        {"single box", 2, LogSteps(0.05f, 0.5f, 5), {1, 1, 1, 1, 1}},
        {"no covering boxes", 3, LogSteps(0.05f, 0.5f, 5), {0, 0, 0, 0, 0}},
        {"small perimeters", 1, LogSteps(0.05f, 0.5f, 3), {0.3f, 0.3f, 0.3f}},
    };
    for (const Case& c : cases) {
        GRAPHDATA d = MakeRecord(c.steps, c.values);
        const METHODLAYOUT lay = Layout(d, c.page);
        // Both scales must still be set, or the marks would have no defined position to check.
        EXPECT_TRUE(lay.bXScale && lay.bYScale) << c.what;
        const CPrimitiveList list = DrawMethodPage(d, c.page, kScreen);
        const std::vector<PrimMark> marks = PrimsOf<PrimMark>(list);
        EXPECT_EQ(marks.size(), c.steps.size()) << c.what;
        for (const PrimMark& m : marks) {
            EXPECT_TRUE(m.x >= lay.x0 && m.x <= lay.xR) << c.what << " x " << m.x;
            EXPECT_TRUE(m.y >= lay.y0 - lay.H && m.y <= lay.y0) << c.what << " y " << m.y;
        }
    }
}

// Records a reopened file or a paste can bring: drawn without a crash or a
// read outside an array, and without the parts they leave undefined.
TEST(MethodPage, HostileRecordsDrawSafely)
{
    // The largest size_t, which no mark count can reach. It keeps "the list is empty" apart from
    // 0, which means that the sheet is drawn but no mark is.
    constexpr size_t kNothing = ~size_t(0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        // Applied to a fresh record of five consistent steps, so that each case differs from a
        // good one just by what it changes. One bad value costs its own mark, so the negative and
        // the NaN leave 3 of 5, but an infinite one spoils the range and leaves none.
        std::function<void(GRAPHDATA&)> spoil;
        size_t marks; // kNothing: counts and arrays disagree, so the page has no data to draw
    } cases[] = {
        {"line ends beyond nSteps", [](GRAPHDATA& d) { d.nLines[2] = 2; d.xLine1To[2] = 65236; d.xLine2From[2] = 9; d.xLine2To[2] = 70000; }, 5},
        {"nSteps 0 beside 5 values", [](GRAPHDATA& d) { d.nSteps = 0; d.nLines[2] = 1; d.xLine1From[2] = -300; d.xLine1To[2] = -500; }, kNothing},
        {"nSteps negative", [](GRAPHDATA& d) { d.nSteps = -7; d.nLines[2] = 1; d.xLine1To[2] = 3; }, kNothing},
        {"arrays emptied under nSteps", [](GRAPHDATA& d) { d.pSteps->clear(); d.pBoxes->clear(); d.nLines[2] = 1; d.xLine1To[2] = 3; }, kNothing},
        {"nSteps beyond the arrays", [](GRAPHDATA& d) { d.nSteps = 1000; d.nLines[2] = 1; d.xLine1To[2] = 999; }, kNothing},
        {"one array shorter", [](GRAPHDATA& d) { d.pBoxes->resize(3); d.nLines[2] = 1; d.xLine1To[2] = 2; }, kNothing},
        {"Feret diameter 0", [](GRAPHDATA& d) { d.nFeret = 0; d.nLines[2] = 1; d.xLine1From[2] = -300; d.xLine1To[2] = -500; }, 0},
        {"step limits not finite", [nan](GRAPHDATA& d) { d.fMinStep = nan; d.fMaxStep = 1e30f; }, 0},
        {"negative and NaN values", [nan](GRAPHDATA& d) { (*d.pBoxes)[1] = -4; (*d.pBoxes)[2] = nan; d.nLines[2] = 1; d.xLine1To[2] = 4; }, 3},
        {"infinite value", [](GRAPHDATA& d) { (*d.pBoxes)[0] = std::numeric_limits<float>::infinity(); }, 0},
        {"huge step limit", [](GRAPHDATA& d) { d.fMaxStep = 3e38f; }, 5},
    };
    for (const Case& c : cases) {
        GRAPHDATA d = MakeRecord(LogSteps(0.05f, 0.5f, 5), {9, 7, 5, 3, 2});
        c.spoil(d);
        const CPrimitiveList list = DrawMethodPage(d, 2, kScreen);
        if (c.marks == kNothing) {
            EXPECT_TRUE(list.empty()) << c.what;
            continue;
        }
        ASSERT_FALSE(list.empty()) << c.what;
        EXPECT_TRUE(std::holds_alternative<PrimSheet>(list.front())) << c.what;
        EXPECT_EQ(PrimsOf<PrimMark>(list).size(), c.marks) << c.what;
        // Several cases ask for a line whose ends lie outside the five steps or whose values have
        // no logarithm; no fit exists then, and no line of width 2 may appear.
        for (const PrimLine& l : PrimsOf<PrimLine>(list))
            EXPECT_EQ(l.nPenWidth, 1) << c.what << ": no fitted line is defined";
    }
}

// Sizes of zero, below zero or a few units make divisions such as W / 70 come out as 0. The page
// must still begin with its sheet.
TEST(MethodPage, TinyWindowsDrawSafely)
{
    const PAGESOURCE sources[] = {{0, 0, false}, {3, 3, false}, {-50, 20, false}, {1, 1, true}, {40, 30, false}};
    for (const PAGESOURCE& s : sources) {
        // The clicks come from the 1000 x 700 window and stay pending, so drawing also meets
        // positions far outside these small pages.
        GRAPHDATA d = RecordWithClicks(1);
        const CPrimitiveList list = DrawMethodPage(d, 1, s);
        EXPECT_TRUE(std::holds_alternative<PrimSheet>(list.front()));
    }
}

} // namespace
