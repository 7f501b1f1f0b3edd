#include "core/render/sheet_footer.h"

#include <algorithm>
#include <cmath>

#include "core/render/format_fixed.h"
#include "core/render/page_face.h"
#include "core/render/times_metrics.h"

namespace {

// Evenly spaced steps lie within rounding of their pixel sizes (a float
// fraction of the Feret diameter); log-spaced ones are whole pixels, and
// where they differ from the even sizes they differ by a good part of one.
constexpr double kGapTolerancePx = 0.25;

int32_t FooterHeight(const PAGERECT& frame)
{
    return std::max<int32_t>(8, (frame.bottom - frame.top) / 40);
}

int32_t FooterGap(int32_t nHeight)
{
    return std::max<int32_t>(2, nHeight / 2);
}

} // namespace

bool StepsLogSpaced(const GRAPHDATA& data)
{
    const std::vector<float>& steps = GraphSteps(data);
    const size_t n = steps.size();
    if (n < 2 || data.nFeret <= 0)
        return false;
    // The even spacing the analysis makes from the settled limits: whole
    // pixel sizes dMin and dMax, inc = (dMax - dMin + 1) / n apart.
    const double F = double(data.nFeret);
    const double dMin = std::round(double(data.fMinStep) * F);
    const double dMax = std::round(double(data.fMaxStep) * F);
    const double inc = double(float((dMax - dMin + 1.0) / double(n)));
    for (size_t i = 0; i < n; ++i)
        if (std::fabs(double(steps[i]) * F - (double(i) * inc + dMin)) > kGapTolerancePx)
            return true;
    return false;
}

std::string SheetFooterText(const GRAPHDATA& data, const std::string& document, const std::string& image,
                            const std::string& date)
{
    std::string text = document;
    if (!image.empty())
        text += " | image: " + image;
    text += " | limits " + FormatFixed(data.fMinStep, 4) + " to " + FormatFixed(data.fMaxStep, 4) + " Feret d., " +
            std::to_string(data.nSteps) + (data.nSteps == 1 ? " step" : " steps");
    if (StepsLogSpaced(data))
        text += ", log";
    if (!date.empty())
        text += " | " + date;
    return text;
}

void DrawSheetFooter(const PAGERECT& frame, const std::string& text, CPrimitiveList* out)
{
    int32_t nHeight = FooterHeight(frame);
    const int32_t gap = FooterGap(nHeight);
    // The cell height whose em sets the text as wide as the frame.
    const double widthEm = TimesTextWidthEm(text, false);
    const double room = double(frame.right) - frame.left - 2.0 * gap;
    if (widthEm > 0 && room > 0) {
        const double fitting = std::floor(room / widthEm * kTimesCellEm);
        if (fitting < nHeight)
            nHeight = std::max<int32_t>(1, int32_t(fitting));
    }
    out->emplace_back(PrimFont{nHeight, 0, kNormalWeight, false, FontFamily::roman, kFace});
    const int32_t top = frame.bottom + gap;
    out->emplace_back(PrimText{PAGERECT{frame.left, top, frame.right, top + nHeight}, kBlack, text});
}

int32_t SheetFooterBottom(const PAGERECT& frame)
{
    const int32_t nHeight = FooterHeight(frame);
    return frame.bottom + 2 * FooterGap(nHeight) + nHeight;
}

PAGESOURCE SheetPageSource(const PAGESOURCE& sheet)
{
    if (!sheet.bPrinting || PageRect(sheet).bottom < sheet.nHeight)
        return sheet;
    PAGESOURCE page = sheet;
    // The strip of the shorter page is no taller than that of the whole sheet.
    const PAGERECT whole = PageRect(sheet);
    page.nHeight = std::max<int32_t>(0, sheet.nHeight - (SheetFooterBottom(whole) - whole.bottom));
    return page;
}
