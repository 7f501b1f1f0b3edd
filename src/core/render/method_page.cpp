/*
 * Turns a method page into its drawing list, and resolves pending line ends on the same geometry.
 * The layout comes first; the title and captions are then registered as obstacles before any tick
 * label asks for a place. Value ticks go before step ticks, so where two labels collide the value
 * axis keeps its own. Texts are written after the font entry meant for them, so the order of the
 * list matters as much as its content.
 */
#include "core/render/method_page.h"

#include "core/render/page_face.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/render/device_math.h"
#include "core/graph/method_table.h"
#include "core/numerics/line_fit.h"
#include "core/numerics/pending_ends.h"
#include "core/render/format_fixed.h"
#include "core/render/label_rule.h"
#include "core/render/line_texts.h"
#include "core/render/method_layout.h"

namespace {

// Bounds on tick series that hostile limits would make endless.
constexpr int kMaxValueTicks = 10000;
constexpr int kMaxStepTicks = 1000;

PrimFont MakeFont(int32_t h, int32_t w, bool italic, FontFamily family)
{
    return PrimFont{h, w, kNormalWeight, italic, family, kFace};
}

void AddText(CPrimitiveList* out, int32_t l, int32_t t, int32_t r, int32_t b, std::string text,
             RGBCOLOR colour = kBlack)
{
    out->emplace_back(PrimText{PAGERECT{l, t, r, b}, colour, std::move(text)});
}

// The tick labels of a page, in the label font, with the rule that keeps
// them apart.
struct LABELS {
    // The rule measures labels with this font, so the same one must be the last put in the list
    // when labels are added.
    PrimFont font;
    CLabelRule rule;
};

void AddLabel(CPrimitiveList* out, LABELS* labels, int32_t l, int32_t t, int32_t r, int32_t b, std::string text,
              CLabelRule::Keep keep)
{
    // Built apart from the list because the rule may widen its box or refuse it; only an accepted
    // label is moved in.
    PrimText label{PAGERECT{l, t, r, b}, kBlack, std::move(text)};
    if (labels->rule.Place(labels->font, &label, keep))
        out->emplace_back(std::move(label));
}

// The captions beside the value axis and under the step axis.
PrimText AxisCaption(const METHODLAYOUT& lay, const MeasuringMethod& method)
{
    // Called once to register the obstacle and once to draw, so both use the same box. It is
    // centred on half the plot's height.
    return PrimText{PAGERECT{0, lay.y0 - lay.H / 2 - lay.hC / 2 - 1, lay.x0 - lay.W / 35,
                             lay.y0 - lay.H / 2 + lay.hC / 2 + 1},
                    kBlack, method.axisTitle};
}

PrimText StepCaption(const METHODLAYOUT& lay)
{
    return PrimText{PAGERECT{lay.rc.left, lay.rc.bottom - 4 - lay.hC, lay.rc.right, lay.rc.bottom - 4}, kBlack,
                    "Step"};
}

PrimText PageTitle(const METHODLAYOUT& lay, const MeasuringMethod& method)
{
    return PrimText{PAGERECT{lay.x0, lay.rc.top + 2, lay.xR, lay.rc.bottom / 14}, kBlack, method.pageTitle};
}

void AddLine(CPrimitiveList* out, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    out->emplace_back(PrimLine{x0, y0, x1, y1, 1, kBlack});
}

void DrawValueTick(const METHODLAYOUT& lay, float t, LABELS* labels, CPrimitiveList* out)
{
    // The log needs t above 0. The callers pass only ticks at or above both yBot and the start of
    // their series.
    const int32_t y = MethodY(lay, std::log(static_cast<double>(t)));
    AddLine(out, lay.x0, y, lay.x0 - lay.W / 70, y);
    std::string label = FormatFixed(t, 0);
    label.pop_back(); // the decimal point
    const int32_t labelChars = 6; // as wide as "111222"
    // The box ends W / 60 left of the axis and the tick W / 70, so they do not touch: 14 and 12
    // pixels for a W of 840. Keeping the right edge makes a widened label grow away from the axis.
    AddLabel(out, labels, lay.x0 - lay.W / 60 - labelChars * lay.wL - 2, y - lay.hL / 2 - 2, lay.x0 - lay.W / 60,
             y + lay.hL / 2 + 2, std::move(label), CLabelRule::Keep::right);
}

void DrawValueTicks(const METHODLAYOUT& lay, const MeasuringMethod& method, LABELS* labels, CPrimitiveList* out)
{
    if (!lay.bYScale)
        return;
    if (method.valueAxis == ValueAxis::lengths) {
        // Whole numbers from 0; starting at the first one that can be drawn
        // gives the same exact integers in single precision.
        float t = 0.0f;
        // Single precision holds every whole number up to 16777216. With yBot 8.5 the loop starts
        // at 8, which the test below skips, and draws 9 first.
        if (lay.yBot > 0.0f && lay.yBot < 16777216.0f)
            t = std::floor(lay.yBot);
        for (int n = 0; t <= lay.yTop && n < kMaxValueTicks; ++n, t += 1.0f)
            if (t >= lay.yBot)
                DrawValueTick(lay, t, labels, out);
    } else {
        float t = 1.0f;
        // Powers of ten: from 30 to 5000 these are 100 and 1000. The finite test ends the loop
        // when multiplying overflows to infinity, which an infinite yTop would not stop.
        for (int n = 0; t <= lay.yTop && std::isfinite(t) && n < kMaxValueTicks; ++n, t *= 10.0f)
            if (t >= lay.yBot)
                DrawValueTick(lay, t, labels, out);
    }
}

// "0.k" for the k-th tenth; past 0.9 the tick's value with one decimal.
std::string MajorLabel(int32_t k)
{
    std::string label = "0. ";
    // The third character is a placeholder for the digit: 7 gives "0.7", while 12 goes below and
    // gives "1.2".
    if (k >= 0 && k <= 9) {
        label[2] = static_cast<char>('0' + k);
        return label;
    }
    return std::to_string(k / 10) + "." + std::to_string(k % 10);
}

void DrawStepTicks(const GRAPHDATA& data, const METHODLAYOUT& lay, LABELS* labels, CPrimitiveList* out)
{
    if (!lay.bXScale)
        return;
    const int32_t yL = lay.y0 + lay.H / 50 + lay.H / 75;
    const double minStep = data.fMinStep;
    // Reaches about half a tick past fMaxStep, so rounding in the summed t does not lose the last
    // tick. A maximum of 0.5 draws 0.5 but not 0.6; one of 0.55 draws 0.6 as well.
    const double majorEnd = static_cast<double>(data.fMaxStep) + static_cast<double>(0.051f);
    if (majorEnd > static_cast<double>(0.1f)) {
        float t = 0.1f;
        for (int n = 0; t < majorEnd && n < kMaxStepTicks; ++n, t += 0.1f) {
            if (t < minStep)
                continue;
            const int32_t x = MethodX(lay, data, t);
            AddLine(out, x, lay.y0, x, lay.y0 + lay.H / 50);
            // The tenth's number: the third tick is a little above 0.3 in single precision, so ten
            // times it truncates to 3.
            const int32_t k = TruncCoord(static_cast<double>(10.0f) * t);
            AddLabel(out, labels, x - (3 * lay.wL) / 2 - 2, yL, x + (3 * lay.wL) / 2 + 2, yL + lay.hL, MajorLabel(k),
                     CLabelRule::Keep::centre);
        }
    }
    // Hundredths from 0.01 to 0.09 are ticked only when the steps start below 0.1, with shorter
    // ticks than the tenths.
    if (data.fMinStep < 0.1f) {
        bool labelled = false;
        float t = 0.01f;
        for (int n = 0; n < 9; ++n, t += 0.01f) {
            if (!(data.fMinStep <= t && t <= data.fMaxStep))
                continue;
            const int32_t x = MethodX(lay, data, t);
            AddLine(out, x, lay.y0, x, lay.y0 + lay.H / 70);
            if (labelled)
                continue;
            // Set before the rule decides, so if this label is refused no later hundredth gets one
            // instead.
            labelled = true;
            std::string label = "0.0 ";
            // A factor of 110 instead of 100 keeps the product clear of whole numbers, where
            // rounding could drop a digit: 0.03 gives 3.3 and 0.09 gives 9.9, which truncate to 3
            // and 9.
            label[3] = static_cast<char>('0' + TruncCoord(static_cast<double>(110.0f) * t) % 10);
            AddLabel(out, labels, x - (4 * lay.wL) / 2 - 2, yL, x + (4 * lay.wL) / 2 + 2, yL + lay.hL,
                     std::move(label), CLabelRule::Keep::centre);
        }
    }
}

void DrawMarks(const GRAPHDATA& data, int nPage, const METHODLAYOUT& lay, CPrimitiveList* out)
{
    if (!lay.bXScale || !lay.bYScale)
        return;
    const int32_t count = PageStepCount(data, nPage);
    const std::vector<float>& steps = *data.pSteps;
    const std::vector<float>& values = *GraphPageValues(data, nPage);
    // Marks scale with the label font: r is half its smaller dimension and q half of r.
    const int32_t r = std::min(lay.wL, lay.hL) / 2;
    const int32_t q = r / 2;
    for (int32_t i = 0; i < count; ++i) {
        const double lnStep = std::log(static_cast<double>(data.nFeret) * steps[i]);
        const double lnValue = LogOrZero(values[i]);
        // A step of zero has no finite log; its mark is left out and the others are still drawn.
        if (!std::isfinite(lnStep) || !std::isfinite(lnValue))
            continue;
        out->emplace_back(PrimMark{MethodX(lay, data, steps[i]), MethodY(lay, lnValue), r, q});
    }
}

void DrawFittedLines(const GRAPHDATA& data, int nPage, const METHODLAYOUT& lay, CPrimitiveList* out)
{
    if (data.nLines[nPage] == 0)
        return;
    const int32_t columns[3] = {lay.x0 + TruncCoord(lay.W * static_cast<double>(0.06666667f)),
                                lay.x0 + TruncCoord(lay.W * static_cast<double>(0.46666667f)),
                                lay.x0 + TruncCoord(lay.W * static_cast<double>(0.93333334f))};
    for (int nLine = 1; nLine <= 2; ++nLine) {
        const std::optional<LINEFIT> fit = FitLine(data, nPage, nLine);
        if (!fit)
            continue;
        LOGPOINT a{};
        LOGPOINT b{};
        LineEndPoints(data, *fit, &a, &b);
        const float sFrom = (*data.pSteps)[fit->nFrom];
        const float sTo = (*data.pSteps)[fit->nTo];
        // Guards the line alone. The text rows below need no scale, so they are written even when
        // the line cannot be placed.
        const bool drawable = lay.bXScale && lay.bYScale && std::isfinite(a.y) && std::isfinite(b.y) &&
                              std::isfinite(std::log(static_cast<double>(data.nFeret) * sFrom)) &&
                              std::isfinite(std::log(static_cast<double>(data.nFeret) * sTo));
        if (drawable)
            out->emplace_back(PrimLine{MethodX(lay, data, sFrom), MethodY(lay, a.y), MethodX(lay, data, sTo),
                                    MethodY(lay, b.y), 2, LineColour(nLine)});

        const std::array<TEXTROW, 4> rows = LineTexts(*fit, nPage, nLine);
        const int32_t left = columns[nLine - 1];
        const int32_t right = columns[nLine];
        for (int j = 0; j < 4; ++j) {
            // Rows stack upwards from just above the x axis, so row 0 is the lowest and the line's
            // name the highest. With hC 20 they are 30 pixels apart.
            const int32_t top = lay.y0 - lay.H / 15 - j * ((3 * lay.hC) / 2);
            AddText(out, left, top, right, top + lay.hC, rows[j].text, rows[j].colour);
        }
    }
}

} // namespace

CPrimitiveList DrawMethodPage(const GRAPHDATA& data, int nPage, const PAGESOURCE& source)
{
    CPrimitiveList out;
    const MeasuringMethod* method = MethodOfPage(nPage);
    // DrawMarks and DrawFittedLines use these pointers without testing them again.
    if (!method || !data.pSteps || !GraphPageValues(data, nPage))
        return out;

    const PAGERECT rc = DrawPageFrame(source, &out);
    const METHODLAYOUT lay = LayoutMethodPage(data, nPage, rc);

    const PrimFont titleFont = MakeFont(lay.hT, lay.wT, false, FontFamily::swiss);
    const PrimFont captionFont = MakeFont(lay.hC, lay.wC, true, FontFamily::modern);
    LABELS labels{MakeFont(lay.hL, lay.wL, false, FontFamily::swiss), CLabelRule(rc)};
    // The captions are drawn after the ticks but must be registered before them, each with the
    // font it is drawn in, or labels could be placed over them.
    labels.rule.AddObstacle(titleFont, PageTitle(lay, *method));
    labels.rule.AddObstacle(captionFont, AxisCaption(lay, *method));
    labels.rule.AddObstacle(captionFont, StepCaption(lay));

    out.emplace_back(titleFont);
    out.emplace_back(PageTitle(lay, *method));

    // Each axis runs past the origin by the length of the other axis's long ticks, so the two
    // cross there.
    AddLine(&out, lay.x0 - lay.W / 70, lay.y0, lay.xR, lay.y0);
    AddLine(&out, lay.x0, lay.y0 + lay.H / 50, lay.x0, lay.y0 - lay.H);
    out.emplace_back(labels.font);

    DrawValueTicks(lay, *method, &labels, &out);
    DrawStepTicks(data, lay, &labels, &out);
    DrawMarks(data, nPage, lay, &out);

    // The rows of the fitted lines use this font too, as DrawFittedLines sets none of its own.
    out.emplace_back(captionFont);
    out.emplace_back(AxisCaption(lay, *method));
    out.emplace_back(StepCaption(lay));

    DrawFittedLines(data, nPage, lay, &out);
    return out;
}

void ResolveMethodPageEnds(GRAPHDATA* pData, int nPage, const PAGESOURCE& source)
{
    if (!MethodOfPage(nPage) || !pData->pSteps || !GraphPageValues(*pData, nPage) || pData->nLines[nPage] == 0)
        return;
    // PageRect gives the rectangle without drawing anything. It has to agree with the one
    // DrawPageFrame returns, or the ends would be resolved against a different axis from the one
    // drawn.
    const METHODLAYOUT lay = LayoutMethodPage(*pData, nPage, PageRect(source));
    // Without a step scale the factor is 0 and a position cannot be turned back into a step, so
    // pending ends are left as they are.
    if (lay.bXScale)
        ResolvePendingEnds(pData, nPage, lay.x0, lay.nOffsetX, lay.fScaleX);
}
