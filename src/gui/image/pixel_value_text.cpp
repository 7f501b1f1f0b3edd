/*
 * Checks the pixel against the block's own size, then takes its value from the stored index where
 * the block draws from its rows and from the decoded copy otherwise.
 */
#include "gui/image/pixel_value_text.h"

#include "core/image/dib.h"
#include "core/image/dib_indexes.h"
#include "gui/image/dib_image.h"

QString PixelValueText(HGLOBAL hDib, const QImage& decoded, const QPoint& pixel)
{
    if (!hDib || pixel.x() < 0 || pixel.y() < 0)
        return QString();
    int w = 0, h = 0;
    {
        CGlobalLock lock(hDib);
        if (!lock.get())
            return QString();
        w = DibPixelWidth(lock.get());
        h = DibPixelHeight(lock.get());
    }
    if (pixel.x() >= w || pixel.y() >= h)
        return QString();
    const QString where = QStringLiteral("Pixel %1, %2: ").arg(pixel.x()).arg(pixel.y());
    // With h = 100, view row 0 is looked up as stored row 100 - 1 - 0 = 99.
    if (DibDrawsFromRows(hDib)) {
        // Stored rows count from the bottom.
        const int32_t v = DibPixelIndex(hDib, pixel.x(), h - 1 - pixel.y());
        const QVector<QRgb> table = DibColorTable256(hDib);
        if (v < 0)
            return QString();
        // An index beyond the table shows as black instead of reading past its end.
        const QRgb c = v < table.size() ? table[v] : qRgb(0, 0, 0);
        return where + QStringLiteral("index %1 (%2, %3, %4)").arg(v).arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
    }
    if (decoded.isNull() || pixel.x() >= decoded.width() || pixel.y() >= decoded.height())
        return QString();
    const QRgb c = decoded.pixel(pixel);
    // For equal channels qGray gives back that same value, so nothing is lost by showing one
    // number.
    if (qRed(c) == qGreen(c) && qGreen(c) == qBlue(c))
        return where + QStringLiteral("grey %1").arg(qGray(c));
    return where + QStringLiteral("colour (%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}
