/*
 * Turns a page's font request into a QFont, converting its size from device units to points
 * through the device's vertical resolution, so the same request covers the same number of units on
 * each device.
 */
#include "gui/render/page_font.h"

#include <QPaintDevice>
#include <algorithm>
#include <cmath>

#include "core/render/times_metrics.h"

namespace {

QFont::StyleHint StyleHint(FontFamily family)
{
    switch (family) {
    case FontFamily::roman: return QFont::Serif;
    case FontFamily::modern: return QFont::TypeWriter;
    case FontFamily::swiss: break;
    }
    return QFont::SansSerif;
}

} // namespace

QFont PageFont(const PrimFont& font, const QPaintDevice* pDevice)
{
    QFont f(QString::fromStdString(font.face));
    f.setStyleHint(StyleHint(font.family), QFont::PreferQuality);
    f.setWeight(font.nWeight >= 700 ? QFont::Bold : QFont::Normal);
    f.setItalic(font.bItalic);
    // The same em and stretch as the page's SVG drawing: a cell height is
    // the face's ascent plus descent.
    const double em = font.nHeight > 0 ? font.nHeight / kTimesCellEm : -static_cast<double>(font.nHeight);
    const int dpi = pDevice && pDevice->logicalDpiY() > 0 ? pDevice->logicalDpiY() : 72;
    // An em of 100 units at 300 dpi becomes 24 points. The floor keeps the size above zero, which
    // Qt requires.
    f.setPointSizeF(std::max(em, 0.01) * 72.0 / dpi);
    if (font.nWidth > 0 && em > 0) {
        // The percentage is the wanted average width over the natural one at this em, clamped to
        // the range QFont accepts.
        const double stretch = 100.0 * font.nWidth / (kTimesAverageWidthEm * em);
        f.setStretch(std::clamp(static_cast<int>(std::lround(stretch)), 1, 4000));
    }
    f.setKerning(false);
    return f;
}
