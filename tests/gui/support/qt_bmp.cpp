/*
 * Encodes a QImage as BMP file bytes held in memory, through Qt's writer.
 */
#include "support/qt_bmp.h"

#include <QBuffer>
#include <QImageWriter>

QByteArray QtBmp(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "bmp").write(image);
    return bytes;
}
