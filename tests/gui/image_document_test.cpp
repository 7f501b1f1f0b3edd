// The image document opens bitmap files through the template as the user
// does, reports every refusal with its own message, and saves through a
// temporary file so that a refused or failed save loses nothing.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>

#include "gui/framework/doc_template.h"
#include "gui/framework/mdi_frame_wnd.h"
#include "gui/framework/message_box.h"
#include "gui/framework/recent_file_list.h"
#include "gui/framework/win_app.h"
#include "core/image/dib.h"
#include "gui/image/zandry_doc.h"
#include "gui/image/zandry_view.h"
#include "samplegen/samplegen.h"
#include "support/image_app.h"
#include "support/qt_bmp.h"

namespace {

QByteArray Bytes(const std::vector<uint8_t>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

// Odd width (padded rows), no symmetry.
CSampleImage Picture(int w = 9, int h = 6)
{
    CSampleImage image = MakeBlankImage(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.at(x, y) = uint8_t((x * 29 + y * 71 + x * y) % 256);
    return image;
}

// The rows of Picture() stored top row first, under a negative height.
QByteArray TopDownFile()
{
    const QByteArray up = Bytes(SampleToBmpFile(Picture()));
    QByteArray file = up;
    const int stride = 12, h = 6, rows = 14 + 40 + 1024;
    for (int r = 0; r < h; ++r)
        file.replace(rows + r * stride, stride, up.mid(rows + (h - 1 - r) * stride, stride));
    DibWriteU32(reinterpret_cast<uint8_t*>(file.data()) + 14 + 8, uint32_t(-h));
    return file;
}

QByteArray NegativeWidthFile()
{
    QByteArray file = Bytes(SampleToBmpFile(Picture()));
    DibWriteU32(reinterpret_cast<uint8_t*>(file.data()) + 14 + 4, uint32_t(-9));
    return file;
}

// An 8-bit 5 x 3 bitmap with a 12-byte core header and 3-byte colour entries.
QByteArray CoreHeaderFile()
{
    const int w = 5, h = 3, stride = 8;
    QByteArray file(14 + 12 + 3 * 256 + stride * h, '\0');
    auto* p = reinterpret_cast<uint8_t*>(file.data());
    DibWriteU16(p, 0x4D42);
    DibWriteU32(p + 2, uint32_t(file.size()));
    DibWriteU32(p + 14, 12);
    DibWriteU16(p + 18, w);
    DibWriteU16(p + 20, h);
    DibWriteU16(p + 22, 1);
    DibWriteU16(p + 24, 8);
    for (int i = 0; i < 256; ++i) {
        p[26 + 3 * i] = uint8_t(i);
        p[26 + 3 * i + 1] = uint8_t(255 - i);
        p[26 + 3 * i + 2] = uint8_t(i / 3);
    }
    for (int i = 0; i < stride * h; ++i)
        p[26 + 3 * 256 + i] = uint8_t(i * 11);
    return file;
}

// The colour table as the file states it.
std::vector<QRgb> FileTable(const QByteArray& file)
{
    const auto* body = reinterpret_cast<const uint8_t*>(file.constData()) + 14;
    const bool core = DibReadU32(body) == 12;
    const size_t entry = core ? 3 : 4;
    const uint8_t* table = body + (core ? 12 : 40);
    std::vector<QRgb> colours;
    for (int i = 0; i < DibColorCount(body); ++i)
        colours.push_back(qRgb(table[entry * i + 2], table[entry * i + 1], table[entry * i]));
    return colours;
}

std::vector<QRgb> PaletteOf(const CZandryDoc* pDoc)
{
    std::vector<QRgb> colours;
    if (const CPalette* pPalette = pDoc->GetImagePalette())
        for (const PALETTEENTRY& e : *pPalette)
            colours.push_back(qRgb(e.peRed, e.peGreen, e.peBlue));
    return colours;
}

QByteArray BlockBytes(HGLOBAL hDib)
{
    CGlobalLock lock(hDib);
    return QByteArray(reinterpret_cast<const char*>(lock.get()), qsizetype(lock.size()));
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}



} // namespace

class ImageDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void open_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("palette");

        const QStringList none;
        QByteArray truncated = Bytes(SampleToBmpFile(Picture()));
        truncated.chop(5);

        QTest::newRow("8-bit, 256 colours") << Bytes(SampleToBmpFile(Picture())) << none << QSize(9, 6) << true;
        QTest::newRow("8-bit, 20 colours") << Bytes(SampleToBmpFile(Picture(), 20)) << none << QSize(9, 6) << true;
        QTest::newRow("8-bit, core header") << CoreHeaderFile() << none << QSize(5, 3) << true;
        QTest::newRow("14-byte file: 0 x 0 image") << QByteArray("BM\0\0\0\0\0\0\0\0\0\0\0\0", 14) << none
                                                  << QSize(0, 0) << false;
        // Each refusal: the image subsystem's message, the file and the reader's reason.
        auto notLoaded = [](const char* why) { return QStringList{QStringLiteral("Couldn't load DIB\n\npicture.bmp") + why}; };
        QTest::newRow("negative width") << NegativeWidthFile()
                                  << QStringList{"DIB is too large", "Couldn't load DIB\n\npicture.bmp"} << QSize() << false;
        QTest::newRow("not a bitmap") << QByteArray("MB this is no bitmap at all")
                                      << notLoaded(": the file does not start with \"BM\".") << QSize() << false;
        QTest::newRow("13 bytes") << QByteArray("BM\0\0\0\0\0\0\0\0\0\0\0", 13)
                                  << notLoaded(": the file is too short to be a bitmap.") << QSize() << false;
        QTest::newRow("truncated") << truncated << notLoaded(": the pixel rows run past the end of the file.") << QSize()
                                   << false;
    }

    // Opening as the user does: an accepted file becomes a document holding
    // the file's body (and the reader's spare zero bytes), its palette and
    // size, unmodified, titled by its name and first in the recent files; a
    // refused file says why and leaves no document and no window behind.
    void open()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, messages);
        QFETCH(QSize, size);
        QFETCH(bool, palette);

        CImageApp a;
        const QString path = a.Write("picture.bmp", file);
        CZandryDoc* pDoc = a.Open(path);
        QCOMPARE(a.messages, messages);
        if (!size.isValid()) {
            QVERIFY(!pDoc);
            QVERIFY(a.pTemplate->GetDocuments().empty());
            QCOMPARE(a.OpenWindows(), 0);
            QVERIFY(a.app->GetRecentFileList()->Paths().isEmpty());
            return;
        }
        QVERIFY(pDoc);
        QCOMPARE(BlockBytes(pDoc->GetDibBlock()), file.mid(14) + QByteArray(14, '\0'));
        QCOMPARE(pDoc->GetImageSize(), size);
        QCOMPARE(PaletteOf(pDoc), palette ? FileTable(file) : std::vector<QRgb>());
        QVERIFY(!pDoc->IsModified());
        QCOMPARE(pDoc->GetTitle(), QStringLiteral("picture.bmp"));
        QCOMPARE(a.app->GetRecentFileList()->Paths().value(0), QFileInfo(path).absoluteFilePath());
        QCOMPARE(a.OpenWindows(), 1);
    }

    // A top-down file opens as its bottom-up twin: the same block, unmodified.
    void openTopDown()
    {
        CImageApp a;
        CZandryDoc* pDoc = a.Open(a.Write("down.bmp", TopDownFile()));
        QVERIFY(pDoc);
        QVERIFY(a.messages.isEmpty());
        QCOMPARE(BlockBytes(pDoc->GetDibBlock()), Bytes(SampleToBmpFile(Picture())).mid(14) + QByteArray(14, '\0'));
        QCOMPARE(pDoc->GetImageSize(), QSize(9, 6));
        QVERIFY(!pDoc->IsModified());
    }

    // A FIFO (here without a writer, whose open would wait for ever) is
    // refused at once, from the file dialog and the command line alike.
    void fifoIsRefusedAtOnce()
    {
        CImageApp a;
        const QString fifo = a.dir.filePath("image.bmp");
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(!a.Open(fifo));
        QCOMPARE(a.messages,
                 QStringList{"Cannot open image.bmp: it is not a regular file but a pipe, a socket or a device."});
        QCOMPARE(a.OpenWindows(), 0);
    }

    // A file that cannot be read at all gets the framework's report instead.
    void openMissingFile()
    {
        CImageApp a;
        QVERIFY(!a.Open(a.dir.filePath("absent.bmp")));
        QCOMPARE(a.messages.size(), 1);
        QVERIFY(!a.messages.contains("Couldn't load DIB"));
        QCOMPARE(a.OpenWindows(), 0);
    }

    // A new image document is empty: no block, size 1 x 1, no palette.
    void newDocumentIsEmpty()
    {
        CImageApp a;
        auto* pDoc = static_cast<CZandryDoc*>(a.pTemplate->OpenDocumentFile(QString()));
        QVERIFY(pDoc);
        QCOMPARE(pDoc->GetTitle(), QStringLiteral("Image1"));
        QVERIFY(!pDoc->GetDibBlock());
        QCOMPARE(pDoc->GetImageSize(), QSize(1, 1));
        QVERIFY(!pDoc->GetImagePalette());
        QVERIFY(!pDoc->IsModified());
    }

    void saveRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("8-bit, 256 colours") << Bytes(SampleToBmpFile(Picture()));
        QTest::newRow("8-bit, 2 colours, 1 x 1") << Bytes(SampleToBmpFile(Picture(1, 1), 2));
        QTest::newRow("8-bit, 20 colours, 33 x 17") << Bytes(SampleToBmpFile(Picture(33, 17), 20));
    }

    // Saving writes the file it was read from, byte for byte, over whatever
    // was at the target, clears the modified flag and leaves no temporary.
    void saveRoundTrip()
    {
        QFETCH(QByteArray, file);
        CImageApp a;
        CZandryDoc* pDoc = a.Open(a.Write("in.bmp", file));
        QVERIFY(pDoc);
        const QString target = a.Write("out.bmp", "an older file in the way");
        pDoc->SetModifiedFlag(true);
        QVERIFY(pDoc->DoSave(target, true));
        QCOMPARE(ReadFile(target), file);
        QVERIFY(!pDoc->IsModified());
        QCOMPARE(pDoc->GetPathName(), QFileInfo(target).absoluteFilePath());
        QCOMPARE(a.Files(), QStringList({"in.bmp", "out.bmp"}));
        QVERIFY(a.messages.isEmpty());
    }

    void refusedSave_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("why"); // after the file's name
        QTest::newRow("core header") << CoreHeaderFile()
                                     << ": the image has an old core header, which bitmaps are not written with.";
        QTest::newRow("no image") << QByteArray() << ": there is no image to save.";
    }

    // A save the writer refuses says "Couldn't save DIB", keeps the old file
    // as it was and the document modified (its image is on no disk).
    void refusedSave()
    {
        QFETCH(QByteArray, file);
        CImageApp a;
        CZandryDoc* pDoc = file.isEmpty() ? static_cast<CZandryDoc*>(a.pTemplate->OpenDocumentFile(QString()))
                                          : a.Open(a.Write("in.bmp", file));
        QVERIFY(pDoc);
        const QByteArray old = Bytes(SampleToBmpFile(Picture()));
        const QString target = a.Write("out.bmp", old);
        const QStringList before = a.Files();
        const QByteArray image = pDoc->GetDibBlock() ? BlockBytes(pDoc->GetDibBlock()) : QByteArray();
        pDoc->SetModifiedFlag(true);

        QVERIFY(!pDoc->OnSaveDocument(target));
        QFETCH(QString, why);
        QCOMPARE(a.messages, QStringList{"Couldn't save DIB\n\nout.bmp" + why});
        QCOMPARE(ReadFile(target), old);
        QVERIFY(pDoc->IsModified());
        QCOMPARE(a.Files(), before);
        QCOMPARE(pDoc->GetDibBlock() ? BlockBytes(pDoc->GetDibBlock()) : QByteArray(), image);
    }

    // With the file failing after N bytes, for every N short of the whole
    // file: a save keeps the old file byte for byte and the document
    // modified, and says the disk is full; an open opens nothing and says
    // the device failed. At the whole length both go through.
    void faultAtEveryByte()
    {
        CImageApp a;
        const QByteArray file = Bytes(SampleToBmpFile(Picture()));
        CZandryDoc* pDoc = a.Open(a.Write("in.bmp", file));
        const QString source = a.Write("copy.bmp", file); // an open file would only be activated
        QVERIFY(pDoc);
        const QByteArray old = Bytes(SampleToBmpFile(Picture(3, 2)));
        const QString target = a.Write("out.bmp", old);
        const QStringList before = a.Files();
        const int windows = a.OpenWindows();
        pDoc->SetModifiedFlag(true);
        for (long n = 0; n < long(file.size()); ++n) {
            a.messages.clear();
            CDocument::SetFileFailAfter(n);
            const bool saved = pDoc->OnSaveDocument(target);
            CZandryDoc* pOpened = a.Open(source);
            CDocument::SetFileFailAfter(-1);
            QVERIFY2(!saved && !pOpened, qPrintable(QString("at byte %1").arg(n)));
            QCOMPARE(a.messages, (QStringList{"Disk full while accessing " + target + ".",
                                              "A hardware I/O error was reported while accessing " + source + "."}));
            QCOMPARE(ReadFile(target), old);
            QVERIFY(pDoc->IsModified());
            QCOMPARE(a.Files(), before);
            QCOMPARE(a.OpenWindows(), windows);
        }
        a.messages.clear();
        CDocument::SetFileFailAfter(long(file.size()));
        const bool saved = pDoc->OnSaveDocument(target);
        CZandryDoc* pOpened = a.Open(a.Write("again.bmp", file));
        CDocument::SetFileFailAfter(-1);
        QVERIFY(saved && pOpened);
        QCOMPARE(ReadFile(target), file);
        QVERIFY(a.messages.isEmpty());
    }

    // A target that cannot be created gets the framework's report; nothing
    // is written and the document stays modified.
    void saveToImpossiblePath()
    {
        CImageApp a;
        CZandryDoc* pDoc = a.Open(a.Write("in.bmp", Bytes(SampleToBmpFile(Picture()))));
        QVERIFY(pDoc);
        pDoc->SetModifiedFlag(true);
        const QString target = a.dir.filePath("no such folder/out.bmp");
        QVERIFY(!pDoc->OnSaveDocument(target));
        QCOMPARE(a.messages.size(), 1);
        QVERIFY(!a.messages.contains("Couldn't save DIB"));
        QVERIFY(pDoc->IsModified());
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(a.Files(), QStringList{"in.bmp"});
    }
};

QTEST_MAIN(ImageDocumentTest)
#include "image_document_test.moc"
