/*
 * Checks the straight line fitted to the logarithms of step and value, the text rows written from
 * it, and how clicked line ends become step indices. MakeRecord builds a record, WithLine puts a
 * line's ends into it, and FitLine reads its points from there. Ends of 0 or more are step
 * indices; negative ones are clicks that ResolvePendingEnds has to turn into indices before the
 * line can be fitted. The expected figures come from closed forms, from inputs that must give
 * equal results, or from values worked out beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/numerics/line_fit.h"
#include "core/render/line_texts.h"
#include "core/numerics/pending_ends.h"
#include "render_fixtures.h"

namespace {

// Values on an exact power law v = c * s^slope.
std::vector<float> PowerLaw(const std::vector<float>& steps, double c, double slope)
{
    std::vector<float> v;
    for (float s : steps)
        v.push_back(static_cast<float>(c * std::pow(double(s), slope)));
    return v;
}

// Takes the record by value and returns the changed copy. Both ends are inclusive, so 0 to 11
// covers twelve steps. The line count matters too: with nLines at 0 FitLine gives no line,
// whatever the ends are.
GRAPHDATA WithLine(GRAPHDATA d, int page, int line, int32_t from, int32_t to, int32_t nLines = 1)
{
    d.nLines[page] = nLines;
    LineFrom(d, page, line) = from;
    LineTo(d, page, line) = to;
    return d;
}

// The row texts without their colours, in the order they are drawn up: dimension, R, equation,
// line name.
std::vector<std::string> Rows(const LINEFIT& fit, int page, int line)
{
    std::vector<std::string> out;
    for (const TEXTROW& r : LineTexts(fit, page, line))
        out.push_back(r.text);
    return out;
}

// The page decides how a slope becomes a dimension: page 1 takes 1 - slope, so -0.25 gives 1.25,
// while pages 2 and 3 take -slope, so -1.3 gives 1.30.
struct SlopeCase {
    int page;
    double slope;
    std::vector<std::string> rows;
};

TEST(LineFit, PowerLawsGiveTheirSlopeAndDimension)
{
    const std::vector<float> steps = LogSteps(0.02f, 0.5f, 12);
    const SlopeCase cases[] = {
        {1, -0.25, {"FD = 1.25 \xC2\xB1 0.0000", "R = -1.00", "Y = -0.25X + b", "LINE 1"}},
        {2, -1.3, {"FD = 1.30 \xC2\xB1 0.0000", "R = -1.00", "Y = -1.30X + b", "LINE 1"}},
        {3, -1.9, {"FD = 1.90 \xC2\xB1 0.0000", "R = -1.00", "Y = -1.90X + b", "LINE 1"}},
    };
    for (const SlopeCase& c : cases) {
        const GRAPHDATA d = WithLine(MakeRecord(steps, PowerLaw(steps, 3.0, c.slope)), c.page, 1, 0, 11);
        const std::optional<LINEFIT> fit = FitLine(d, c.page, 1);
        ASSERT_TRUE(fit) << "page " << c.page;
        EXPECT_EQ(fit->nPoints, 12);
        EXPECT_NEAR(fit->fSlope, c.slope, 1e-5);
        // Taking logarithms of v = 3 s^slope gives ln v = ln 3 + slope ln s, hence the intercept.
        // The tolerance covers the rounding of steps and values to single precision.
        EXPECT_NEAR(fit->fIntercept, std::log(3.0), 1e-5);
        EXPECT_EQ(Rows(*fit, c.page, 1), c.rows) << "page " << c.page;
    }
}

// y = a + b x + r with residuals r orthogonal to 1 and x: slope, R and the
// error figure are known in closed form (the error uses the sample
// variance of x, so a denominator of Sxx would halve it).
TEST(LineFit, KnownResidualsGiveExactFigures)
{
    const double a = 1.5, b = -0.8, h = 0.25, e = 0.02;
    // The residuals add up to 0, and so do their products with the centred positions -2, -1, 0, 1,
    // 2 (-2 + 2 + 0 + 2 - 2), so they leave slope and intercept at b and a. Their squares add up
    // to 10 e^2.
    const double r[5] = {e, -2 * e, 0, 2 * e, -e};
    std::vector<float> steps, values;
    for (int k = 0; k < 5; ++k) {
        const double x = std::log(0.05) + h * k;
        steps.push_back(static_cast<float>(std::exp(x)));
        values.push_back(static_cast<float>(std::exp(a + b * x + r[k])));
    }
    const GRAPHDATA d = WithLine(MakeRecord(steps, values), 2, 1, 0, 4);
    const std::optional<LINEFIT> fit = FitLine(d, 2, 1);
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->fSlope, b, 1e-5);
    EXPECT_NEAR(fit->fIntercept, a, 1e-5);
    // The squared deviations of x add up to 10 h^2, so the factor 10 cancels. With b h = -0.2 and
    // e = 0.02, R is about -0.995.
    EXPECT_NEAR(fit->fR, b * h / std::sqrt(b * b * h * h + e * e), 1e-5);
    // The residual variance is 10 e^2 / (5 - 2) and the sample variance of x is 10 h^2 / 4. The
    // root of their quotient is 2 e / (h sqrt(3)), about 0.092.
    EXPECT_NEAR(fit->fErr, 2 * e / (h * std::sqrt(3.0)), 1e-5);
    EXPECT_FLOAT_EQ(fit->fFD, -fit->fSlope);
}

TEST(LineFit, TwoPointsHaveNoError)
{
    const std::vector<float> steps = {0.1f, 0.2f, 0.3f};
    const std::vector<float> values = {5.0f, 3.0f, 2.5f};
    GRAPHDATA d = WithLine(MakeRecord(steps, values), 1, 1, 1, 2, 2);
    LineFrom(d, 1, 2) = 0;
    LineTo(d, 1, 2) = 1;
    const std::optional<LINEFIT> one = FitLine(d, 1, 1);
    const std::optional<LINEFIT> two = FitLine(d, 1, 2);
    ASSERT_TRUE(one && two);
    EXPECT_NEAR(std::fabs(one->fR), 1.0, 1e-6);
    EXPECT_NEAR(std::fabs(two->fR), 1.0, 1e-6);
    EXPECT_EQ(LineTexts(*one, 1, 1)[0].text.substr(LineTexts(*one, 1, 1)[0].text.size() - 6), "0.0000");
    EXPECT_EQ(LineTexts(*two, 1, 2)[0].text.substr(LineTexts(*two, 1, 2)[0].text.size() - 5), "0.000");
    EXPECT_EQ(LineTexts(*one, 1, 1)[3].colour, kRed);
    EXPECT_EQ(LineTexts(*two, 1, 2)[3].colour, kBlue);
    EXPECT_EQ(LineTexts(*two, 1, 2)[3].text, "LINE 2");
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(LineTexts(*two, 1, 2)[j].colour, kBlack);
}

// The logarithm of 0 is not finite, so a zero count takes part with y = 0, just as a count of 1
// does. Both records therefore give identical figures, not merely close ones.
TEST(LineFit, ZeroCountEntersAsLogZero)
{
    const std::vector<float> steps = LogSteps(0.05f, 0.5f, 6);
    std::vector<float> withZero = {40, 22, 0, 9, 5, 3};
    std::vector<float> withOne = withZero;
    withOne[2] = 1.0f; // ln 1 = 0, the same y
    const std::optional<LINEFIT> a = FitLine(WithLine(MakeRecord(steps, withZero), 2, 1, 0, 5), 2, 1);
    const std::optional<LINEFIT> b = FitLine(WithLine(MakeRecord(steps, withOne), 2, 1, 0, 5), 2, 1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->fSlope, b->fSlope);
    EXPECT_EQ(a->fErr, b->fErr);
    EXPECT_EQ(a->fR, b->fR);
}

TEST(LineFit, EqualValuesGiveAFlatLineWithUndefinedR)
{
    // Runs whose sum of logs does not divide back to the log itself (3 x ln 6,
    // 7 x ln 11): a mean taken from the sum would give a slope of about 1e-23
    // and print it as "-0.00".
    const struct {
        int n;
        float value;
    } cases[] = {{7, 3.0f}, {3, 6.0f}, {7, 11.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " x " << c.value);
        const std::vector<float> steps = LogSteps(0.05f, 0.5f, c.n);
        const std::vector<float> values(size_t(c.n), c.value);
        const std::optional<LINEFIT> fit = FitLine(WithLine(MakeRecord(steps, values), 1, 1, 0, c.n - 1), 1, 1);
        ASSERT_TRUE(fit);
        EXPECT_EQ(fit->fSlope, 0.0f);
        EXPECT_EQ(fit->fIntercept, float(std::log(double(c.value))));
        // Equal values have no spread, so the correlation has no defined value, and the text row
        // shows it as "nan".
        EXPECT_TRUE(std::isnan(fit->fR));
        EXPECT_EQ(Rows(*fit, 1, 1), (std::vector<std::string>{"FD = 1.00 \xC2\xB1 0.0000", "R = nan",
                                                              "Y = 0.00X + b", "LINE 1"}));
    }
}

// Worked out once from the fit's formula in double precision with each
// deviation from the mean x rounded to single precision; without that
// rounding the slope would be 0.10690397, R 0.075672351 and the error
// figure 1.7252625.
TEST(LineFit, DeviationsFromTheMeanAreRoundedToSinglePrecision)
{
    const GRAPHDATA d = WithLine(MakeRecord({0.05f, 0.15f, 0.25f, 0.35f}, {38, 4, 59, 33}), 2, 1, 0, 3);
    const std::optional<LINEFIT> fit = FitLine(d, 2, 1);
    ASSERT_TRUE(fit);
    // Nine significant digits are enough to name one float, and the comparison is exact because
    // the rounded and unrounded results differ only in about the eighth digit; a tolerance would
    // accept both.
    EXPECT_EQ(fit->fSlope, 0.106903985f);
    EXPECT_EQ(fit->fIntercept, 3.34535527f);
    EXPECT_EQ(fit->fR, 0.0756723583f);
    EXPECT_EQ(fit->fErr, 1.72526264f);
}

struct EndsCase {
    const char* what;
    int32_t nLines;
    int32_t from;
    int32_t to;
    bool fitted;
};

TEST(LineFit, OnlyIncreasingIndicesInsideThePageAreFitted)
{
    // With five steps the last index is 4, so 5 and 65236 both lie past the end. A line also needs
    // its From below its To, and a negative end is a click that has not been resolved yet.
    const EndsCase cases[] = {
        {"whole run", 1, 0, 4, true},          {"no lines chosen", 0, 0, 4, false},
        {"both ends 0", 1, 0, 0, false},       {"same step", 1, 4, 4, false},
        {"reversed", 1, 3, 1, false},          {"end at nSteps", 1, 0, 5, false},
        {"reopened end", 1, 0, 65236, false},  {"still pending", 1, -120, 3, false},
        {"pending To", 1, 1, -300, false},
    };
    const std::vector<float> steps = LogSteps(0.05f, 0.5f, 5);
    for (const EndsCase& c : cases) {
        const GRAPHDATA d = WithLine(MakeRecord(steps, {9, 7, 5, 3, 2}), 2, 1, c.from, c.to, c.nLines);
        EXPECT_EQ(FitLine(d, 2, 1).has_value(), c.fitted) << c.what;
    }
}

TEST(LineFit, RecordWhoseCountsAndArraysDisagreeHasNoPoints)
{
    // The line ends at index 2 on purpose: after the resize to 3 below, its points would all still
    // exist, yet the record is refused because its count and arrays disagree.
    GRAPHDATA d = WithLine(MakeRecord(LogSteps(0.05f, 0.5f, 5), {9, 7, 5, 3, 2}), 1, 1, 0, 2);
    EXPECT_EQ(PageStepCount(d, 1), 5);
    EXPECT_TRUE(FitLine(d, 1, 1));
    EXPECT_FALSE(FitLine(d, 0, 1)); // the general page has no values
    // nSteps claims more points than the arrays hold, or one array is short.
    d.nSteps = 9;
    EXPECT_EQ(PageStepCount(d, 1), 0);
    EXPECT_FALSE(FitLine(d, 1, 1));
    d.nSteps = 5;
    d.pHybrid->resize(3);
    EXPECT_EQ(PageStepCount(d, 1), 0);
    EXPECT_FALSE(FitLine(d, 1, 1));
}

TEST(LineFit, EndPointsLieOnTheFittedLine)
{
    const std::vector<float> steps = LogSteps(0.05f, 0.5f, 8);
    const GRAPHDATA d = WithLine(MakeRecord(steps, PowerLaw(steps, 2.0, -0.4)), 1, 1, 2, 6);
    const std::optional<LINEFIT> fit = FitLine(d, 1, 1);
    ASSERT_TRUE(fit);
    LOGPOINT a{}, b{};
    // The ends take their x straight from steps 2 and 6, so those are compared as doubles. Their y
    // comes from the fitted slope and intercept, which need a tolerance.
    LineEndPoints(d, *fit, &a, &b);
    EXPECT_DOUBLE_EQ(a.x, std::log(double(steps[2])));
    EXPECT_DOUBLE_EQ(b.x, std::log(double(steps[6])));
    EXPECT_NEAR(a.y, std::log(2.0 * std::pow(double(steps[2]), -0.4)), 1e-5);
    EXPECT_NEAR(b.y, std::log(2.0 * std::pow(double(steps[6]), -0.4)), 1e-5);
}

// The x mapping x = origin - offset + scale * ln(step in pixels) with
// origin 100, offset 0, scale 100 and nFeret 100: a click at x lies over
// the step fraction e^((x - 100) / 100) / 100.
struct ClickCase {
    const char* what;
    int32_t click1;
    int32_t click2;
    int32_t from;
    int32_t to;
};

TEST(PendingEnds, ClicksResolveToTheFirstStepAtLeastAsLarge)
{
    const std::vector<float> steps = {0.02f, 0.05f, 0.1f, 0.2f, 0.4f}; // 2, 5, 10, 20, 40 pixels
    // A click at 295 means e^1.95 = 7.03 pixels, and the first step at least that large is 10,
    // index 2; a click at 400 means 20.1 pixels, just above step 3, so it goes to 40, index 4. A
    // click past the last step takes the last index.
    const ClickCase cases[] = {
        {"left to right", 295, 400, 2, 4},      // 7.03 and 20.1 pixels
        {"right to left", 400, 295, 2, 4},
        {"left of the axis", 50, 295, 0, 2},    // one pixel
        {"inside one gap", 261, 330, 2, 2},      // 5.003 and 9.97 pixels
        {"beyond the last step", 700, 800, 4, 4},
    };
    for (const ClickCase& c : cases) {
        GRAPHDATA d = WithLine(MakeRecord(steps, {9, 7, 5, 3, 2}), 3, 1, -c.click1, -c.click2);
        LineFrom(d, 3, 2) = -c.click2;
        LineTo(d, 3, 2) = -c.click1;
        ResolvePendingEnds(&d, 3, 100, 0, 100.0f);
        EXPECT_EQ(d.xLine1From[3], c.from) << c.what;
        EXPECT_EQ(d.xLine1To[3], c.to) << c.what;
        EXPECT_EQ(d.xLine2From[3], c.from) << c.what << " (line 2)";
        EXPECT_EQ(d.xLine2To[3], c.to) << c.what << " (line 2)";
        // Two clicks that land on the same step give equal ends, and such a line isn't fitted.
        EXPECT_EQ(FitLine(d, 3, 1).has_value(), c.from < c.to) << c.what;
    }
}

TEST(PendingEnds, UnmappableOrIndexedEndsStayAsTheyAre)
{
    const std::vector<float> steps = {0.02f, 0.05f, 0.1f, 0.2f, 0.4f};
    struct Case {
        const char* what;
        float scale;
        int32_t steps;
        int32_t from;
        int32_t to;
    } cases[] = {
        {"zero scale", 0.0f, 5, -295, -400},
        {"scale not finite", std::numeric_limits<float>::infinity(), 5, -295, -400},
        {"scale not a number", std::numeric_limits<float>::quiet_NaN(), 5, -295, -400},
        {"no steps", 100.0f, 0, -295, -400},
        {"From already an index", 100.0f, 5, 1, -400},
    };
    for (const Case& c : cases) {
        GRAPHDATA d = WithLine(MakeRecord(steps, {9, 7, 5, 3, 2}), 1, 1, c.from, c.to);
        // Set after MakeRecord, so the "no steps" case keeps its arrays and only the count says 0.
        d.nSteps = c.steps;
        ResolvePendingEnds(&d, 1, 100, 0, c.scale);
        EXPECT_EQ(d.xLine1From[1], c.from) << c.what;
        EXPECT_EQ(d.xLine1To[1], c.to) << c.what;
    }
}

} // namespace
