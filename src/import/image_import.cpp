/*
 * Turns an image file, or the bytes of one, into one grey level per pixel. Both import entries
 * only set up a QImageReader and hand it to ImportFrom, which tests the declared size, decodes,
 * tests the size that came out, and then has GreyRows fill the values strip by strip. *pImage is
 * first written after the last of these tests, so a false return leaves it as it was and puts the
 * reason in *pWhy.
 */
#include "import/image_import.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <climits>
#include <vector>

namespace {

// Bytes a pixel of the decoded copy takes in the reader's format; 4 when
// the reader does not say before decoding.
unsigned DecodedBytesPerPixel(QImage::Format f)
{
    if (f == QImage::Format_Invalid)
        return 4;
    const int bits = QImage::toPixelFormat(f).bitsPerPixel();
    // Rounded up to whole bytes: 1 bit gives 1, 24 bits give 3, 64 bits give 8.
    return unsigned(std::max(1, (bits + 7) / 8));
}

// Settles both the scale ImportFrom reports and the format GreyRows converts to, so the two must
// keep using the same test. A format not listed here comes out as 0..255.
bool SixteenBit(QImage::Format f)
{
    return f == QImage::Format_Grayscale16 || f == QImage::Format_RGBX64 || f == QImage::Format_RGBA64 ||
           f == QImage::Format_RGBA64_Premultiplied;
}

// Rows y0 .. y0 + n - 1 of the decoded image as grey levels into `out`
// (rows of w values). Formats read as they are stored need no copy; the
// others are converted a strip at a time, as a whole-image conversion would
// convert them (premultiplied colour unpremultiplied first).
void GreyRows(const QImage& image, int y0, int n, uint16_t* out)
{
    const int w = image.width();
    const QImage::Format f = image.format();
    switch (f) {
    case QImage::Format_Grayscale8:
        // Scan lines are padded to a multiple of four bytes while `out` has no gaps, so each row
        // is copied by itself: at width 5 a line takes 8 bytes and 5 are copied.
        for (int y = y0; y < y0 + n; ++y)
            std::copy_n(image.constScanLine(y), w, out + size_t(y - y0) * size_t(w));
        return;
    case QImage::Format_Grayscale16:
        for (int y = y0; y < y0 + n; ++y)
            std::copy_n(reinterpret_cast<const uint16_t*>(image.constScanLine(y)), w, out + size_t(y - y0) * size_t(w));
        return;
    case QImage::Format_Indexed8: {
        // Indexes past the table read as black, as Qt's own conversion reads them.
        std::vector<uint16_t> grey(256, 0);
        const QList<QRgb> table = image.colorTable();
        // An index is one byte, so 256 entries cover whatever a row can hold and a longer table is
        // cut off.
        for (int i = 0; i < std::min<int>(256, int(table.size())); ++i)
            grey[size_t(i)] = uint16_t(GreyOfRgb(qRed(table[i]), qGreen(table[i]), qBlue(table[i])));
        for (int y = y0; y < y0 + n; ++y) {
            const uchar* row = image.constScanLine(y);
            for (int x = 0; x < w; ++x)
                out[size_t(y - y0) * size_t(w) + size_t(x)] = grey[row[x]];
        }
        return;
    }
    // The two differ only in the top byte, which is not read: a transparent pixel counts with its
    // stored colour.
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        for (int y = y0; y < y0 + n; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x)
                out[size_t(y - y0) * size_t(w) + size_t(x)] = uint16_t(GreyOfRgb(qRed(row[x]), qGreen(row[x]), qBlue(row[x])));
        }
        return;
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
        for (int y = y0; y < y0 + n; ++y) {
            const auto* row = reinterpret_cast<const QRgba64*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x)
                out[size_t(y - y0) * size_t(w) + size_t(x)] =
                    uint16_t(GreyOfRgb(row[x].red(), row[x].green(), row[x].blue()));
        }
        return;
    default: {
        const QImage strip = image.copy(0, y0, w, n).convertToFormat(SixteenBit(f) ? QImage::Format_RGBA64
                                                                                   : QImage::Format_ARGB32);
        // The strip starts at its own row 0. Both target formats have a case above, so this
        // recursion goes one level deep.
        GreyRows(strip, 0, n, out);
        return;
    }
    }
}

} // namespace

namespace {

bool ImportFrom(QImageReader& reader, CGreyImage* pImage, std::string* pWhy, const CPixelBudget& budget)
{
    const QSize declared = reader.size();
    if (!reader.canRead()) {
        *pWhy = "not an image this program can read (" + reader.errorString().toStdString() + ")";
        return false;
    }
    // Widened before multiplying: 65536 x 65536 is 2^32, which would not fit an int.
    if (declared.isValid() && uint64_t(declared.width()) * uint64_t(declared.height()) > kMaxImportPixels) {
        *pWhy = "the image declares " + std::to_string(declared.width()) + " x " +
                std::to_string(declared.height()) + " pixels, more than the 2^28 this program imports";
        return false;
    }
    const QImage::Format format = reader.imageFormat();
    if (declared.isValid()) {
        const std::string over = PixelBudgetWhyNot(budget, uint64_t(declared.width()), uint64_t(declared.height()),
                                                   DecodedBytesPerPixel(format) + 2);
        if (!over.empty()) {
            *pWhy = over;
            return false;
        }
    }
    // A reader that states no size is held to the budget by Qt's own limit.
    const uint64_t limitBytes = std::min<uint64_t>(budget.maxPixels, kMaxImportPixels * 8);
    // Qt takes this limit in megabytes and reads 0 as no limit, hence at least 1; the cap of 2^28
    // * 8 bytes gives 2048. The setting belongs to the whole process, not to this reader.
    QImageReader::setAllocationLimit(int(std::max<uint64_t>(1, limitBytes >> 20)));
    QImage image = reader.read();
    if (image.isNull()) {
        *pWhy = "the image cannot be decoded (" + reader.errorString().toStdString() + ")";
        return false;
    }
    const int w = image.width(), h = image.height();
    // Tested again on the decoded image, since the reader may have declared no size or another
    // one.
    if (uint64_t(w) * uint64_t(h) > kMaxImportPixels) {
        *pWhy = "the image is larger than the 2^28 pixels this program imports";
        return false;
    }
    pImage->width = w;
    pImage->height = h;
    // Taken from the decoded image, whose format GreyRows goes by, not from the one announced
    // before decoding.
    pImage->maxValue = SixteenBit(image.format()) ? 65535 : 255;
    StatedDotsPerMetre(image, &pImage->dotsPerMetreX, &pImage->dotsPerMetreY);
    // Sized in full first, because GreyRows writes through a bare pointer. Running out of memory
    // here throws instead of returning false.
    pImage->values.assign(size_t(w) * size_t(h), 0);
    constexpr int kStripRows = 64;
    // With 150 rows the strips start at 0, 64 and 128, and the last has 22 rows.
    for (int y = 0; y < h; y += kStripRows)
        GreyRows(image, y, std::min(kStripRows, h - y), pImage->values.data() + size_t(y) * size_t(w));
    return true;
}

} // namespace

void StatedDotsPerMetre(const QImage& image, int32_t* pX, int32_t* pY)
{
    // A reader that finds no resolution in the file leaves the default of
    // a new image.
    const QImage fresh(1, 1, QImage::Format_Grayscale8);
    // One differing axis is enough for both to be taken; a file stating exactly the default counts
    // as stating none.
    const bool stated = image.dotsPerMeterX() != fresh.dotsPerMeterX() || image.dotsPerMeterY() != fresh.dotsPerMeterY();
    *pX = stated ? image.dotsPerMeterX() : 0;
    *pY = stated ? image.dotsPerMeterY() : 0;
}

bool ImportGreyImage(const std::string& path, CGreyImage* pImage, std::string* pWhy, const CPixelBudget& budget)
{
    QImageReader reader(QFile::decodeName(path.c_str()));
    return ImportFrom(reader, pImage, pWhy, budget);
}

bool ImportGreyImageBytes(const std::vector<uint8_t>& bytes, CGreyImage* pImage, std::string* pWhy,
                          const CPixelBudget& budget)
{
    // Over the bytes as they are: no copy.
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // The reader uses the buffer and the buffer the caller's bytes, so `bytes` must stay unchanged
    // until the return, and the reader, declared last, is destroyed first.
    QImageReader reader(&buffer);
    return ImportFrom(reader, pImage, pWhy, budget);
}

uint64_t ImportDeclaredPixels(const std::string& path)
{
    QImageReader reader(QFile::decodeName(path.c_str()));
    const QSize declared = reader.size();
    // No limit is applied here, so the product may exceed kMaxImportPixels.
    return declared.isValid() ? uint64_t(declared.width()) * uint64_t(declared.height()) : 0;
}
