// Images on the clipboard: a copied block comes back byte for byte, other
// programs get a picture, and pictures from other programs become blocks.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTest>

#include <memory>
#include <vector>

#include "core/image/dib.h"
#include "core/image/dib_file.h"
#include "gui/image/dib_image.h"
#include "gui/image/image_clipboard.h"
#include "core/platform/file.h"
#include "samplegen/samplegen.h"
#include "support/qt_bmp.h"

namespace {

std::vector<uint8_t> BlockBytes(HGLOBAL hDib)
{
    CGlobalLock lock(hDib);
    return std::vector<uint8_t>(lock.get(), lock.get() + lock.size());
}

// A picture with an odd width (padded rows) and no symmetry, so a flip or a
// shift shows.
CSampleImage Picture()
{
    CSampleImage image = MakeBlankImage(9, 6, 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.at(x, y) = uint8_t((x * 29 + y * 71 + x * y) % 256);
    return image;
}

// A bitmap file as the document reads it: the block keeps the file's spare
// bytes at its end.
HGLOBAL ReadBlock(const std::vector<uint8_t>& file)
{
    CMemFile mem(file);
    return DibReadFile(mem);
}

// A 24-bit bitmap of the picture in colour.
std::vector<uint8_t> ColourFile()
{
    const CSampleImage pic = Picture();
    QImage image(pic.width, pic.height, QImage::Format_RGB32);
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x)
            image.setPixel(x, y, qRgb(pic.at(x, y), 255 - pic.at(x, y), x * 20));
    const QByteArray bytes = QtBmp(image);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// An 8-bit bitmap with a 12-byte core header and 3-byte colour entries.
std::vector<uint8_t> CoreHeaderFile()
{
    const CSampleImage pic = Picture();
    const size_t stride = (size_t(pic.width) + 3) & ~size_t(3);
    std::vector<uint8_t> file(14 + 12 + 3 * 256 + stride * size_t(pic.height), 0);
    uint8_t* p = file.data();
    DibWriteU16(p, 0x4D42);
    DibWriteU32(p + 2, uint32_t(file.size()));
    DibWriteU32(p + 10, 14 + 12 + 3 * 256);
    DibWriteU32(p + 14, 12);
    DibWriteU16(p + 18, uint16_t(pic.width));
    DibWriteU16(p + 20, uint16_t(pic.height));
    DibWriteU16(p + 22, 1);
    DibWriteU16(p + 24, 8);
    for (int i = 0; i < 256; ++i) {
        p[26 + 3 * i] = uint8_t(i);
        p[26 + 3 * i + 1] = uint8_t(255 - i);
        p[26 + 3 * i + 2] = uint8_t(i / 2);
    }
    uint8_t* rows = p + 26 + 3 * 256;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x)
            rows[size_t(pic.height - 1 - y) * stride + size_t(x)] = pic.at(x, y);
    return file;
}

std::vector<uint8_t> EmptyBitmapFile()
{
    return {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

// The picture's colours as the block says they are.
QImage Decoded(HGLOBAL hDib)
{
    return DibDecodeImage(hDib).convertToFormat(QImage::Format_RGB32);
}

} // namespace

class ImageClipboardTest : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("file");
        auto add = [](const char* name, const std::vector<uint8_t>& file) {
            QTest::newRow(name) << QByteArray(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()));
        };
        add("8-bit, read from a file", SampleToBmpFile(Picture()));
        add("8-bit, 2 colours", SampleToBmpFile(Picture(), 2));
        add("24-bit", ColourFile());
        add("core header", CoreHeaderFile());
        add("0 x 0 image", EmptyBitmapFile());
    }

    // What a copy offers pastes back as the very same bytes, through the real
    // clipboard, and offers the picture itself to programs that want one.
    void roundTrip()
    {
        QFETCH(QByteArray, file);
        CGlobalHandle source(ReadBlock(std::vector<uint8_t>(file.begin(), file.end())));
        QVERIFY(source);
        const std::vector<uint8_t> before = BlockBytes(source.get());

        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setMimeData(ImageMimeData(source.get()));
        const QMimeData* offered = clipboard->mimeData();
        QVERIFY(ImageMimeDataHasImage(offered));
        QVERIFY(offered->hasFormat(kImageMimeType));

        CGlobalHandle pasted(ImageBlockFromMimeData(offered));
        QVERIFY(pasted);
        QVERIFY(pasted.get() != source.get());
        QCOMPARE(BlockBytes(pasted.get()), before);
        QCOMPARE(BlockBytes(source.get()), before);

        const QImage picture = Decoded(source.get());
        QCOMPARE(offered->hasImage(), !picture.isNull());
        if (!picture.isNull())
            QCOMPARE(qvariant_cast<QImage>(offered->imageData()).convertToFormat(QImage::Format_RGB32), picture);
    }

    void fromAnotherProgram_data()
    {
        QTest::addColumn<QImage>("image");
        const CSampleImage pic = Picture();
        QImage rgb(pic.width, pic.height, QImage::Format_RGB32);
        QImage argb(pic.width, pic.height, QImage::Format_ARGB32);
        QImage indexed(pic.width, pic.height, QImage::Format_Indexed8);
        QVector<QRgb> table;
        for (int i = 0; i < 256; ++i)
            table.push_back(qRgb(i, i / 3, 255 - i));
        indexed.setColorTable(table);
        for (int y = 0; y < pic.height; ++y) {
            for (int x = 0; x < pic.width; ++x) {
                const int v = pic.at(x, y);
                rgb.setPixel(x, y, qRgb(v, x * 25, y * 40));
                argb.setPixel(x, y, qRgba(255 - v, y * 40, x * 25, 255));
                indexed.setPixel(x, y, uint(v));
            }
        }
        QTest::newRow("true colour") << rgb;
        QTest::newRow("with alpha channel") << argb;
        QTest::newRow("indexed") << indexed;
    }

    // A program that puts only a picture on the clipboard: paste makes a
    // block of it that shows the same picture.
    void fromAnotherProgram()
    {
        QFETCH(QImage, image);
        auto data = std::make_unique<QMimeData>();
        data->setImageData(image);
        QVERIFY(ImageMimeDataHasImage(data.get()));
        CGlobalHandle block(ImageBlockFromMimeData(data.get()));
        QVERIFY(block);
        QCOMPARE(Decoded(block.get()), image.convertToFormat(QImage::Format_RGB32));
        if (image.format() == QImage::Format_Indexed8)
            QVERIFY(DibDrawsFromRows(block.get()));
    }

    // Copying an opened file offers that very file: the bytes saving writes.
    void copyOffersTheSavedFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("isTheSavedForm"); // the file is byte for byte what saving writes
        auto add = [](const char* name, const std::vector<uint8_t>& file, bool saved) {
            QTest::newRow(name) << QByteArray(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()))
                                << saved;
        };
        add("8-bit", SampleToBmpFile(Picture()), true);
        add("8-bit, 2 colours", SampleToBmpFile(Picture(), 2), true);
        add("24-bit from another program", ColourFile(), false);
    }
    void copyOffersTheSavedFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, isTheSavedForm);
        CGlobalHandle block(ReadBlock(std::vector<uint8_t>(file.begin(), file.end())));
        QVERIFY(block);
        const std::vector<uint8_t> before = BlockBytes(block.get());
        std::unique_ptr<QMimeData> offered(ImageMimeData(block.get()));
        QVERIFY(offered);
        const QByteArray bmp = offered->data(kImageMimeType);
        QCOMPARE(BlockBytes(block.get()), before); // copying changes nothing

        CGlobalHandle copy(DibDuplicate(block.get()));
        CMemFile saved;
        QVERIFY(DibWriteFile(copy.get(), saved));
        QCOMPARE(bmp, QByteArray(reinterpret_cast<const char*>(saved.Data().data()), qsizetype(saved.Data().size())));
        if (isTheSavedForm)
            QCOMPARE(bmp, file);
    }

    // Offered image/bmp is read by the file reader alone: bytes it refuses
    // are refused with its reason, even beside a picture made of them.
    void badBitmapBytesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("withPicture");
        QTest::addColumn<QString>("why");
        std::vector<uint8_t> cut = SampleToBmpFile(Picture());
        cut.resize(cut.size() - 7);
        const QByteArray truncated(reinterpret_cast<const char*>(cut.data()), qsizetype(cut.size()));
        const QByteArray notBm("MB\x36\0\0\0\0\0\0\0\x36\0\0\0", 14);
        const QByteArray tooShort("BM\0\0", 4);
        for (bool withPicture : {false, true}) {
            const char* with = withPicture ? "with picture" : "alone";
            QTest::addRow("truncated, %s", with) << truncated << withPicture << "the pixel rows run past the end of the file";
            QTest::addRow("not BM, %s", with) << notBm << withPicture << "the file does not start with \"BM\"";
            QTest::addRow("4 bytes, %s", with) << tooShort << withPicture << "the file is too short to be a bitmap";
        }
    }
    void badBitmapBytesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, withPicture);
        QFETCH(QString, why);
        auto data = std::make_unique<QMimeData>();
        data->setData(kImageMimeType, bytes);
        QImage picture(3, 2, QImage::Format_RGB32);
        picture.fill(qRgb(10, 200, 30));
        if (withPicture)
            data->setImageData(picture);
        QString message;
        CGlobalHandle block(ImageBlockFromMimeData(data.get(), &message));
        QVERIFY(!block);
        QCOMPARE(message, "Couldn't paste the image: the bitmap on the clipboard is not valid (" + why + ")");
    }

    // A picture that gives no block says so; nothing offered says nothing.
    void refusedPictureSaysWhy()
    {
        QMimeData data;
        data.setImageData(QImage());
        QString message = "stale";
        QVERIFY(ImageBlockFromMimeData(&data, &message) == nullptr);
        QVERIFY(message.startsWith("Couldn't paste the image: "));
        QMimeData text;
        text.setText("words");
        QVERIFY(ImageBlockFromMimeData(&text, &message) == nullptr);
        QVERIFY(message.isEmpty());
    }

    // No block offers nothing; mime data without an image offers no paste.
    void nothingOnOffer()
    {
        QCOMPARE(ImageMimeData(nullptr), nullptr);
        QMimeData text;
        text.setText("not a picture");
        QVERIFY(!ImageMimeDataHasImage(&text));
        QCOMPARE(ImageBlockFromMimeData(&text), nullptr);
        QVERIFY(!ImageMimeDataHasImage(nullptr));
    }
};

QTEST_MAIN(ImageClipboardTest)
#include "image_clipboard_test.moc"
