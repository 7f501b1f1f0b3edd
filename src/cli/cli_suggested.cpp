/*
 * Turns a graph's measured steps into suggested line fits and prints them. SuggestFits gathers one
 * entry per measured method, and the text and JSON writers both start from that list, so they
 * agree on the methods and their order. AutoFitOf answers for a single page and searches only
 * where a range is possible. Wherever a range's step indexes are shown in pixels, they go through
 * StepPixels.
 */
#include "cli_suggested.h"

#include <cstdio>

#include "json_writer.h"

namespace {

// Takes a format with one double conversion. The text is cut at 63 characters rather than running
// past the buffer.
std::string Text(const char* fmt, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// Pixels with a decimal below 100 and whole above, "4.0", "210".
std::string PixelText(float px) { return Text(px < 100 ? "%.1f" : "%.0f", double(px)); }

const char kDash[] = "\xE2\x80\x93"; // U+2013, a range
const char kPlusMinus[] = "\xC2\xB1";

} // namespace

float StepPixels(const GRAPHDATA& data, int32_t step)
{
    // Steps are held as fractions of nFeret: a step of 0.25 with nFeret 200 is 50 pixels. The
    // product is formed in double and rounded once to float. The index is not checked here.
    return float(double((*data.pSteps)[size_t(step)]) * double(data.nFeret));
}

std::vector<CSuggestedFit> SuggestFits(const GRAPHDATA& data, double minDecades)
{
    std::vector<CSuggestedFit> fits;
    for (const MeasuringMethod& m : kMeasuringMethods) {
        if (!GraphPageMeasured(data, m.page))
            continue;
        CSuggestedFit f{&m, SuggestScalingRange(data, m.page, ScalingRuleOf(m.page, minDecades))};
        if (f.range.fit) {
            f.fromPx = StepPixels(data, f.range.fit->nFrom);
            f.toPx = StepPixels(data, f.range.fit->nTo);
        }
        // Kept even without a fit: the writers then say "no scaling range" or write nulls, and the
        // pixel ends stay 0.
        fits.push_back(std::move(f));
    }
    return fits;
}

CAutoFit AutoFitOf(const GRAPHDATA& data, int nPage, double minDecades)
{
    CAutoFit a;
    // One rule serves both the quick test and the search, so the two judge by the same minDecades.
    const SCALINGRULE rule = ScalingRuleOf(nPage, minDecades);
    // Most particles of a powder are too small for a range: not searched.
    if (!GraphPageMeasured(data, nPage) || !ScalingRangePossible(data, nPage, rule))
        return a;
    const SCALINGRANGE r = SuggestScalingRange(data, nPage, rule);
    // Only the fit is kept; the local dimensions and plateaus go with r.
    a.fit = r.fit;
    if (a.fit) {
        a.fromPx = StepPixels(data, a.fit->nFrom);
        a.toPx = StepPixels(data, a.fit->nTo);
    }
    return a;
}

void WriteSuggestedText(std::ostream& out, const GRAPHDATA& data, double minDecades)
{
    const std::vector<CSuggestedFit> fits = SuggestFits(data, minDecades);
    if (fits.empty())
        return;
    out << "\n";
    for (const CSuggestedFit& f : fits) {
        out << "suggested  " << f.method->name << "  ";
        if (!f.range.fit) {
            out << "no scaling range\n";
            continue;
        }
        // A row reads like "suggested  NAME  FD = 1.234 ± 0.012  R = 0.9998  steps 3–17 (4.0–210
        // px)".
        const LINEFIT& l = *f.range.fit;
        out << "FD = " << Text("%.3f", double(l.fFD)) << " " << kPlusMinus << " " << Text("%.3f", double(l.fErr))
            << "  R = " << Text("%.4f", double(l.fR)) << "  steps " << l.nFrom << kDash << l.nTo << " ("
            << PixelText(f.fromPx) << kDash << PixelText(f.toPx) << " px)\n";
        // Other plateaus: a crossover to look at before trusting the number.
        for (const PLATEAU& p : f.range.plateaus)
            if (p.nFrom != l.nFrom || p.nTo != l.nTo)
                out << "           also flat  FD = " << Text("%.3f", double(p.fFD)) << "  steps " << p.nFrom << kDash
                    << p.nTo << " (" << PixelText(StepPixels(data, p.nFrom)) << kDash
                    << PixelText(StepPixels(data, p.nTo)) << " px)\n";
    }
}

void WriteSuggestedJson(CJsonWriter& j, const GRAPHDATA& data, double minDecades)
{
    const std::vector<CSuggestedFit> fits = SuggestFits(data, minDecades);
    j.BeginObject("localDimension");
    for (const CSuggestedFit& f : fits) {
        j.BeginArray(f.method->cliWord);
        // A missing value is written as null, not left out, so the later ones keep their positions
        // in the array.
        for (const std::optional<double>& d : f.range.localDimension) {
            if (d)
                j.Float(nullptr, float(*d));
            else
                j.Null(nullptr);
        }
        j.EndArray();
    }
    j.EndObject();
    j.BeginObject("suggested");
    for (const CSuggestedFit& f : fits) {
        j.BeginObject(f.method->cliWord);
        const std::optional<LINEFIT>& l = f.range.fit;
        if (l) {
            j.Float("fd", l->fFD);
            j.Float("err", l->fErr);
            j.Float("r", l->fR);
            j.Int("from", l->nFrom);
            j.Int("to", l->nTo);
            j.Float("fromPx", f.fromPx);
            j.Float("toPx", f.toPx);
        } else {
            // The same keys in the same order as the branch above; a key added there belongs here
            // too.
            for (const char* key : {"fd", "err", "r", "from", "to", "fromPx", "toPx"})
                j.Null(key);
        }
        j.BeginArray("plateaus");
        for (const PLATEAU& p : f.range.plateaus) {
            // Three unnamed figures: from and to in pixels, then FD. Unlike the text rows, a
            // plateau equal to the fitted range is listed too.
            j.BeginArray();
            j.Float(nullptr, StepPixels(data, p.nFrom));
            j.Float(nullptr, StepPixels(data, p.nTo));
            j.Float(nullptr, p.fFD);
            j.EndArray();
        }
        j.EndArray();
        j.EndObject();
    }
    j.EndObject();
}
