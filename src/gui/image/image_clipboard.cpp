#include "gui/image/image_clipboard.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>

#include "gui/image/bmp_bytes.h"
#include "gui/image/dib_image.h"

QMimeData* ImageMimeData(HGLOBAL hDib)
{
    const QByteArray bytes = DibToBmpBytes(hDib);
    if (bytes.isEmpty())
        return nullptr;
    auto* pData = new QMimeData;
    pData->setData(kImageMimeType, bytes);
    const QImage image = DibDecodeImage(hDib);
    if (!image.isNull())
        pData->setImageData(image);
    return pData;
}

bool ImageMimeDataHasImage(const QMimeData* pData)
{
    return pData && (pData->hasFormat(kImageMimeType) || pData->hasImage());
}

namespace {

HGLOBAL BlockFromImage(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    // Qt's writer keeps 1- and 8-bit images indexed and writes every other
    // kind as 24 bits; an alpha channel has no place in the block.
    const QImage opaque = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_RGB32) : image;
    if (!writer.write(opaque))
        return nullptr;
    return DibFromBmpBytes(bytes);
}

} // namespace

HGLOBAL ImageBlockFromMimeData(const QMimeData* pData)
{
    if (!pData)
        return nullptr;
    if (pData->hasFormat(kImageMimeType)) {
        if (HGLOBAL hDib = DibFromBmpBytes(pData->data(kImageMimeType)))
            return hDib;
    }
    if (pData->hasImage())
        return BlockFromImage(qvariant_cast<QImage>(pData->imageData()));
    return nullptr;
}
