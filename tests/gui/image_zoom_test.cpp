// The image view's zoom: the pixel a click measures is the pixel the view
// shows under the pointer, at every zoom; the zoom commands' steps; the
// pixel and its value in the status bar.
#include <QTest>
#include <QWheelEvent>

#include "gui/framework/status_text.h"
#include "gui/image/image_zoom.h"
#include "gui/image/zandry_doc.h"
#include "gui/image/zandry_view.h"
#include "samplegen/samplegen.h"
#include "gui/app/main_frame.h"
#include "gui/app/zandry_app.h"
#include "support/test_app.h"

namespace {

// 16 x 16 pixels, each its own grey: value x + 16 y.
QByteArray EveryPixelItsOwnGrey()
{
    // 16 times 16 gives 256 pixels, as many as a byte has values, so no grey occurs twice and none
    // overflows: the last pixel, 15,15, gets 15 + 240 = 255. A grey read off the screen therefore
    // names one pixel.
    CSampleImage image = MakeBlankImage(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.at(x, y) = uint8_t(x + 16 * y);
    // The vector has to live until the return, because the byte array is built from a pointer into
    // it; this QByteArray constructor makes its own copy.
    const std::vector<uint8_t> bytes = SampleToBmpFile(image);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// The image opened in the whole application (which has a status bar), in
// its own window.
CZandryView* OpenGreyImage(CTestApp& app)
{
    QFile file(app.Path("grey.bmp"));
    // A failed open or write ends in a null view, which the tests turn into a failure with
    // QVERIFY.
    if (!file.open(QIODevice::WriteOnly) || file.write(EveryPixelItsOwnGrey()) <= 0)
        return nullptr;
    // Closing flushes the buffered bytes, so the application reads a complete file in the next
    // step.
    file.close();
    if (!app.App().OpenDocumentFile(file.fileName()))
        return nullptr;
    CTestApp::Settle();
    QMdiSubWindow* pChild = app.Frame()->GetMdiArea()->activeSubWindow();
    // Null as well when no child window is active or when its widget is of another view class.
    return pChild ? qobject_cast<CZandryView*>(pChild->widget()) : nullptr;
}

// The inverse of x + 16 y: grey 67 is 67 % 16 = 3 and 67 / 16 = 4, the pixel 3,4.
QPoint PixelOfGrey(int grey)
{
    return QPoint(grey % 16, grey / 16);
}

} // namespace

// Lets a CZoom travel through a QVariant, which the test table's columns need. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(CZoom)

class ImageZoomTest : public QObject {
    Q_OBJECT
private slots:
    void clickMapping_data()
    {
        QTest::addColumn<CZoom>("zoom");
        QTest::addColumn<QPoint>("client");
        QTest::addColumn<QPoint>("pixel");
        // When shrunk, a view pixel stands for the middle of the block it covers: at 1/4 client 0
        // covers image pixels 0 to 3 and gives 0 * 4 + 2 = 2, and client 3 in the next row gives 3
        // * 4 + 2 = 14.
        QTest::newRow("1/4 corner") << CZoom{1, 4} << QPoint(0, 0) << QPoint(2, 2);
        QTest::newRow("1/4 inside") << CZoom{1, 4} << QPoint(1, 3) << QPoint(6, 14);
        QTest::newRow("1/2 corner") << CZoom{1, 2} << QPoint(0, 0) << QPoint(1, 1);
        QTest::newRow("1/2 inside") << CZoom{1, 2} << QPoint(5, 2) << QPoint(11, 5);
        QTest::newRow("1 inside") << CZoom{1, 1} << QPoint(9, 4) << QPoint(9, 4);
        // When enlarged, the division rounds down: at zoom 2 the client columns 6 and 7 both give
        // 3, and at zoom 3 the columns 9 to 11 give 3 while 12 starts pixel 4.
        QTest::newRow("2 first of a pair") << CZoom{2, 1} << QPoint(6, 8) << QPoint(3, 4);
        QTest::newRow("2 second of a pair") << CZoom{2, 1} << QPoint(7, 9) << QPoint(3, 4);
        QTest::newRow("3 first of three") << CZoom{3, 1} << QPoint(9, 12) << QPoint(3, 4);
        QTest::newRow("3 last of three") << CZoom{3, 1} << QPoint(11, 14) << QPoint(3, 4);
        QTest::newRow("3 next") << CZoom{3, 1} << QPoint(12, 15) << QPoint(4, 5);
    }

    // What a click measures: the pixel in the table, and the pixel the view
    // shows at that point.
    void clickMapping()
    {
        QFETCH(CZoom, zoom);
        QFETCH(QPoint, client);
        QFETCH(QPoint, pixel);
        QCOMPARE(ImagePixelAt(client, zoom), pixel);

        CTestApp app;
        CZandryView* pView = OpenGreyImage(app);
        QVERIFY(pView);
        pView->SetZoom(zoom, QPoint(0, 0));
        QCOMPARE(pView->GetZoom(), zoom);
        // The mapping takes no scroll offset, so the table's client points hold for the view only
        // while it is scrolled to its origin.
        QCOMPARE(pView->GetScrollPosition(), QPoint(0, 0));
        const QImage shown = pView->viewport()->grab().toImage();
        // For equal red, green and blue qGray returns that same value, so the grey on the screen
        // leads back to its pixel exactly.
        QCOMPARE(PixelOfGrey(qGray(shown.pixel(client))), pixel);

        pView->m_bAttributesDefault = 1;
        // The particle value must differ from the clicked pixel's own value, as the message
        // expected below reports the two as different. It is 255, except for a pixel that is
        // itself 255, where it becomes 0.
        pView->m_nParticleColor = 255 == pixel.x() + 16 * pixel.y() ? 0 : 255;
        // The command goes before the click, and the status text is read after both.
        pView->OnSingleParticle();
        pView->OnLButtonDown(client);
        QCOMPARE(StatusText(), QStringLiteral("pixel %1,%2 has value %3; the particle value is %4")
                                   .arg(pixel.x())
                                   .arg(pixel.y())
                                   .arg(pixel.x() + 16 * pixel.y())
                                   .arg(pView->m_nParticleColor));
    }

    // Every view pixel of the drawing shows the pixel the mapping names.
    void drawingAndMappingAgree()
    {
        CTestApp app;
        CZandryView* pView = OpenGreyImage(app);
        QVERIFY(pView);
        // 2/3 and 3/2 are in the list because there the image pixels do not all get the same
        // number of view pixels, so a rounding difference between drawing and mapping would show.
        for (const CZoom zoom : {CZoom{1, 4}, CZoom{1, 3}, CZoom{1, 2}, CZoom{2, 3}, CZoom{1, 1}, CZoom{3, 2},
                                 CZoom{2, 1}, CZoom{3, 1}}) {
            pView->SetZoom(zoom, QPoint(0, 0));
            const QImage shown = pView->viewport()->grab().toImage();
            const QSize drawn = ZoomedSize(QSize(16, 16), zoom);
            // The last row and column of the drawing are left out of the comparison; at 1/3, for
            // one, 16 pixels do not divide evenly and the edge is covered in part.
            for (int y = 0; y < drawn.height() - 1; ++y)
                for (int x = 0; x < drawn.width() - 1; ++x)
                    QVERIFY2(PixelOfGrey(qGray(shown.pixel(x, y))) == ImagePixelAt(QPoint(x, y), zoom),
                             qPrintable(QStringLiteral("%1 at %2,%3").arg(ZoomText(zoom)).arg(x).arg(y)));
        }
    }

    void steps()
    {
        CZoom z;
        QList<CZoom> in;
        // The result goes back into z, so every step starts from the one before.
        for (int i = 0; i < 4; ++i)
            in.append(z = ZoomIn(z));
        // The extra parentheses keep the preprocessor from splitting the braces at their commas
        // into more macro arguments.
        QCOMPARE(in, (QList<CZoom>{{3, 2}, {2, 1}, {3, 1}, {4, 1}}));
        z = CZoom{};
        QList<CZoom> out;
        for (int i = 0; i < 3; ++i)
            out.append(z = ZoomOut(z));
        QCOMPARE(out, (QList<CZoom>{{2, 3}, {1, 2}, {1, 3}}));
        // Both ends of the range return themselves instead of stepping past 1/16 or 16.
        QCOMPARE(ZoomOut(CZoom{1, 16}), (CZoom{1, 16}));
        QCOMPARE(ZoomIn(CZoom{16, 1}), (CZoom{16, 1}));
        // Between steps, the next one in either direction.
        QCOMPARE(ZoomIn(CZoom{5, 8}), (CZoom{2, 3}));
        // 5/8 is 0.625, between 1/2 and 2/3, so stepping out lands on 1/2.
        QCOMPARE(ZoomOut(CZoom{5, 8}), (CZoom{1, 2}));
        // The whole image in the area: 4096 pixels in 600 rows.
        QCOMPARE(FitZoom(QSize(4096, 4096), QSize(800, 600)), (CZoom{75, 512}));
        // 600 rows would hold 10 pixels 60 times over, but the fit stops at the largest zoom, 16.
        QCOMPARE(FitZoom(QSize(10, 10), QSize(800, 600)), (CZoom{16, 1}));
    }

    // Ctrl + wheel zooms about the pointer; the image point under it stays.
    void ctrlWheelZoomsAtThePointer()
    {
        CTestApp app;
        CZandryView* pView = OpenGreyImage(app);
        QVERIFY(pView);
        pView->SetZoom(CZoom{4, 1}, QPoint(0, 0));
        // At zoom 4 the image is 64 pixels wide, more than the 40 of the view, which leaves room
        // to scroll.
        pView->resize(40, 40);
        const QPoint at(20, 20);
        const QPoint before = pView->ImagePixelAtClient(at);
        // An angle delta of 120 is one notch of a usual wheel, hence one zoom step.
        QWheelEvent wheel(QPointF(at), pView->viewport()->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pView->viewport(), &wheel);
        QCOMPARE(pView->GetZoom(), (CZoom{6, 1}));
        // Unscrolled, client 20 would move from pixel 20 / 4 = 5 to 20 / 6 = 3, so the view has to
        // scroll along with the zoom to pass.
        QCOMPARE(pView->ImagePixelAtClient(at), before);
        // Turned the other way and without Ctrl: were it taken for a zoom, the view would step out
        // from 6.
        QWheelEvent plain(QPointF(at), pView->viewport()->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pView->viewport(), &plain);
        QCOMPARE(pView->GetZoom(), (CZoom{6, 1}));
    }

    // The pointer's pixel and value, as the pointer moves.
    void statusBarShowsThePixelAndItsValue()
    {
        CTestApp app;
        CZandryView* pView = OpenGreyImage(app);
        QVERIFY(pView);
        pView->SetZoom(CZoom{2, 1}, QPoint(0, 0));
        QTest::mouseMove(pView->viewport(), QPoint(7, 9));
        QCOMPARE(StatusText(), QStringLiteral("Pixel 3, 4: index 67 (67, 67, 67)"));
        // The last view pixel of the image at zoom 2: 31 / 2 = 15 both ways, value 15 + 240 = 255.
        QTest::mouseMove(pView->viewport(), QPoint(31, 31));
        QCOMPARE(StatusText(), QStringLiteral("Pixel 15, 15: index 255 (255, 255, 255)"));
    }
};

QTEST_MAIN(ImageZoomTest)
#include "image_zoom_test.moc"
