// The graph editor's "Suggest": line 1 on the page's suggested scaling
// range, kept through a save; nothing changed where there is no range. The
// page of local dimensions from the context menu.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "core/numerics/line_fit.h"
#include "core/numerics/scaling_range.h"
#include "core/render/local_dimension_page.h"
#include "gui/graph/graph_doc.h"
#include "gui/graph/graph_edit_dlg.h"
#include "gui/graph/graph_resource.h"
#include "gui/graph/graph_view.h"
#include "support/graph_records.h"
#include "support/graph_view_driver.h"
#include "support/popup_driver.h"
#include "support/test_app.h"

namespace {

// 60 steps from 1 to 5000 pixels evenly in the logarithm, every method a
// power law with a bend below 10 pixels: a range on every page, not the
// whole series.
GRAPHDATA LogStepRecord()
{
    // The 60 here has to match the loop below, which fills four series of 60 values to replace the
    // ones GraphRecord made.
    GRAPHDATA data = GraphRecord(40, 60);
    data.nFeret = 10000;
    data.fMinStep = 0.0001f;
    data.fMaxStep = 0.5f;
    std::vector<float> steps, hybrid, boxes, mass;
    // With nFeret 10000 a step of 0.001 is 10 pixels. The step factor 5000^(i/59) passes 10
    // between i = 15 and i = 16, so steps 0 to 15 lie on the bend and 16 to 59 on the pure power
    // law.
    const double knee = std::log(0.001);
    for (int i = 0; i < 60; ++i) {
        // i = 0 gives 0.0001 and i = 59 gives 0.5, the same limits as fMinStep and fMaxStep;
        // neighbours differ by a factor of about 1.155.
        const double s = 0.0001 * std::pow(5000.0, i / 59.0);
        const double x = std::log(s);
        // The term is zero at the knee, so the curves have no jump there. Below it the log-log
        // slope rises by 0.4: box counting goes from -1.3 to -0.9, covering set from -1.8 to -1.4,
        // hybrid from -0.25 to +0.15.
        const double bend = x < knee ? 0.4 * (knee - x) : 0.0; // flatter below the knee
        steps.push_back(float(s));
        hybrid.push_back(float(std::exp(std::log(3.0) - 0.25 * x - bend)));
        boxes.push_back(float(std::exp(std::log(40.0) - 1.3 * x - bend)));
        mass.push_back(float(std::exp(std::log(30.0) - 1.8 * x - bend)));
    }
    data.pSteps = steps;
    data.pHybrid = hybrid;
    data.pBoxes = boxes;
    data.pMass = mass;
    return data;
}

QList<int32_t> PageLines(const GRAPHDATA& d, int p)
{
    return {d.nLines[p], d.xLine1From[p], d.xLine1To[p], d.xLine2From[p], d.xLine2To[p]};
}

// Counts pixels of exactly pure red; the mask drops alpha. Shades blended with the background by
// smoothing do not count, so tests compare with zero rather than with an exact number.
int RedPixels(CGraphView* pView)
{
    const QImage image = pView->viewport()->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
    return n;
}

} // namespace

class GraphSuggestTest : public QObject {
    Q_OBJECT
private slots:
    void suggestPlacesTheRangeAndASaveKeepsIt_data();
    void suggestPlacesTheRangeAndASaveKeepsIt();
    void withoutARangeNothingChanges();
    void localDimensionPageFromTheMenu();
};

void GraphSuggestTest::suggestPlacesTheRangeAndASaveKeepsIt_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("twoLines"); // the page had two lines before
    QTest::newRow("hybrid") << 1 << false;
    QTest::newRow("box counting") << 2 << false;
    QTest::newRow("box counting, two lines kept") << 2 << true;
    QTest::newRow("covering set") << 3 << false;
}

void GraphSuggestTest::suggestPlacesTheRangeAndASaveKeepsIt()
{
    QFETCH(int, page);
    QFETCH(bool, twoLines);
    CTestApp app;
    GRAPHDATA record = LogStepRecord();
    if (twoLines) {
        record.nLines[page] = 2;
        record.xLine1From[page] = 2;
        record.xLine1To[page] = 9;
        record.xLine2From[page] = 30;
        record.xLine2To[page] = 50;
    }
    // Worked out before the record is moved into the document, as the expected result for what the
    // button stores.
    const SCALINGRANGE range = SuggestScalingRange(record, page);
    QVERIFY(range.fit);
    QVERIFY(range.fit->nFrom > 0); // the bend is left out: not the whole series
    CGraphDoc* pDoc = NewGraphDocWith(std::move(record));
    CGraphView* pView = ShownGraphView(app, pDoc);
    QVERIFY(pView);
    pView->m_nPage = page;
    CTestApp::Settle();

    // Starts false, so the test also fails if the editor never opens.
    bool bClosed = false;
    RunGraphEditor(pView, [&](CGraphEditDlg* pDlg) {
        pDlg->GetSuggest()->click();
        bClosed = !pDlg->isVisible();
    });
    QVERIFY(bClosed);
    const QList<int32_t> want{twoLines ? 2 : 1, range.fit->nFrom, range.fit->nTo, twoLines ? 30 : 0,
                              twoLines ? 50 : 0};
    QCOMPARE(PageLines(pDoc->m_graphData, page), want);
    QCOMPARE(pView->m_nPickState, 0); // placed, not picked
    QVERIFY(pDoc->IsModified());
    QVERIFY(pView->StatusLine(std::nullopt).contains(
        QStringLiteral("steps %1\u2013%2").arg(range.fit->nFrom).arg(range.fit->nTo)));
    // Painting turns pending ends, stored as negative numbers, into step indices. Suggested ends
    // are indices already, so a repaint must leave them as they are.
    pView->viewport()->repaint();
    QCOMPARE(PageLines(pDoc->m_graphData, page), want);

    const QString path = app.Path(QStringLiteral("suggested.gra"));
    QVERIFY(pDoc->DoSave(path, true));
    // Closed before reopening, so the values compared below come from the file; pDoc and pView are
    // not used after this.
    pDoc->OnCloseDocument();
    auto* pOpened = static_cast<CGraphDoc*>(app.App().OpenDocumentFile(path));
    QVERIFY(pOpened);
    QCOMPARE(PageLines(pOpened->m_graphData, page), want);
    const std::optional<LINEFIT> fit = FitLine(pOpened->m_graphData, page, 1);
    QVERIFY(fit);
    QCOMPARE(fit->fFD, range.fit->fFD);
}

void GraphSuggestTest::withoutARangeNothingChanges()
{
    CTestApp app;
    // Twenty steps over one decade: too short for a plateau.
    GRAPHDATA record = GraphRecord(40, 20);
    record.nLines[2] = 1;
    record.xLine1From[2] = 3;
    record.xLine1To[2] = 11;
    QVERIFY(!SuggestScalingRange(record, 2).fit);
    const QByteArray before = GraphBytes(record);
    CGraphDoc* pDoc = NewGraphDocWith(std::move(record));
    CGraphView* pView = ShownGraphView(app, pDoc);
    QVERIFY(pView);
    pView->OnBoxCountPage();
    CTestApp::Settle();

    bool bOpen = false;
    QString note;
    RunGraphEditor(pView, [&](CGraphEditDlg* pDlg) {
        QVERIFY(pDlg->GetNote()->isHidden());
        pDlg->GetSuggest()->click();
        // Read while the editor is still up: without a range the click must not close it, so the
        // test ends it with reject().
        bOpen = pDlg->isVisible();
        note = pDlg->GetNote()->isVisible() ? pDlg->GetNote()->text() : QString();
        pDlg->reject();
    });
    QVERIFY(bOpen);
    QCOMPARE(note, QStringLiteral("No scaling range on this page: nothing changed."));
    QCOMPARE(GraphBytes(pDoc->m_graphData), before);
    QVERIFY(!pDoc->IsModified());
    QCOMPARE(pView->m_nPickState, 0);
}

void GraphSuggestTest::localDimensionPageFromTheMenu()
{
    CTestApp app;
    CGraphDoc* pDoc = NewGraphDocWith(LogStepRecord());
    const QByteArray before = GraphBytes(pDoc->m_graphData);
    CGraphView* pView = ShownGraphView(app, pDoc);
    QVERIFY(pView);
    pView->OnBoxCountPage();
    CTestApp::Settle();
    // The baseline for the check further down: red seen after the page change can then come from
    // the range marks alone.
    QCOMPARE(RedPixels(pView), 0); // no lines on the method page
    // Set up before the right click that opens the menu. The item is found by its command id, so
    // its place in the menu does not matter.
    WhenPopup([](QMenu* pMenu) {
        for (QAction* pAction : pMenu->actions())
            if (pAction->data().toUInt() == ID_LOCAL_DIMENSIONS)
                ClickMenuItem(pMenu, pAction);
    });
    QTest::mouseClick(pView->viewport(), Qt::RightButton, {}, QPoint(60, 60));
    // Waits with the event loop running, since the page may change only after mouseClick has
    // returned.
    QTRY_COMPARE(pView->m_nPage, kLocalDimensionPage);
    CTestApp::Settle();
    // The range marks are drawn; the record is as it was.
    QVERIFY(RedPixels(pView) > 0);
    QCOMPARE(GraphBytes(pDoc->m_graphData), before);
    QVERIFY(!pDoc->IsModified());
    // Nothing to pick: a left click stores no end, the status line probes nothing.
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, {}, QPoint(200, 200));
    QCOMPARE(GraphBytes(pDoc->m_graphData), before);
    QVERIFY(pView->StatusLine(QPoint(200, 200)).isEmpty());
}

// Supplies main(). The moc include after it is needed because the Q_OBJECT class is declared in
// this source file and not in a header.
QTEST_MAIN(GraphSuggestTest)
#include "graph_suggest_test.moc"
