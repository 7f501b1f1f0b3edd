#include "core/render/label_rule.h"

#include <algorithm>
#include <cmath>

#include "core/render/device_math.h"
#include "core/render/times_metrics.h"

namespace {

// A positive height names the cell, a negative one the em (as drawn).
double EmOf(const PrimFont& font)
{
    return font.nHeight > 0 ? font.nHeight / kTimesCellEm : -static_cast<double>(font.nHeight);
}

// Labels are digits and points, captions capitals and lowercase: what may
// touch is above the baseline, so a text reaches down to it and no further.
double AscentOf(const PrimFont& font)
{
    return EmOf(font) * kTimesAscentEm;
}

// Less than one unit of overhang, half a unit a side, is not seen as a cut.
constexpr double kCutTolerance = 1.0;
constexpr double kLabelGapEm = 0.5;

} // namespace

double TextAdvance(const PrimFont& font, const std::string& text)
{
    const double em = EmOf(font);
    const double stretch = font.nWidth > 0 && em > 0.0 ? font.nWidth / (kTimesAverageWidthEm * em) : 1.0;
    return stretch * TimesTextWidthEm(text, font.bItalic) * em;
}

PAGERECT TextExtent(const PrimFont& font, const PrimText& text)
{
    const PAGERECT& box = text.box;
    const double width = TextAdvance(font, text.text);
    const double mid = (static_cast<double>(box.left) + box.right) / 2.0;
    PAGERECT r;
    r.left = std::max(box.left, TruncCoord(std::floor(mid - width / 2.0)));
    r.right = std::min(box.right, TruncCoord(std::ceil(mid + width / 2.0)));
    r.top = box.top;
    r.bottom = std::min(box.bottom, TruncCoord(std::ceil(box.top + AscentOf(font))));
    return r;
}

bool Intersect(const PAGERECT& a, const PAGERECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void CLabelRule::AddObstacle(const PrimFont& font, const PrimText& text)
{
    if (!text.text.empty())
        m_taken.push_back(TextExtent(font, text));
}

bool CLabelRule::Place(const PrimFont& font, PrimText* label, Keep keep)
{
    PAGERECT& box = label->box;
    const double width = TextAdvance(font, label->text);
    const double boxWidth = static_cast<double>(box.right) - box.left;
    if (width > boxWidth + kCutTolerance) {
        const int32_t grow = TruncCoord(std::ceil(width - boxWidth));
        if (keep == Keep::right) {
            box.left -= grow;
        } else {
            box.left -= grow / 2 + grow % 2;
            box.right += grow / 2;
        }
    }
    const PAGERECT ink = TextExtent(font, *label);
    // Neighbours keep a gap of half an em (about a digit) between them, so
    // that "0.3" and "0.4" never read as one number, whatever the renderer's
    // rounding of a stretched face.
    const int32_t gap = TruncCoord(std::ceil(EmOf(font) * kLabelGapEm / 2.0));
    const PAGERECT padded{ink.left - gap, ink.top, ink.right + gap, ink.bottom};
    if (ink.left < m_page.left || ink.right > m_page.right || ink.top < m_page.top || ink.bottom > m_page.bottom)
        return false;
    for (const PAGERECT& r : m_taken)
        if (Intersect(r, padded))
            return false;
    m_taken.push_back(padded);
    return true;
}
