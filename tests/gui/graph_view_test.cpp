// The graph view: its context menu and the rules that gray it, the page
// commands, the graph editor, the pick cursors and the clicks that store
// line ends, and two views of one document keeping their own pages.
#include <QClipboard>
#include <QMdiArea>
#include <QMimeData>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "core/render/local_dimension_page.h"
#include "gui/graph/graph_resource.h"
#include "gui/framework/dialog_position.h"
#include "gui/graph/graph_cursors.h"
#include "gui/graph/graph_doc.h"
#include "gui/graph/graph_edit_dlg.h"
#include "gui/graph/graph_menu.h"
#include "gui/graph/graph_view.h"
#include "support/graph_records.h"
#include "support/graph_view_driver.h"
#include "support/modal_driver.h"
#include "support/popup_driver.h"
#include "support/test_app.h"
#include "support/widget_pixels.h"

namespace {

// Counts the paints of a widget.
class CPaintCounter : public QObject {
public:
    explicit CPaintCounter(QWidget* pWidget) { pWidget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
    int count = 0;
};

// The enabled state of the menu's items in menu order, separators left out.
QList<bool> EnabledItems(const QMenu* pMenu)
{
    QList<bool> enabled;
    for (const QAction* pAction : pMenu->actions())
        if (!pAction->isSeparator())
            enabled.append(pAction->isEnabled());
    return enabled;
}

int32_t* EndField(GRAPHDATA& d, int nEnd, int nPage)
{
    int32_t* fields[4] = {d.xLine1From, d.xLine1To, d.xLine2From, d.xLine2To};
    return &fields[nEnd][nPage];
}

} // namespace

class GraphViewTest : public QObject {
    Q_OBJECT
private slots:
    void menuEnabling_data();
    void menuEnabling();
    void rightClickShowsMenuAtClickAndSwitchesPage();
    void rightClickDuringPickGraysEverything();
    void emptyDocumentGraysMenuAndDrawsNothing();
    void pickStates_data();
    void pickStates();
    void clickAtZeroStoresStepIndex();
    void twoLinesThenCancel();
    void editorWithoutPageDoesNothing();
    void editorDialogLayoutAndPlace();
    void centredInsideScreen_data();
    void centredInsideScreen();
    void pickCursors();
    void twoViewsKeepTheirOwnPages();
};

void GraphViewTest::menuEnabling_data()
{
    QTest::addColumn<bool>("measurement");
    QTest::addColumn<QList<bool>>("flags"); // hybrid, box counting, covering set
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pickState");
    // General Info, Hybrid, Box Counting, Covering Set, Local dimensions, Graph Editor
    QTest::addColumn<QList<bool>>("enabled");
    const QList<bool> all{true, true, true};
    QTest::newRow("page 0") << true << all << 0 << 0 << QList<bool>{true, true, true, true, true, false};
    QTest::newRow("method page") << true << all << 2 << 0 << QList<bool>{true, true, true, true, true, true};
    // The page of local dimensions has no lines to edit.
    QTest::newRow("local dimension page") << true << all << kLocalDimensionPage << 0 << QList<bool>{true, true, true, true, true, false};
    QTest::newRow("hybrid only") << true << QList<bool>{true, false, false} << 1 << 0
                                 << QList<bool>{true, true, false, false, true, true};
    QTest::newRow("covering set only, page 0") << true << QList<bool>{false, false, true} << 0 << 0
                                               << QList<bool>{true, false, false, true, true, false};
    for (int state = 1; state <= 4; ++state)
        QTest::addRow("pick state %d", state) << true << all << 2 << state << QList<bool>(6, false);
    QTest::newRow("empty document") << false << all << 0 << 0 << QList<bool>(6, false);
    QTest::newRow("empty document, method page") << false << all << 1 << 0 << QList<bool>(6, false);
}

void GraphViewTest::menuEnabling()
{
    QFETCH(bool, measurement);
    QFETCH(QList<bool>, flags);
    QFETCH(int, page);
    QFETCH(int, pickState);
    QFETCH(QList<bool>, enabled);
    CTestApp app;
    GRAPHDATA data = GraphRecord(12, 5, flags[0], flags[1], flags[2]);
    if (!measurement)
        GraphDataFree(&data); // flags set, but no contour: nothing is measured
    CGraphView* pView = GraphViewOf(NewGraphDocWith(std::move(data)));
    QVERIFY(pView);
    pView->m_nPage = page;
    pView->m_nPickState = pickState;
    std::unique_ptr<QMenu> pMenu(LoadGraphMenu());
    pView->UpdateGraphMenu(pMenu.get());
    QCOMPARE(EnabledItems(pMenu.get()), enabled);
}

void GraphViewTest::rightClickShowsMenuAtClickAndSwitchesPage()
{
    CTestApp app;
    CGraphDoc* pDoc = NewGraphDocWith(GraphRecord(12, 5));
    CGraphView* pView = ShownGraphView(app, pDoc);
    QVERIFY(pView);
    QCOMPARE(pView->m_nPage, 0);
    QCOMPARE(pView->m_nLines, 1);
    QCOMPARE(pView->m_nPickState, 0);

    const QPoint click(70, 45);
    QStringList texts;
    QPoint shownAt;
    WhenPopup([&](QMenu* pMenu) {
        shownAt = pMenu->pos();
        for (QAction* pAction : pMenu->actions())
            texts << (pAction->isSeparator() ? QStringLiteral("-") : pAction->text());
        // No item is checked: the page shown is not marked.
        for (QAction* pAction : pMenu->actions())
            QVERIFY(!pAction->isChecked());
        ClickMenuItem(pMenu, pMenu->actions().at(3)); // Box Counting
    });
    QTest::mouseClick(pView->viewport(), Qt::RightButton, {}, click);
    QTRY_COMPARE(pView->m_nPage, 2);
    QCOMPARE(texts, (QStringList{"&General Info", "-", "&Hybrid Approach", "&Box Counting Approach",
                                 "&Covering Set Method", "&Local dimensions", "-", "Graph &Editor..."}));
    QCOMPARE(shownAt, pView->mapToGlobal(click));
    // A page change marks nothing modified.
    QVERIFY(!pDoc->IsModified());
}

void GraphViewTest::rightClickDuringPickGraysEverything()
{
    CTestApp app;
    CGraphDoc* pDoc = NewGraphDocWith(GraphRecord(12, 5));
    CGraphView* pView = ShownGraphView(app, pDoc);
    QVERIFY(pView);
    pView->OnHybridPage();
    RunGraphEditor(pView, [](CGraphEditDlg* pDlg) { pDlg->GetOk()->click(); });
    QCOMPARE(pView->m_nPickState, 1);

    QList<bool> enabled;
    WhenPopup([&](QMenu* pMenu) {
        enabled = EnabledItems(pMenu);
        pMenu->close();
    });
    QTest::mouseClick(pView->viewport(), Qt::RightButton, {}, QPoint(50, 50));
    QTRY_COMPARE(enabled, QList<bool>(6, false));
    // The right click is no pick; Copy and Paste stay with the Edit menu.
    QCOMPARE(pView->m_nPickState, 1);
    QCOMPARE(pDoc->m_graphData.xLine1From[1], 0);
    QVERIFY(pView->CanCopy());
}

void GraphViewTest::emptyDocumentGraysMenuAndDrawsNothing()
{
    CTestApp app;
    CGraphDoc* pDoc = NewGraphDoc(); // File New
    CGraphView* pView = ShownGraphView(app, pDoc);
    QVERIFY(pView);
    QList<bool> enabled;
    WhenPopup([&](QMenu* pMenu) {
        enabled = EnabledItems(pMenu);
        pMenu->close();
    });
    QTest::mouseClick(pView->viewport(), Qt::RightButton, {}, QPoint(30, 30));
    QTRY_COMPARE(enabled, QList<bool>(6, false));

    QCOMPARE(DrawnPixels(pView->viewport()), 0);
    QVERIFY(!pView->CanCopy());

    // The same window draws once its record holds a measurement.
    auto* pData = new QMimeData;
    pData->setData(QStringLiteral("VuRaver"), GraphBytes(GraphRecord(40, 20)));
    QGuiApplication::clipboard()->setMimeData(pData);
    pView->OnEditPaste();
    CTestApp::Settle();
    QVERIFY(DrawnPixels(pView->viewport()) > 1000);
}

void GraphViewTest::pickStates_data()
{
    QTest::addColumn<int>("choice"); // radio button clicked in the editor; 0 = none
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QList<int>>("states");  // pick state after each click
    QTest::addColumn<QList<bool>>("redraws"); // whether each click repaints
    QTest::newRow("OK without a choice: one line")
        << 0 << QList<int>{120, 420} << QList<int>{2, 0} << QList<bool>{false, true};
    QTest::newRow("1 line") << 1 << QList<int>{120, 420} << QList<int>{2, 0} << QList<bool>{false, true};
    QTest::newRow("1 line, right end first")
        << 1 << QList<int>{420, 120} << QList<int>{2, 0} << QList<bool>{false, true};
    QTest::newRow("2 lines") << 2 << QList<int>{120, 300, 310, 600} << QList<int>{2, 3, 4, 0}
                             << QList<bool>{false, true, false, true};
}

void GraphViewTest::pickStates()
{
    QFETCH(int, choice);
    QFETCH(QList<int>, clicks);
    QFETCH(QList<int>, states);
    QFETCH(QList<bool>, redraws);
    CTestApp app;
    CGraphDoc* pDoc = NewGraphDocWith(GraphRecord(40, 20));
    CGraphView* pView = ShownGraphView(app, pDoc);
    QVERIFY(pView);
    pView->OnBoxCountPage();
    CTestApp::Settle();
    GRAPHDATA& d = pDoc->m_graphData;
    const int page = 2;
    // Old ends: line 1's stay until picked, line 2's go with a one-line choice.
    d.xLine1From[page] = 3;
    d.xLine1To[page] = 5;
    d.xLine2From[page] = 7;
    d.xLine2To[page] = 9;
    const int lines = choice == 2 ? 2 : 1;

    RunGraphEditor(pView, [choice](CGraphEditDlg* pDlg) {
        if (choice == 1)
            QTest::mouseClick(pDlg->GetOneLine(), Qt::LeftButton);
        if (choice == 2)
            QTest::mouseClick(pDlg->GetTwoLines(), Qt::LeftButton);
        pDlg->GetOk()->click();
    });
    QCOMPARE(pView->m_nPickState, 1);
    QCOMPARE(pView->m_nLines, lines);
    QCOMPARE(d.nLines[page], lines);
    QCOMPARE(d.xLine1From[page], 3);
    QCOMPARE(d.xLine1To[page], 5);
    QCOMPARE(d.xLine2From[page], lines == 1 ? 0 : 7);
    QCOMPARE(d.xLine2To[page], lines == 1 ? 0 : 9);
    QVERIFY(pDoc->IsModified());
    for (int other : {0, 1, 3})
        QCOMPARE(d.nLines[other], 0);
    pDoc->SetModifiedFlag(false);
    CTestApp::Settle();

    CPaintCounter paints(pView->viewport());
    for (int i = 0; i < clicks.size(); ++i) {
        paints.count = 0;
        QTest::mouseClick(pView->viewport(), Qt::LeftButton, {}, QPoint(clicks[i], 200 + 10 * i));
        // Stored at once as minus the click's x, for the page shown.
        QCOMPARE(*EndField(d, i, page), -clicks[i]);
        QCOMPARE(pView->m_nPickState, states[i]);
        CTestApp::Settle();
        QCOMPARE(paints.count > 0, redraws[i]);
        if (!redraws[i]) // nothing drew, so the end is still pending
            QCOMPARE(*EndField(d, i, page), -clicks[i]);
    }
    // The redraws turned the pending ends into ordered step indices, and
    // neither the clicks nor that marked the document modified.
    for (int line = 0; line < lines; ++line) {
        const int32_t from = *EndField(d, 2 * line, page);
        const int32_t to = *EndField(d, 2 * line + 1, page);
        QVERIFY2(from >= 0 && from < to && to < d.nSteps, qPrintable(QStringLiteral("%1..%2").arg(from).arg(to)));
    }
    QVERIFY(!pDoc->IsModified());
    for (int other : {0, 1, 3})
        for (int end = 0; end < 4; ++end)
            QCOMPARE(*EndField(d, end, other), 0);
    // Clicks after the pick store nothing.
    const QByteArray before = GraphBytes(d);
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, {}, QPoint(250, 100));
    QCOMPARE(GraphBytes(d), before);
}

void GraphViewTest::clickAtZeroStoresStepIndex()
{
    CTestApp app;
    CGraphDoc* pDoc = NewGraphDocWith(GraphRecord(40, 20));
    CGraphView* pView = ShownGraphView(app, pDoc);
    QVERIFY(pView);
    pView->OnHybridPage();
    RunGraphEditor(pView, [](CGraphEditDlg* pDlg) { pDlg->GetOk()->click(); });
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, {}, QPoint(0, 100));
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, {}, QPoint(400, 100));
    CTestApp::Settle();
    const GRAPHDATA& d = pDoc->m_graphData;
    // 0 is step index 0: the left end is no pending end, so the drawing
    // resolves neither end of the line and the right one stays as clicked.
    QCOMPARE(d.xLine1From[1], 0);
    QCOMPARE(d.xLine1To[1], -400);
    QCOMPARE(pView->m_nPickState, 0);
}

void GraphViewTest::twoLinesThenCancel()
{
    CTestApp app;
    CGraphDoc* pDoc = NewGraphDocWith(GraphRecord(40, 20));
    CGraphView* pView = GraphViewOf(pDoc);
    pView->OnCoveringSetPage();
    GRAPHDATA& d = pDoc->m_graphData;
    d.xLine2From[3] = 4;
    d.xLine2To[3] = 8;
    const QByteArray before = GraphBytes(d);

    RunGraphEditor(pView, [](CGraphEditDlg* pDlg) {
        QTest::mouseClick(pDlg->GetTwoLines(), Qt::LeftButton);
        pDlg->GetCancel()->click();
    });
    // The choice was written at once and stands; the record does not change.
    QCOMPARE(pView->m_nLines, 2);
    QCOMPARE(pView->m_nPickState, 0);
    QCOMPARE(GraphBytes(d), before);
    QCOMPARE(d.nLines[3], 0);
    QCOMPARE(d.xLine2From[3], 4);
    QCOMPARE(d.xLine2To[3], 8);
    QVERIFY(!pDoc->IsModified());

    // The next OK without a click picks two lines.
    RunGraphEditor(pView, [](CGraphEditDlg* pDlg) { pDlg->GetOk()->click(); });
    QCOMPARE(pView->m_nPickState, 1);
    QCOMPARE(d.nLines[3], 2);
    QCOMPARE(d.xLine2From[3], 4);
    QVERIFY(pDoc->IsModified());
}

void GraphViewTest::editorWithoutPageDoesNothing()
{
    CTestApp app;
    CGraphDoc* pDoc = NewGraphDocWith(GraphRecord(12, 5));
    CGraphView* pView = GraphViewOf(pDoc);
    // Fires inside the editor's exec if one runs, else at the next settle.
    bool shown = false;
    QTimer::singleShot(0, [&] {
        if (auto* pDlg = qobject_cast<CGraphEditDlg*>(QApplication::activeModalWidget())) {
            shown = true;
            pDlg->reject();
        }
    });
    pView->OnGraphEditor(); // page 0: no editor
    CTestApp::Settle();
    QVERIFY(!shown);
    QCOMPARE(pView->m_nPickState, 0);
    QVERIFY(!pDoc->IsModified());
}

void GraphViewTest::editorDialogLayoutAndPlace()
{
    CTestApp app;
    CGraphView* pView = GraphViewOf(NewGraphDocWith(GraphRecord(12, 5)));
    pView->OnBoxCountPage();
    const QPoint cursor(300, 250);
    QCursor::setPos(cursor);
    QCOMPARE(QCursor::pos(), cursor);

    bool checked = true, enterAccepted = true, isDefault = true, radioTabStop = true, exclusive = false;
    QString title = "?";
    QRect frame, screen;
    QWidget* pOwner = nullptr;
    RunGraphEditor(pView, [&](CGraphEditDlg* pDlg) {
        title = pDlg->windowTitle();
        pOwner = pDlg->parentWidget();
        checked = pDlg->GetOneLine()->isChecked() || pDlg->GetTwoLines()->isChecked();
        frame = pDlg->frameGeometry();
        screen = pDlg->screen()->availableGeometry();
        isDefault = pDlg->GetOk()->isDefault() || pDlg->GetOk()->autoDefault();
        // Enter does not end the dialog: OK is not the default button.
        QTest::keyClick(pDlg, Qt::Key_Return);
        enterAccepted = !pDlg->isVisible();
        radioTabStop = pDlg->GetOneLine()->focusPolicy() & Qt::TabFocus;
        QTest::mouseClick(pDlg->GetOneLine(), Qt::LeftButton);
        QTest::mouseClick(pDlg->GetTwoLines(), Qt::LeftButton);
        exclusive = !pDlg->GetOneLine()->isChecked() && pDlg->GetTwoLines()->isChecked();
        pDlg->reject();
    });
    QVERIFY(title.isEmpty());
    QCOMPARE(pOwner, static_cast<QWidget*>(app.Frame())); // the view passes none
    QVERIFY(!checked);
    QVERIFY(!isDefault);
    QVERIFY(!enterAccepted);
    QVERIFY(!radioTabStop);
    QVERIFY(exclusive);
    QCOMPARE(frame.topLeft(), CentredInside(cursor, frame.size(), screen).topLeft());
    QVERIFY((frame.center() - cursor).manhattanLength() <= 2);
    QCOMPARE(pView->m_ptDialog, cursor);
    QCOMPARE(pView->m_nLines, 2);
    QCOMPARE(pView->m_nPickState, 0);

    // In a corner of the screen the dialog stays wholly on it.
    QCursor::setPos(screen.bottomRight());
    QRect placed;
    RunGraphEditor(pView, [&](CGraphEditDlg* pDlg) {
        placed = pDlg->frameGeometry();
        pDlg->reject();
    });
    QVERIFY2(screen.contains(placed), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6").arg(placed.x()).arg(placed.y())
                                                     .arg(placed.width()).arg(placed.height())
                                                     .arg(screen.width()).arg(screen.height())));
    QCOMPARE(placed.bottomRight(), screen.bottomRight());
}

void GraphViewTest::centredInsideScreen_data()
{
    QTest::addColumn<QPoint>("centre");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("expected");
    const QSize dlg(121, 51);
    // Halves round toward zero, like the editor's own arithmetic.
    QTest::newRow("inside") << QPoint(400, 300) << dlg << QRect(340, 275, 121, 51);
    QTest::newRow("top-left corner") << QPoint(5, 5) << dlg << QRect(0, 0, 121, 51);
    QTest::newRow("bottom-right corner") << QPoint(799, 599) << dlg << QRect(679, 549, 121, 51);
    QTest::newRow("larger than the screen") << QPoint(400, 300) << QSize(900, 700) << QRect(0, 0, 900, 700);
}

void GraphViewTest::centredInsideScreen()
{
    QFETCH(QPoint, centre);
    QFETCH(QSize, size);
    QFETCH(QRect, expected);
    QCOMPARE(CentredInside(centre, size, QRect(0, 0, 800, 600)), expected);
}

void GraphViewTest::pickCursors()
{
    CTestApp app;
    QList<QImage> captions;
    for (int state = 1; state <= 4; ++state) {
        const QCursor cursor = GraphPickCursor(state);
        QCOMPARE(cursor.hotSpot(), QPoint(15, 0));
        const QImage bits = cursor.bitmap().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage mask = cursor.mask().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(bits.size(), QSize(32, 32));
        // The arrow's tip is black at the hot spot, its stem below it; the
        // corners beside the tip are see-through.
        QCOMPARE(qGray(bits.pixel(15, 0)), 0);
        QCOMPARE(qGray(mask.pixel(15, 0)), 0);
        QCOMPARE(qGray(bits.pixel(15, 12)), 0);
        QCOMPARE(qGray(mask.pixel(0, 0)), 255);
        QCOMPARE(qGray(mask.pixel(31, 0)), 255);
        captions << bits.copy(0, 17, 32, 15);
        int black = 0;
        for (int y = 17; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                black += qGray(bits.pixel(x, y)) == 0;
        QVERIFY2(black > 20, "no caption under the arrow");
    }
    QCOMPARE(GraphPickCaption(1), QStringLiteral("1L"));
    QCOMPARE(GraphPickCaption(2), QStringLiteral("1R"));
    QCOMPARE(GraphPickCaption(3), QStringLiteral("2L"));
    QCOMPARE(GraphPickCaption(4), QStringLiteral("2R"));
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            QVERIFY2(captions[a] != captions[b], "two pick cursors share a caption");

    // The view shows the cursor of its pick state over the client area, and
    // the window's own cursor once the pick is over.
    CGraphDoc* pDoc = NewGraphDocWith(GraphRecord(40, 20));
    CGraphView* pView = ShownGraphView(app, pDoc);
    QVERIFY(pView);
    pView->OnHybridPage();
    QVERIFY(!pView->viewport()->testAttribute(Qt::WA_SetCursor));
    RunGraphEditor(pView, [](CGraphEditDlg* pDlg) { pDlg->GetOk()->click(); });
    const QImage first = GraphPickCursor(1).bitmap().toImage();
    QCOMPARE(pView->viewport()->cursor().bitmap().toImage(), first);
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(pView->viewport()->cursor().bitmap().toImage(), GraphPickCursor(2).bitmap().toImage());
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, {}, QPoint(300, 100));
    QVERIFY(!pView->viewport()->testAttribute(Qt::WA_SetCursor));
}

void GraphViewTest::twoViewsKeepTheirOwnPages()
{
    CTestApp app;
    CGraphDoc* pDoc = NewGraphDocWith(GraphRecord(40, 20));
    CGraphView* pFirst = GraphViewOf(pDoc);
    CGraphView* pSecond = NewGraphWindow(pDoc);
    QVERIFY(pSecond && pSecond != pFirst);
    app.Frame()->resize(900, 700);
    app.Frame()->show();
    app.Frame()->GetMdiArea()->tileSubWindows();
    QVERIFY(QTest::qWaitForWindowExposed(app.Frame()));
    CTestApp::Settle();

    CPaintCounter firstPaints(pFirst->viewport());
    pSecond->OnBoxCountPage();
    CTestApp::Settle();
    QVERIFY(firstPaints.count > 0); // the first view repainted...
    QCOMPARE(pFirst->m_nPage, 0);   // ...its own page
    QCOMPARE(pSecond->m_nPage, 2);

    // Picking state and lines choice are the second view's alone as well.
    RunGraphEditor(pSecond, [](CGraphEditDlg* pDlg) {
        QTest::mouseClick(pDlg->GetTwoLines(), Qt::LeftButton);
        pDlg->GetOk()->click();
    });
    QCOMPARE(pSecond->m_nPickState, 1);
    QCOMPARE(pFirst->m_nPickState, 0);
    QCOMPARE(pFirst->m_nLines, 1);
    std::unique_ptr<QMenu> pMenu(LoadGraphMenu());
    pFirst->UpdateGraphMenu(pMenu.get());
    QCOMPARE(EnabledItems(pMenu.get()), (QList<bool>{true, true, true, true, true, false}));
    QTest::mouseClick(pFirst->viewport(), Qt::LeftButton, {}, QPoint(100, 50));
    QCOMPARE(pDoc->m_graphData.xLine1From[0], 0);
    QCOMPARE(pDoc->m_graphData.xLine1From[2], 0);
}

QTEST_MAIN(GraphViewTest)
#include "graph_view_test.moc"
