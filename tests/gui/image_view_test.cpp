// The image view: the image pixel for pixel at the scrolled origin, Copy and
// Paste of the whole image between documents and with other programs, and
// printing stretched to the width of the page.
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMdiArea>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QSettings>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

#include <memory>

#include "gui/framework/doc_template.h"
#include "gui/framework/mdi_child_wnd.h"
#include "gui/framework/mdi_frame_wnd.h"
#include "gui/framework/message_box.h"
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

// A grey picture (samplegen's table maps value v to grey v) without
// symmetry, so a flip or a shift shows.
CSampleImage Picture(int w, int h)
{
    CSampleImage image = MakeBlankImage(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.at(x, y) = uint8_t((x * 7 + y * 13 + (x / 5) * (y / 3)) % 251);
    return image;
}

QImage PictureImage(const CSampleImage& pic)
{
    QImage image(pic.width, pic.height, QImage::Format_RGB32);
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x)
            image.setPixel(x, y, qRgb(pic.at(x, y), pic.at(x, y), pic.at(x, y)));
    return image;
}

QImage ColourImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    return image;
}

QByteArray BlockBytes(HGLOBAL hDib)
{
    CGlobalLock lock(hDib);
    return lock ? QByteArray(reinterpret_cast<const char*>(lock.get()), qsizetype(lock.size())) : QByteArray();
}

std::vector<QRgb> PaletteOf(const CZandryDoc* pDoc)
{
    std::vector<QRgb> colours;
    if (const CPalette* pPalette = pDoc->GetImagePalette())
        for (const PALETTEENTRY& e : *pPalette)
            colours.push_back(qRgb(e.peRed, e.peGreen, e.peBlue));
    return colours;
}


QImage Screen(CZandryView* pView)
{
    return pView->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Compares what the view shows with `want` seen from `scroll`: inside the
// image every pixel, outside it the view's background.
void CompareShown(CZandryView* pView, const QImage& want, const QPoint& scroll)
{
    const QImage shown = Screen(pView);
    QVERIFY(!shown.isNull());
    const QRgb background = pView->viewport()->palette().color(pView->viewport()->backgroundRole()).rgb();
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QPoint at(x + scroll.x(), y + scroll.y());
            const QRgb expected = want.rect().contains(at) ? want.pixel(at) : background;
            if (shown.pixel(x, y) != expected)
                QFAIL(qPrintable(QString("view pixel (%1, %2) is %3, want %4")
                                     .arg(x).arg(y).arg(shown.pixel(x, y), 8, 16).arg(expected, 8, 16)));
        }
    }
}

// What a PDF file shows of its one image: the image's pixel size, its
// compression, where its unit square lands on the page (in points, y up),
// and its decoded samples.
struct PdfImage {
    QSize pixels;
    QByteArray filter;
    QByteArray colourSpace;
    QTransform placement;
    QByteArray samples;
};

QByteArray Inflate(const QByteArray& deflated)
{
    QByteArray sized(4, '\0');
    qToBigEndian<quint32>(quint32(deflated.size() * 64 + 4096), sized.data());
    return qUncompress(sized + deflated);
}

int DictNumber(const QByteArray& dict, const char* key)
{
    const qsizetype at = dict.indexOf(key);
    return at < 0 ? -1 : dict.mid(at + qsizetype(strlen(key))).trimmed().split(' ').value(0).split('\n').value(0).toInt();
}

QByteArray DictName(const QByteArray& dict, const char* key)
{
    const qsizetype at = dict.indexOf(key);
    return at < 0 ? QByteArray() : dict.mid(at + qsizetype(strlen(key))).trimmed().split('\n').value(0).trimmed();
}

// Reads the streams of the file Qt's PDF engine wrote: the image XObject
// and the page content that places it with "cm" and "Do".
bool ReadPdfImage(const QByteArray& pdf, PdfImage* pImage)
{
    int images = 0;
    bool placed = false;
    for (qsizetype pos = 0; (pos = pdf.indexOf(">>\nstream\n", pos)) >= 0;) {
        const qsizetype objStart = pdf.lastIndexOf(" obj", pos);
        const QByteArray dict = pdf.mid(objStart, pos - objStart);
        const qsizetype start = pos + 10;
        const qsizetype end = pdf.indexOf("endstream", start);
        if (objStart < 0 || end < 0)
            return false;
        const QByteArray raw = pdf.mid(start, end - start);
        pos = end;
        const bool deflated = dict.contains("/FlateDecode");
        if (dict.contains("/Subtype /Image")) {
            ++images;
            pImage->pixels = QSize(DictNumber(dict, "/Width"), DictNumber(dict, "/Height"));
            pImage->filter = DictName(dict, "/Filter");
            pImage->colourSpace = DictName(dict, "/ColorSpace");
            pImage->samples = deflated ? Inflate(raw) : QByteArray();
            continue;
        }
        const QByteArray content = deflated ? Inflate(raw) : raw;
        QList<QTransform> stack;
        QTransform ctm;
        QList<double> operands;
        for (const QByteArray& token : content.simplified().split(' ')) {
            bool number = false;
            const double value = token.toDouble(&number);
            if (number) {
                operands << value;
                continue;
            }
            if (token == "q") {
                stack << ctm;
            } else if (token == "Q") {
                if (!stack.isEmpty())
                    ctm = stack.takeLast();
            } else if (token == "cm" && operands.size() >= 6) {
                const auto m = operands.mid(operands.size() - 6);
                ctm = QTransform(m[0], m[1], m[2], m[3], m[4], m[5]) * ctm;
            } else if (token == "Do") {
                pImage->placement = ctm;
                placed = true;
            }
            if (!token.startsWith('/'))
                operands.clear();
        }
    }
    return images == 1 && placed;
}

// Counts the paint events a widget receives.
class CPaintCounter : public QObject {
public:
    explicit CPaintCounter(QWidget* pWidget) { pWidget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
    int paints = 0;
};

} // namespace

class ImageViewTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QGuiApplication::clipboard()->clear(); }

    void drawsUnscaled_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QPoint>("scroll");
        // Larger than the whole main window, so it always scrolls.
        const CSampleImage big = Picture(1300, 1000);
        const CSampleImage small = Picture(123, 45);
        const QImage colour = ColourImage(1250, 950);
        QTest::newRow("8-bit, smaller than the view")
            << Bytes(SampleToBmpFile(small)) << PictureImage(small) << QPoint(0, 0);
        QTest::newRow("8-bit, at the origin") << Bytes(SampleToBmpFile(big)) << PictureImage(big) << QPoint(0, 0);
        QTest::newRow("8-bit, scrolled") << Bytes(SampleToBmpFile(big)) << PictureImage(big) << QPoint(170, 90);
        QTest::newRow("24-bit, scrolled") << QtBmp(colour) << colour << QPoint(33, 61);
    }

    // On screen the image is drawn pixel for pixel at the scrolled origin
    // and the scroll range is the image's size.
    void drawsUnscaled()
    {
        QFETCH(QByteArray, file);
        QFETCH(QImage, picture);
        QFETCH(QPoint, scroll);
        CImageApp a;
        // A 24-bit image arrives by a paste: a file of it opens thresholded.
        const bool indexed = DibReadU16(reinterpret_cast<const uint8_t*>(file.constData()) + 28) <= 8;
        CZandryDoc* pDoc = indexed ? a.Open("picture.bmp", file) : a.Pasted(file);
        QVERIFY(pDoc);
        CZandryView* pView = CImageApp::ViewOf(pDoc);
        QCOMPARE(pView->GetTotalSize(), picture.size());
        pView->ScrollToPosition(scroll);
        QCOMPARE(pView->GetScrollPosition(), scroll);
        CompareShown(pView, picture, scroll);
    }

    // An empty document draws nothing and scrolls over 1 x 1.
    void emptyDocumentDrawsNothing()
    {
        CImageApp a;
        CZandryDoc* pDoc = a.New();
        CZandryView* pView = CImageApp::ViewOf(pDoc);
        QCOMPARE(pView->GetTotalSize(), QSize(1, 1));
        CompareShown(pView, QImage(), QPoint(0, 0));
    }

    // Copy needs an image; Paste needs an image on the clipboard.
    void commandStates()
    {
        CImageApp a;
        CZandryView* pEmpty = CImageApp::ViewOf(a.New());
        CZandryView* pFull = CImageApp::ViewOf(a.Open("a.bmp", Bytes(SampleToBmpFile(Picture(5, 4)))));
        QVERIFY(!pEmpty->CanCopy());
        QVERIFY(pFull->CanCopy());
        QVERIFY(!pFull->CanPaste());
        QGuiApplication::clipboard()->setText("words, not a picture");
        QVERIFY(!pEmpty->CanPaste());
        pFull->OnEditCopy();
        QVERIFY(pEmpty->CanPaste());
        QGuiApplication::clipboard()->setImage(ColourImage(3, 3));
        QVERIFY(pEmpty->CanPaste());
    }

    void copyPaste_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("into a new, empty document") << QByteArray();
        QTest::newRow("over a 24-bit image") << QtBmp(ColourImage(40, 30));
    }

    // Copy and Paste between two documents: the target gets the very bytes
    // of the source's block, its palette and size, is marked modified, the
    // pasting view scrolls over the new size and every view of the target
    // shows the new image; the source is untouched.
    void copyPaste()
    {
        QFETCH(QByteArray, target);
        CImageApp a;
        const CSampleImage pic = Picture(150, 70);
        CZandryDoc* pSource = a.Open("source.bmp", Bytes(SampleToBmpFile(pic, 64)));
        QVERIFY(pSource);
        CZandryDoc* pTarget = target.isEmpty() ? a.New() : a.Pasted(target);
        QVERIFY(pTarget);
        CZandryView* pOther = a.NewWindow(pTarget);
        const QSize otherRange = pOther->GetTotalSize();
        const QByteArray sourceBytes = BlockBytes(pSource->GetDibBlock());

        CImageApp::ViewOf(pSource)->OnEditCopy();
        CImageApp::ViewOf(pTarget)->OnEditPaste();

        QCOMPARE(BlockBytes(pTarget->GetDibBlock()), sourceBytes);
        QVERIFY(pTarget->GetDibBlock() != pSource->GetDibBlock());
        QCOMPARE(PaletteOf(pTarget), PaletteOf(pSource));
        QCOMPARE(PaletteOf(pTarget).size(), size_t(64));
        QCOMPARE(pTarget->GetImageSize(), QSize(150, 70));
        QVERIFY(pTarget->IsModified());
        QCOMPARE(CImageApp::ViewOf(pTarget)->GetTotalSize(), QSize(150, 70));
        QCOMPARE(pOther->GetTotalSize(), otherRange);
        QVERIFY(!pSource->IsModified());
        QCOMPARE(BlockBytes(pSource->GetDibBlock()), sourceBytes);
        QVERIFY(a.messages.isEmpty());

        // samplegen spreads 64 greys over 0..255: value v shows grey v*255/63.
        QImage shownAs(pic.width, pic.height, QImage::Format_RGB32);
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x) {
                const int v = pic.at(x, y);
                const int g = v < 64 ? v * 255 / 63 : 0;
                shownAs.setPixel(x, y, qRgb(g, g, g));
            }
        CompareShown(pOther, shownAs, QPoint(0, 0));
    }

    // The other windows of the image repaint by themselves after a paste:
    // side by side, so that no repaint of the pasting window reaches them.
    void pasteRepaintsEveryViewOfTheImage()
    {
        CImageApp a;
        CZandryDoc* pDoc = a.Open("a.bmp", Bytes(SampleToBmpFile(Picture(40, 30))));
        QVERIFY(pDoc);
        CZandryView* pOther = a.NewWindow(pDoc);
        a.app->m_pMainWnd->OnWindowTile();
        QVERIFY(QTest::qWaitForWindowExposed(a.app->m_pMainWnd));
        auto placed = [&a](QWidget* w) { return QRect(w->mapTo(a.app->m_pMainWnd, QPoint(0, 0)), w->size()); };
        QVERIFY(!placed(CImageApp::ViewOf(pDoc)).intersects(placed(pOther)));
        QTest::qWait(50);
        CPaintCounter counter(pOther->viewport());
        QGuiApplication::clipboard()->setImage(ColourImage(25, 15));
        CImageApp::ViewOf(pDoc)->OnEditPaste();
        QTRY_VERIFY(counter.paints > 0);
    }

    // A program that offers only a picture: pasting makes it the image.
    void pasteFromAnotherProgram()
    {
        CImageApp a;
        CZandryDoc* pDoc = a.New();
        const QImage picture = ColourImage(61, 37);
        QGuiApplication::clipboard()->setImage(picture);
        CImageApp::ViewOf(pDoc)->OnEditPaste();
        QVERIFY(pDoc->GetDibBlock());
        QCOMPARE(pDoc->GetImageSize(), picture.size());
        QVERIFY(pDoc->IsModified());
        QCOMPARE(CImageApp::ViewOf(pDoc)->GetTotalSize(), picture.size());
        CompareShown(CImageApp::ViewOf(pDoc), picture, QPoint(0, 0));
    }

    // A top-down bitmap on the clipboard is read into the bottom-up form:
    // its first stored row is the top one, so the picture shows mirrored.
    void pasteTopDown()
    {
        CImageApp a;
        CZandryDoc* pDoc = a.Open("a.bmp", Bytes(SampleToBmpFile(Picture(20, 10))));
        QVERIFY(pDoc);
        QByteArray file = Bytes(SampleToBmpFile(Picture(8, 6)));
        DibWriteU32(reinterpret_cast<uint8_t*>(file.data()) + 14 + 8, uint32_t(-6));
        auto* pData = new QMimeData;
        pData->setData("image/bmp", file);
        QGuiApplication::clipboard()->setMimeData(pData);

        CImageApp::ViewOf(pDoc)->OnEditPaste();
        QVERIFY(a.messages.isEmpty());
        QVERIFY(pDoc->GetDibBlock());
        QVERIFY(pDoc->IsModified());
        QCOMPARE(CImageApp::ViewOf(pDoc)->GetTotalSize(), QSize(8, 6));
        CompareShown(CImageApp::ViewOf(pDoc), PictureImage(Picture(8, 6)).mirrored(false, true), QPoint(0, 0));
    }

    // The first 100 000 bytes of the 400 x 400 sample as image/bmp, beside
    // the picture a clipboard decodes from them (rows it fills from nowhere):
    // the paste is refused with one message and the document is unchanged.
    void truncatedBitmapPasteIsRefused()
    {
        CImageApp a;
        CZandryDoc* pDoc = a.Open("a.bmp", Bytes(SampleToBmpFile(Picture(20, 10))));
        QVERIFY(pDoc);
        const QByteArray before = BlockBytes(pDoc->GetDibBlock());
        QFile sample(QStringLiteral(ZANDRY_SOURCE_DIR "/samples/koch4.bmp"));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        const QByteArray cut = sample.read(100000);
        QCOMPARE(cut.size(), 100000);
        auto* pData = new QMimeData;
        pData->setData("image/bmp", cut);
        pData->setImageData(QImage::fromData(cut, "bmp"));
        QGuiApplication::clipboard()->setMimeData(pData);

        CImageApp::ViewOf(pDoc)->OnEditPaste();
        QCOMPARE(a.messages, QStringList{"Couldn't paste the image: the bitmap on the clipboard is not valid "
                                         "(the pixel rows run past the end of the file)"});
        QCOMPARE(BlockBytes(pDoc->GetDibBlock()), before);
        QVERIFY(!pDoc->IsModified());
        QCOMPARE(pDoc->GetImageSize(), QSize(20, 10));
        CompareShown(CImageApp::ViewOf(pDoc), PictureImage(Picture(20, 10)), QPoint(0, 0));
    }

    void printToPdf_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRectF>("want"); // in points, from the page's bottom left
        QTest::addColumn<bool>("trueColour"); // the picture as a 24-bit bitmap, opened as itself
        QTest::newRow("portrait, full width") << false << QSize(300, 200) << QRectF(0, 720 - 384, 576, 384) << false;
        QTest::newRow("landscape, full height") << true << QSize(300, 300) << QRectF(0, 0, 576, 576) << false;
        QTest::newRow("portrait, tall image") << false << QSize(100, 300) << QRectF(0, 0, 240, 720) << false;
        QTest::newRow("24-bit bitmap") << false << QSize(300, 200) << QRectF(0, 720 - 384, 576, 384) << true;
    }

    // Printing to a PDF printer: an 8 x 10 inch page without margins at 600
    // dpi is 4800 x 6000 device pixels, so a 300 x 200 image goes into
    // (0, 0, 4800, 3200), that is 576 x 384 points from the top left of the
    // 576 x 720 point page. Where the full width would run off the page (a
    // landscape page, a tall image) the image fills the height instead. Its
    // own pixels, losslessly, upright.
    void printToPdf()
    {
        QFETCH(bool, landscape);
        QFETCH(QSize, size);
        QFETCH(QRectF, want);
        QFETCH(bool, trueColour);
        CImageApp a;
        const CSampleImage pic = Picture(size.width(), size.height());
        CZandryDoc* pDoc = a.Open("print.bmp", trueColour ? QtBmp(PictureImage(pic).convertToFormat(QImage::Format_RGB888))
                                                          : Bytes(SampleToBmpFile(pic)));
        QVERIFY(pDoc);

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(600);
        QVERIFY(printer.setPageLayout(QPageLayout(QPageSize(QSizeF(8, 10), QPageSize::Inch),
                                                  landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                                  QMarginsF(0, 0, 0, 0))));
        const QString pdfPath = a.dir.filePath("print.pdf");
        printer.setOutputFileName(pdfPath);
        QVERIFY(CImageApp::ViewOf(pDoc)->PrintTo(printer));

        QFile file(pdfPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray pdf = file.readAll();
        QVERIFY(pdf.startsWith("%PDF-"));
        PdfImage image;
        QVERIFY2(ReadPdfImage(pdf, &image), "one image placed on the page");
        QCOMPARE(image.pixels, size);
        QCOMPARE(image.filter, QByteArray("/FlateDecode"));

        const QRectF placed = image.placement.mapRect(QRectF(0, 0, 1, 1));
        // Half a device pixel is 0.06 points.
        const double tolerance = 0.06;
        QVERIFY2(std::abs(placed.left() - want.left()) < tolerance && std::abs(placed.right() - want.right()) < tolerance &&
                     std::abs(placed.top() - want.top()) < tolerance && std::abs(placed.bottom() - want.bottom()) < tolerance,
                 qPrintable(QString("placed at %1, %2, %3 x %4 points")
                                .arg(placed.left()).arg(placed.top()).arg(placed.width()).arg(placed.height())));

        // The sample rows run from the image's unit-square top (y = 1); find
        // which end of the page that is, then compare every pixel.
        const int components = image.colourSpace == "/DeviceGray" ? 1 : 3;
        QCOMPARE(image.samples.size(), qsizetype(pic.width) * pic.height * components);
        const bool firstRowOnTop = image.placement.map(QPointF(0, 1)).y() > image.placement.map(QPointF(0, 0)).y();
        QVERIFY(image.placement.map(QPointF(0, 1)).x() < image.placement.map(QPointF(1, 1)).x());
        for (int row = 0; row < pic.height; ++row) {
            const int y = firstRowOnTop ? row : pic.height - 1 - row;
            for (int x = 0; x < pic.width; ++x) {
                const auto sample = uint8_t(image.samples[(qsizetype(row) * pic.width + x) * components]);
                if (sample != pic.at(x, y))
                    QFAIL(qPrintable(QString("printed pixel (%1, %2) is %3, want %4").arg(x).arg(y).arg(sample).arg(pic.at(x, y))));
            }
        }
    }
};

QTEST_MAIN(ImageViewTest)
#include "image_view_test.moc"
