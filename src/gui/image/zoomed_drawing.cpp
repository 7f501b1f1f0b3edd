/*
 * Builds the picture of a zoomed view by going backwards: for each pixel of the visible rectangle,
 * ImagePixelAt says which source pixel it shows, and that colour is copied without blending.
 * Columns are mapped once up front and rows as they are reached. The result has the size of the
 * visible rectangle, or is null when there is nothing to draw or no memory for it.
 */
#include "gui/image/zoomed_drawing.h"

#include <vector>

QImage ZoomedPart(const QImage& source, const CZoom& zoom, const QRect& visible)
{
    if (source.isNull() || visible.isEmpty())
        return QImage();
    QImage out(visible.size(), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return out;
    out.fill(Qt::transparent);
    // Indexed images look their colours up; others are read as 32-bit once.
    const bool indexed = source.format() == QImage::Format_Indexed8;
    const QImage rgb = indexed ? QImage() : source.convertToFormat(QImage::Format_RGB32);
    const QVector<QRgb> table = indexed ? source.colorTable() : QVector<QRgb>();
    // A column's source x does not depend on the row, so one table serves every row.
    std::vector<int> columns(size_t(visible.width()));
    for (int dx = 0; dx < visible.width(); ++dx)
        columns[size_t(dx)] = ImagePixelAt(QPoint(visible.left() + dx, 0), zoom).x();
    for (int dy = 0; dy < visible.height(); ++dy) {
        const int sy = ImagePixelAt(QPoint(0, visible.top() + dy), zoom).y();
        if (sy < 0 || sy >= source.height())
            continue;
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(dy));
        if (indexed) {
            const uchar* from = source.constScanLine(sy);
            for (int dx = 0; dx < visible.width(); ++dx) {
                const int sx = columns[size_t(dx)];
                if (sx >= 0 && sx < source.width()) {
                    const uchar v = from[sx];
                    // An index past the colour table draws black: with 2 entries, index 5 gives
                    // 0xFF000000. Alpha is forced to opaque, as the table's own alpha need not be.
                    line[dx] = v < table.size() ? (table[v] | 0xFF000000u) : 0xFF000000u;
                }
            }
        } else {
            const auto* from = reinterpret_cast<const QRgb*>(rgb.constScanLine(sy));
            for (int dx = 0; dx < visible.width(); ++dx) {
                const int sx = columns[size_t(dx)];
                if (sx >= 0 && sx < source.width())
                    line[dx] = from[sx] | 0xFF000000u;
            }
        }
    }
    return out;
}
