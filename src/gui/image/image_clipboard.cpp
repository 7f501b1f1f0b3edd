#include "gui/image/image_clipboard.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>

#include "gui/image/bmp_bytes.h"
#include "gui/image/dib_image.h"
#include "gui/image/pixel_limit.h"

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

HGLOBAL Refuse(QString* pWhy, const QString& why)
{
    if (pWhy)
        *pWhy = QStringLiteral("Couldn't paste the image: ") + why;
    return nullptr;
}

HGLOBAL BlockFromImage(const QImage& image, QString* pWhy)
{
    if (image.isNull())
        return Refuse(pWhy, QStringLiteral("the picture on the clipboard can't be read"));
    // Made into a bitmap of up to 3 bytes a pixel, then read as one.
    const std::string over = PixelBudgetWhyNot(DesktopPixelBudget(), uint64_t(image.width()),
                                               uint64_t(image.height()), 4);
    if (!over.empty())
        return Refuse(pWhy, QString::fromStdString(over));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    // Qt's writer keeps 1- and 8-bit images indexed and writes every other
    // kind as 24 bits; an alpha channel has no place in the block.
    const QImage opaque = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_RGB32) : image;
    if (!writer.write(opaque))
        return Refuse(pWhy, QStringLiteral("the picture can't be made into a bitmap (") + writer.errorString() +
                                QStringLiteral(")"));
    QString why;
    if (HGLOBAL hDib = DibFromBmpBytes(bytes, &why))
        return hDib;
    return Refuse(pWhy, why);
}

} // namespace

HGLOBAL ImageBlockFromMimeData(const QMimeData* pData, QString* pWhy)
{
    if (pWhy)
        pWhy->clear();
    if (!pData)
        return nullptr;
    if (pData->hasFormat(kImageMimeType)) {
        // The bitmap alone decides: the picture a clipboard derives from the
        // same bytes would show whatever they fail to hold.
        QString why;
        if (HGLOBAL hDib = DibFromBmpBytes(pData->data(kImageMimeType), &why))
            return hDib;
        return Refuse(pWhy, QStringLiteral("the bitmap on the clipboard is not valid (") + why + QStringLiteral(")"));
    }
    if (pData->hasImage())
        return BlockFromImage(qvariant_cast<QImage>(pData->imageData()), pWhy);
    return nullptr;
}
