#include "gui/image/colour_block.h"

#include <QBuffer>
#include <QImageWriter>

#include "gui/image/bmp_bytes.h"
#include "gui/image/pixel_limit.h"

HGLOBAL DibOfColourImage(const QImage& image, QString* pWhy)
{
    if (image.isNull()) {
        *pWhy = QStringLiteral("the picture can't be read");
        return nullptr;
    }
    const std::string over =
        PixelBudgetWhyNot(DesktopPixelBudget(), uint64_t(image.width()), uint64_t(image.height()), 4);
    if (!over.empty()) {
        *pWhy = QString::fromStdString(over);
        return nullptr;
    }
    // Qt's writer keeps 1- and 8-bit pictures indexed: as 32-bit they are
    // written with 24 bits a pixel, so that no colour index stands for a grey.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (rgb.isNull() || !writer.write(rgb)) {
        *pWhy = QStringLiteral("out of memory for the picture");
        return nullptr;
    }
    return DibFromBmpBytes(bytes, pWhy);
}
