#include "import/image_import.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

bool ImportGreyImage(const std::string& path, CGreyImage* pImage, std::string* pWhy)
{
    QImageReader reader(QFile::decodeName(path.c_str()));
    const QSize declared = reader.size();
    if (!reader.canRead()) {
        *pWhy = "not an image this program can read (" + reader.errorString().toStdString() + ")";
        return false;
    }
    if (declared.isValid() && uint64_t(declared.width()) * uint64_t(declared.height()) > kMaxImportPixels) {
        *pWhy = "the image declares " + std::to_string(declared.width()) + " x " +
                std::to_string(declared.height()) + " pixels, more than the 2^28 this program imports";
        return false;
    }
    QImageReader::setAllocationLimit(int(kMaxImportPixels * 8 >> 20));
    QImage image = reader.read();
    if (image.isNull()) {
        *pWhy = "the image cannot be decoded (" + reader.errorString().toStdString() + ")";
        return false;
    }
    const int w = image.width(), h = image.height();
    if (uint64_t(w) * uint64_t(h) > kMaxImportPixels) {
        *pWhy = "the image is larger than the 2^28 pixels this program imports";
        return false;
    }
    pImage->width = w;
    pImage->height = h;
    pImage->values.assign(size_t(w) * size_t(h), 0);
    uint16_t* out = pImage->values.data();
    const QImage::Format f = image.format();
    if (f == QImage::Format_Grayscale16) {
        pImage->maxValue = 65535;
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const uint16_t*>(image.constScanLine(y));
            std::copy(row, row + w, out + size_t(y) * size_t(w));
        }
    } else if (f == QImage::Format_RGBX64 || f == QImage::Format_RGBA64 || f == QImage::Format_RGBA64_Premultiplied) {
        pImage->maxValue = 65535;
        image = image.convertToFormat(QImage::Format_RGBA64);
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const QRgba64*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x)
                out[size_t(y) * size_t(w) + size_t(x)] = uint16_t(GreyOfRgb(row[x].red(), row[x].green(), row[x].blue()));
        }
    } else if (f == QImage::Format_Grayscale8) {
        pImage->maxValue = 255;
        for (int y = 0; y < h; ++y) {
            const uchar* row = image.constScanLine(y);
            std::copy(row, row + w, out + size_t(y) * size_t(w));
        }
    } else {
        pImage->maxValue = 255;
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x)
                out[size_t(y) * size_t(w) + size_t(x)] = uint16_t(GreyOfRgb(qRed(row[x]), qGreen(row[x]), qBlue(row[x])));
        }
    }
    return true;
}
