/*
 * Builds the drawing list in one pass. It gathers the measured methods with their scaling ranges,
 * fixes one log step axis that all bands share, then stacks the bands, each with a value axis of
 * its own. The checks for an empty result come before the frame is drawn, so a record with nothing
 * to show gives a list with no entries at all. Each font entry goes into the list ahead of the
 * texts meant for it, so moving a text across one changes its face. The step ticks come once,
 * after the bands.
 */
#include "core/render/local_dimension_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/numerics/scaling_range.h"
#include "core/render/device_math.h"
#include "core/render/page_face.h"

namespace {

constexpr RGBCOLOR kPlateauBlue = kBlue;
constexpr RGBCOLOR kRangeRed = kRed;
// Bounds on tick series, whatever the values.
constexpr int kMaxTicks = 100;

const char kDash[] = "\xE2\x80\x93"; // U+2013, a range
const char kPlusMinus[] = "\xC2\xB1";

std::string Printed(const char* fmt, double v)
{
    // A huge double printed with "%.3f" can run past 300 characters; snprintf cuts it to 63 and
    // still ends it with a null.
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// Pixels with a decimal below 100 and whole above, as the reports write them.
std::string PixelText(double px) { return Printed(px < 100 ? "%.1f" : "%.0f", px); }

PrimFont Font(int32_t h, int32_t w, bool italic)
{
    return PrimFont{h, w, kNormalWeight, italic, FontFamily::swiss, kFace};
}

void AddText(CPrimitiveList* out, int32_t l, int32_t t, int32_t r, int32_t b, std::string text,
             RGBCOLOR colour = kBlack)
{
    out->emplace_back(PrimText{PAGERECT{l, t, r, b}, colour, std::move(text)});
}

void AddLine(CPrimitiveList* out, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t pen = 1,
             RGBCOLOR colour = kBlack)
{
    out->emplace_back(PrimLine{x0, y0, x1, y1, pen, colour});
}

// The step axis: ln(step in pixels) across the plot, with a little room at
// both ends so the first and last points stay off the frame.
struct STEPAXIS {
    int32_t xLeft;
    int32_t xRight;
    double lnLo;
    double lnHi;
    int32_t X(double lnStep) const
    {
        // Needs lnHi above lnLo, which the page ensures by widening narrow axes. With xLeft 100,
        // xRight 500 and logs from 0 to 4, ln 1 lands at x 200.
        return TruncCoord(xLeft + (lnStep - lnLo) / (lnHi - lnLo) * (double(xRight) - xLeft));
    }
};

// A band's value axis: local dimension from lo at yBottom to hi at yTop.
struct BAND {
    int32_t yTop;
    int32_t yBottom;
    double lo;
    double hi;
    // Device y grows downwards, so the value's share of the height is taken off yBottom. With yTop
    // 100, yBottom 300 and a range of 1.0 to 1.5, 1.25 lands at y 200.
    int32_t Y(double d) const { return TruncCoord(yBottom - (d - lo) / (hi - lo) * (double(yBottom) - yTop)); }
};

struct METHODSERIES {
    const MeasuringMethod* method;
    SCALINGRANGE range;
};

double StepPixels(const GRAPHDATA& data, int32_t step)
{
    // Steps are fractions of the Feret diameter: 0.1 of 200 pixels is 20. The index must lie
    // within *pSteps, which must be set.
    return double((*data.pSteps)[size_t(step)]) * double(data.nFeret);
}

// The range of dimensions a band shows: its defined values and its fits,
// out to tenths, at least two tenths tall.
void BandRange(const METHODSERIES& s, double* pLo, double* pHi)
{
    // The limits start inverted, so the first finite value replaces both, and they stay inverted
    // when there is none.
    double lo = INFINITY, hi = -INFINITY;
    auto take = [&](double v) {
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    };
    for (const std::optional<double>& d : s.range.localDimension)
        if (d)
            take(*d);
    for (const PLATEAU& p : s.range.plateaus)
        take(p.fFD);
    // No finite value at all: the band still gets an axis, from 0 to 2.
    if (!(lo <= hi)) {
        lo = 0.0;
        hi = 2.0;
    }
    // The small offset moves a value lying exactly on a tenth out to the next one, so it does not
    // sit on the band's edge: 1.2 alone gives 1.1 to 1.3.
    lo = std::floor(lo * 10.0 - 1e-9) / 10.0;
    hi = std::ceil(hi * 10.0 + 1e-9) / 10.0;
    // A value of 1.25 alone gives 1.2 to 1.3 above, which is widened here to 1.15 to 1.35. BAND::Y
    // divides by this height.
    if (hi - lo < 0.2) {
        const double mid = (lo + hi) / 2.0;
        lo = mid - 0.1;
        hi = mid + 0.1;
    }
    *pLo = lo;
    *pHi = hi;
}

void DrawBandTicks(const BAND& band, int32_t x0, int32_t tick, int32_t wL, int32_t hL, CPrimitiveList* out)
{
    const double span = band.hi - band.lo;
    // Spacing grows with the span to keep the labels few: a span of 0.5 is ticked every 0.1, a
    // span of 5 every 1 and a span of 13 every 3.
    const double every = span <= 0.6 ? 0.1 : span <= 1.2 ? 0.2 : span <= 3.0 ? 0.5 : std::ceil(span / 6.0);
    const int decimals = every < 0.99 ? 1 : 0;
    // The first multiple of the spacing inside the band: from 1.15 with a spacing of 0.1 it is
    // 1.2. The tolerance keeps a tick that equals band.lo from being rounded up to the next one.
    const double first = std::ceil(band.lo / every - 1e-9) * every;
    for (int k = 0; k < kMaxTicks; ++k) {
        // Multiplied out from k instead of summed, so rounding errors do not build up along the
        // axis.
        const double t = first + k * every;
        if (t > band.hi + 1e-9)
            break;
        const int32_t y = band.Y(t);
        AddLine(out, x0, y, x0 - tick, y);
        AddText(out, x0 - tick - 6 * wL - 2, y - hL / 2 - 2, x0 - tick - 1, y + hL / 2 + 2,
                Printed(decimals ? "%.1f" : "%.0f", t));
    }
}

void DrawStepTicks(const STEPAXIS& axis, int32_t y, int32_t tick, int32_t wL, int32_t hL, CPrimitiveList* out)
{
    // Decades of pixels, with the steps between them ticked short; an axis
    // with fewer than two decades on it has every tick labelled instead.
    const int first = int(std::floor(axis.lnLo / std::log(10.0)));
    // An axis from 3 to 200 pixels has 10 and 100 on it, so those two alone are labelled. One from
    // 5 to 80 has just 10, so 5, 6 and so on up to 80 get labels too.
    const int last = int(std::ceil(axis.lnHi / std::log(10.0)));
    const auto inside = [&](double ln) { return ln >= axis.lnLo - 1e-9 && ln <= axis.lnHi + 1e-9; };
    int decades = 0;
    for (int e = first; e <= last && e - first < kMaxTicks; ++e)
        decades += inside(e * std::log(10.0));
    for (int e = first; e <= last && e - first < kMaxTicks; ++e) {
        // Stops at 9 because ten times this power is the first tick of the next decade.
        for (int m = 1; m <= 9; ++m) {
            const double px = m * std::pow(10.0, e);
            const double ln = std::log(px);
            if (!inside(ln))
                continue;
            const int32_t x = axis.X(ln);
            AddLine(out, x, y, x, y + (m == 1 ? tick : tick / 2));
            if (m == 1 || decades < 2)
                AddText(out, x - 4 * wL, y + tick + 1, x + 4 * wL, y + tick + 1 + hL + 2,
                        Printed(px < 1.0 ? "%.1f" : "%.0f", px));
        }
    }
}

std::string Caption(const GRAPHDATA& data, const METHODSERIES& s)
{
    std::string text = s.method->name;
    text += ": ";
    if (!s.range.fit)
        return text + "no scaling range";
    const LINEFIT& l = *s.range.fit;
    text += "suggested FD = " + Printed("%.3f", l.fFD) + " " + kPlusMinus + " " + Printed("%.3f", l.fErr) +
            ", steps " + std::to_string(l.nFrom) + kDash + std::to_string(l.nTo) + " (" +
            PixelText(StepPixels(data, l.nFrom)) + kDash + PixelText(StepPixels(data, l.nTo)) + " px)";
    // The suggested range is itself one of the plateaus, so it is taken off the count. This relies
    // on a fit coming with at least one plateau, its own.
    const size_t others = s.range.plateaus.size() - 1;
    if (others > 0)
        text += others == 1 ? "; 1 other plateau" : "; " + std::to_string(others) + " other plateaus";
    return text;
}

void DrawBand(const GRAPHDATA& data, const METHODSERIES& s, const STEPAXIS& axis, const BAND& band, int32_t hL,
              int32_t wL, CPrimitiveList* out)
{
    const int32_t tick = std::max<int32_t>(2, (axis.xRight - axis.xLeft) / 70);
    AddLine(out, axis.xLeft, band.yTop, axis.xLeft, band.yBottom);
    AddLine(out, axis.xLeft, band.yBottom, axis.xRight, band.yBottom);
    DrawBandTicks(band, axis.xLeft, tick, wL, hL, out);
    AddText(out, axis.xLeft, band.yTop - hL - 4, axis.xRight, band.yTop, Caption(data, s));

    // The series, broken where the local dimension is not defined.
    PrimPolyline run;
    // Ends the current run. Gaps in a row add nothing, since an empty run is not put out, and the
    // run is reset because a moved-from object has no content to rely on.
    auto flush = [&]() {
        if (!run.points.empty())
            out->emplace_back(std::move(run));
        run = PrimPolyline{};
    };
    const std::vector<std::optional<double>>& dims = s.range.localDimension;
    for (size_t i = 0; i < dims.size(); ++i) {
        const double px = StepPixels(data, int32_t(i));
        // The size is tested before its log is taken; a step that fails ends the run, so no line
        // is drawn across it.
        if (dims[i] && std::isfinite(*dims[i]) && px > 0.0)
            run.points.push_back(DEVPOINT{axis.X(std::log(px)), band.Y(*dims[i])});
        else
            flush();
    }
    // The loop flushes at gaps only, so a run that reaches the last step is put out here.
    flush();

    // Other plateaus first, so the suggested range is drawn over them.
    const std::optional<LINEFIT>& fit = s.range.fit;
    for (const PLATEAU& p : s.range.plateaus) {
        // The suggested range is recognised by its two end steps and skipped, as it gets its red
        // lines below.
        if (fit && p.nFrom == fit->nFrom && p.nTo == fit->nTo)
            continue;
        const int32_t y = band.Y(p.fFD);
        AddLine(out, axis.X(std::log(StepPixels(data, p.nFrom))), y, axis.X(std::log(StepPixels(data, p.nTo))), y, 2,
                kPlateauBlue);
    }
    if (fit) {
        const int32_t xFrom = axis.X(std::log(StepPixels(data, fit->nFrom)));
        const int32_t xTo = axis.X(std::log(StepPixels(data, fit->nTo)));
        AddLine(out, xFrom, band.yTop, xFrom, band.yBottom, 2, kRangeRed);
        AddLine(out, xTo, band.yTop, xTo, band.yBottom, 2, kRangeRed);
        const int32_t y = band.Y(fit->fFD);
        AddLine(out, xFrom, y, xTo, y, 2, kRangeRed);
    }
}

} // namespace

CPrimitiveList DrawLocalDimensionPage(const GRAPHDATA& data, const PAGESOURCE& source)
{
    CPrimitiveList out;
    // Without a positive Feret diameter no step has a size in pixels to place on a log axis.
    if (!data.pSteps || data.pSteps->empty() || data.nFeret <= 0)
        return out;
    std::vector<METHODSERIES> series;
    for (const MeasuringMethod& m : kMeasuringMethods)
        if (GraphPageMeasured(data, m.page))
            series.push_back(METHODSERIES{&m, SuggestScalingRange(data, m.page)});
    if (series.empty())
        return out;

    // Steps that are no size (a hostile record) are left off the axis.
    double lnLo = INFINITY, lnHi = -INFINITY;
    for (size_t i = 0; i < data.pSteps->size(); ++i) {
        const double px = StepPixels(data, int32_t(i));
        if (px > 0.0 && std::isfinite(px)) {
            lnLo = std::min(lnLo, std::log(px));
            lnHi = std::max(lnHi, std::log(px));
        }
    }
    // Still inverted when no step had a usable size.
    if (!(lnLo <= lnHi))
        return out;
    // Steps that are all 20 pixels give ln 3.0, widened to 2.5 to 3.5, or about 12 to 33 pixels.
    // This also keeps the divisor in STEPAXIS::X above zero.
    if (lnHi - lnLo < 1.0) {
        const double mid = (lnLo + lnHi) / 2.0;
        lnLo = mid - 0.5;
        lnHi = mid + 0.5;
    }
    const double margin = (lnHi - lnLo) / 40.0;

    const PAGERECT rc = DrawPageFrame(source, &out);
    // On a page 1000 wide starting at 0, x0 is 100 and xR is 955.
    const int32_t x0 = rc.left + (rc.right - rc.left) / 10;
    const int32_t xR = rc.right - (rc.right - x0) / 20;
    const int32_t yAxis = rc.top + 9 * (rc.bottom - rc.top) / 10;
    const int32_t W = xR - x0;
    // The lower bounds keep font sizes at 1 or more on a page so small that the divisions reach
    // zero.
    const int32_t hT = std::max<int32_t>(1, (rc.bottom - rc.top) / 14 - 2);
    const int32_t wT = std::max<int32_t>(1, W / 30);
    const int32_t hL = std::max<int32_t>(1, hT / 2);
    const int32_t wL = std::max<int32_t>(1, wT / 3);
    const STEPAXIS axis{x0, xR, lnLo - margin, lnHi + margin};

    out.emplace_back(Font(hT, wT, false));
    AddText(&out, x0, rc.top + 2, xR, rc.top + hT + 2, "Local dimension vs Step");
    out.emplace_back(Font(hL, wL, false));

    // Bands share the height under the title, each with room for its caption.
    const int32_t top = rc.top + hT + 4;
    const int32_t n = int32_t(series.size());
    // Whole pixels per band; up to n - 1 pixels are left over under the last one.
    const int32_t pitch = (yAxis - top) / n;
    for (int32_t i = 0; i < n; ++i) {
        BAND band{};
        // The caption's box starts at yTop - hL - 4, so this offset leaves it 2 pixels below the
        // start of the band's share.
        band.yTop = top + i * pitch + hL + 6;
        band.yBottom = top + (i + 1) * pitch - hL / 2;
        BandRange(series[size_t(i)], &band.lo, &band.hi);
        // On a page too short for its bands the range comes out empty or reversed, and the band is
        // left out.
        if (band.yBottom > band.yTop)
            DrawBand(data, series[size_t(i)], axis, band, hL, wL, &out);
    }
    DrawStepTicks(axis, yAxis - hL / 2, std::max<int32_t>(2, W / 70), wL, hL, &out);

    out.emplace_back(Font(hL, wL, true));
    AddText(&out, rc.left, rc.bottom - 4 - hL, rc.right, rc.bottom - 4, "Step (pixels)");
    // The box ends left of the band tick labels, which are 6 * wL wide, and is centred on the
    // height the bands share.
    AddText(&out, rc.left, top + (yAxis - top) / 2 - hL / 2 - 1, x0 - W / 35 - 6 * wL, top + (yAxis - top) / 2 + hL,
            "D");
    return out;
}
