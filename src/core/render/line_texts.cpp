#include "core/render/line_texts.h"

#include "core/render/format_fixed.h"

namespace {

const char kPlusMinus[] = "\xC2\xB1"; // U+00B1

} // namespace

std::array<TEXTROW, 4> LineTexts(const LINEFIT& fit, int /*nPage*/, int nLine)
{
    // Line 1's error has four decimals in printf's way, line 2's three.
    const std::string err = nLine == 2 ? FormatFixed(fit.fErr, 3) : FormatPrintfFixed(fit.fErr, 4);
    return {{
        {"FD = " + FormatFixed(fit.fFD, 2) + " " + kPlusMinus + " " + err, kBlack},
        {"R = " + FormatFixed(fit.fR, 2), kBlack},
        {"Y = " + FormatFixed(fit.fSlope, 2) + "X + b", kBlack},
        {nLine == 2 ? "LINE 2" : "LINE 1", LineColour(nLine)},
    }};
}

RGBCOLOR LineColour(int nLine)
{
    return nLine == 2 ? kBlue : kRed;
}
