// What a graph window paints: nothing for an empty record, else the page
// shown on a sheet framed inside the window.
#include <QTest>

#include "gui/graph/graph_doc.h"
#include "gui/graph/graph_view.h"
#include "support/graph_fixture.h"
#include "support/graph_records.h"
#include "support/test_app.h"

namespace {

bool IsDark(QRgb px)
{
    return qRed(px) < 100 && qGreen(px) < 100 && qBlue(px) < 100;
}

} // namespace

class GraphViewPaintTest : public QObject {
    Q_OBJECT
private slots:
    void emptyDocumentDrawsNothing();
    void sheetIsFramedInsideTheWindow_data();
    void sheetIsFramedInsideTheWindow();
};

void GraphViewPaintTest::emptyDocumentDrawsNothing()
{
    CTestApp app;
    CGraphView* pView = GraphViewOf(NewGraphDoc());
    QVERIFY(pView);
    CTestApp::Settle();
    const QImage shot = pView->viewport()->grab().toImage();
    QVERIFY(!shot.isNull());
    const QRgb background = shot.pixel(0, 0);
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            QCOMPARE(shot.pixel(x, y), background);
}

void GraphViewPaintTest::sheetIsFramedInsideTheWindow_data()
{
    QTest::addColumn<int>("page");
    for (int page = 0; page <= 3; ++page)
        QTest::addRow("page %d", page) << page;
}

// The frame's left and top edges 2 pixels inside the window, its right and
// bottom edges on the 5th pixel from the window's right and bottom.
void GraphViewPaintTest::sheetIsFramedInsideTheWindow()
{
    QFETCH(int, page);
    CTestApp app;
    CGraphView* pView = GraphViewOf(NewGraphDocWith(MeasuredKoch(3, 200, 0.0f, 0.5f, 20)));
    QVERIFY(pView);
    CTestApp::Settle();
    pView->m_nPage = page;
    pView->resize(640, 480);
    const QImage shot = pView->viewport()->grab().toImage();
    QCOMPARE(shot.size(), QSize(640, 480));
    const int w = shot.width(), h = shot.height();
    for (int y = 10; y < h - 10; y += 7) {
        QVERIFY(!IsDark(shot.pixel(1, y)) && IsDark(shot.pixel(2, y)));
        QVERIFY(IsDark(shot.pixel(w - 5, y)) && !IsDark(shot.pixel(w - 4, y)));
    }
    for (int x = 10; x < w - 10; x += 7) {
        QVERIFY(!IsDark(shot.pixel(x, 1)) && IsDark(shot.pixel(x, 2)));
        QVERIFY(IsDark(shot.pixel(x, h - 5)) && !IsDark(shot.pixel(x, h - 4)));
    }
}

QTEST_MAIN(GraphViewPaintTest)
#include "graph_view_paint_test.moc"
