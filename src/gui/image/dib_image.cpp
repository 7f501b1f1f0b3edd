#include "gui/image/dib_image.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "gui/image/bmp_bytes.h"
#include "core/image/dib.h"
#include "core/image/dib_indexes.h"

bool DibDrawsFromRows(HGLOBAL hDib)
{
    // The same blocks the analysis accepts: the rows are known to be there.
    return DibIsAnalysable(hDib);
}

QImage DibDecodeImage(HGLOBAL hDib)
{
    // Indexed images draw from the same colour indexes the analysis reads.
    std::vector<uint8_t> plane;
    if (DibReadIndexes(hDib, &plane)) {
        int w, h;
        {
            CGlobalLock lock(hDib);
            w = DibPixelWidth(lock.get());
            h = DibPixelHeight(lock.get());
        }
        const qsizetype stride = qsizetype(DibRowBytes(w, 8));
        QImage image(w, h, QImage::Format_Indexed8);
        if (image.isNull())
            return {};
        image.setColorTable(DibColorTable256(hDib));
        for (int y = 0; y < h; ++y)
            std::copy_n(&plane[size_t(h - 1 - y) * size_t(stride)], w, image.scanLine(y));
        return image;
    }
    QByteArray bytes = DibToBmpBytes(hDib);
    if (bytes.isEmpty())
        return {};
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    QImage image = reader.read();
    // A 0 x 0 image comes back null, which draws nothing: the same answer.
    return image;
}

QVector<QRgb> DibColorTable256(HGLOBAL hDib)
{
    QVector<QRgb> table(256, qRgb(0, 0, 0));
    const std::vector<PALETTEENTRY> entries = DibMakePalette(hDib);
    const size_t n = std::min<size_t>(entries.size(), 256);
    for (size_t i = 0; i < n; ++i)
        table[int(i)] = qRgb(entries[i].peRed, entries[i].peGreen, entries[i].peBlue);
    return table;
}

QImage DibRowsImage(const uint8_t* pDib, const QVector<QRgb>& table)
{
    const int w = DibPixelWidth(pDib);
    const int h = DibPixelHeight(pDib);
    const qsizetype stride = qsizetype(DibRowBytes(w, 8));
    // The const constructor wraps the rows; setting the colour table only
    // detaches the metadata, never the pixels.
    QImage rows(static_cast<const uchar*>(DibBitsPtr(pDib)), w, h, stride, QImage::Format_Indexed8);
    rows.setColorTable(table);
    return rows;
}

int DibDraw(QPainter& painter, const QRect& dest, HGLOBAL hDib, const QImage& decoded)
{
    if (!hDib || dest.isEmpty())
        return 0;

    painter.save();
    // Nearest pixel, as a colour-on-colour stretch does; and the pixels go
    // to a PDF as they are, not through a lossy JPEG encoding.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    int rows = 0;
    if (DibDrawsFromRows(hDib)) {
        const QVector<QRgb> table = DibColorTable256(hDib);
        CGlobalLock lock(hDib);
        const uint8_t* p = lock.get();
        const int w = DibPixelWidth(p);
        const int h = DibPixelHeight(p);
        // The stored rows run bottom-up: a flipped painter puts row 0 at the
        // bottom of `dest`. The QImage only lives while the block is locked.
        const QImage stored = DibRowsImage(p, table);
        painter.translate(dest.left(), dest.top() + dest.height());
        painter.scale(1, -1);
        if (dest.width() == w && dest.height() == h)
            painter.drawImage(QPoint(0, 0), stored);
        else
            painter.drawImage(QRect(0, 0, dest.width(), dest.height()), stored);
        rows = h;
    } else if (!decoded.isNull()) {
        if (dest.size() == decoded.size())
            painter.drawImage(dest.topLeft(), decoded);
        else
            painter.drawImage(dest, decoded);
        rows = decoded.height();
    }
    painter.restore();
    return rows;
}
