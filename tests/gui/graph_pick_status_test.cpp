// Picking you can see and undo: the status bar under the pointer on a
// method page, the end the next click places and what a pick gave; Escape
// puts a pick back; the editor opens with the page's lines checked.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/render/method_layout.h"
#include "core/render/page_frame.h"
#include "gui/framework/status_text.h"
#include "gui/graph/graph_clipboard.h"
#include "gui/graph/graph_doc.h"
#include "gui/graph/graph_edit_dlg.h"
#include "gui/graph/graph_view.h"
#include "support/graph_records.h"
#include "support/graph_view_driver.h"
#include "support/test_app.h"

namespace {

const QString kSep = QStringLiteral("  \u00b7  ");

// The page as the view lays it out now.
METHODLAYOUT ViewLayout(const CGraphView* pView, const GRAPHDATA& d)
{
    const PAGESOURCE source{pView->width(), pView->height(), false};
    return LayoutMethodPage(d, pView->m_nPage, PageRect(source));
}

// The client point of step k's mark, at mid height of the plot.
QPoint MarkPoint(const CGraphView* pView, const GRAPHDATA& d, int k)
{
    const METHODLAYOUT lay = ViewLayout(pView, d);
    return QPoint(MethodX(lay, d, d.pSteps->at(size_t(k))), lay.y0 - lay.H / 2);
}

// The status line's first part: what the pick says, before the step under
// the pointer.
QString PickPart()
{
    return StatusText().section(kSep, 0, 0);
}

struct CPickFixture {
    CTestApp app;
    CGraphDoc* pDoc = nullptr;
    CGraphView* pView = nullptr;

    bool Open(int nPage)
    {
        pDoc = NewGraphDocWith(GraphRecord(40, 20));
        pView = ShownGraphView(app, pDoc);
        if (!pView)
            return false;
        if (nPage == 1)
            pView->OnHybridPage();
        else
            pView->OnBoxCountPage();
        CTestApp::Settle();
        return true;
    }
    GRAPHDATA& Data() { return pDoc->m_graphData; }
    // OK in the editor after choosing `nLines` (0: no click).
    void StartPick(int nLines)
    {
        RunGraphEditor(pView, [nLines](CGraphEditDlg* pDlg) {
            if (nLines == 1)
                QTest::mouseClick(pDlg->GetOneLine(), Qt::LeftButton);
            if (nLines == 2)
                QTest::mouseClick(pDlg->GetTwoLines(), Qt::LeftButton);
            pDlg->GetOk()->click();
        });
    }
    void Click(const QPoint& pt) { QTest::mouseClick(pView->viewport(), Qt::LeftButton, {}, pt); }
};

} // namespace

class GraphPickStatusTest : public QObject {
    Q_OBJECT
private slots:
    void statusNamesEachEndAndTheLines_data();
    void statusNamesEachEndAndTheLines();
    void pickWithNoLineSaysSo_data();
    void pickWithNoLineSaysSo();
    void escapeCancelsPick_data();
    void escapeCancelsPick();
    void editorOpensWithThePagesLinesChecked_data();
    void editorOpensWithThePagesLinesChecked();
    void pointerShowsTheNearestStep();
    void escapeAfterAPasteKeepsThePastedLines();
};

void GraphPickStatusTest::statusNamesEachEndAndTheLines_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QList<int>>("marks");      // the step whose mark each click hits
    QTest::addColumn<QStringList>("said");      // the pick's part of the status after each click
    QTest::newRow("one line") << 1 << QList<int>{5, 12}
                              << QStringList{"Click the right end of line 1; a click here sets step 5",
                                             "line 1: steps 5\u201312 (8 points)"};
    QTest::newRow("one line, right end first") << 1 << QList<int>{12, 5}
                                               << QStringList{"Click the right end of line 1; a click here sets step 12",
                                                              "line 1: steps 5\u201312 (8 points)"};
    QTest::newRow("two lines") << 2 << QList<int>{2, 8, 10, 17}
                               << QStringList{"Click the right end of line 1; a click here sets step 2",
                                              "line 1: steps 2\u20138 (7 points)",
                                              "line 1: steps 2\u20138 (7 points)",
                                              "line 1: steps 2\u20138 (7 points); line 2: steps 10\u201317 (8 points)"};
}

void GraphPickStatusTest::statusNamesEachEndAndTheLines()
{
    QFETCH(int, lines);
    QFETCH(QList<int>, marks);
    QFETCH(QStringList, said);
    CPickFixture f;
    QVERIFY(f.Open(1));
    f.StartPick(lines);
    QCOMPARE(StatusText(), QStringLiteral("Click the left end of line 1"));
    for (int i = 0; i < marks.size(); ++i) {
        f.Click(MarkPoint(f.pView, f.Data(), marks[i]));
        QCOMPARE(PickPart(), said[i]);
        // While the pick goes on, the next end is named after what was said.
        if (f.pView->m_nPickState == 3)
            QCOMPARE(StatusText().section(kSep, 1, 1),
                     QStringLiteral("Click the left end of line 2; a click here sets step %1").arg(marks[i]));
        // The step under the pointer comes last.
        QVERIFY2(StatusText().section(kSep, -1).startsWith(QStringLiteral("step %1: ").arg(marks[i])),
                 qPrintable(StatusText()));
    }
    QCOMPARE(f.pView->m_nPickState, 0);
    // What was said is what the drawing resolved.
    CTestApp::Settle();
    const GRAPHDATA& d = f.Data();
    QCOMPARE(d.xLine1From[1], std::min(marks[0], marks[1]));
    QCOMPARE(d.xLine1To[1], std::max(marks[0], marks[1]));
    // Leaving the view brings the idle text back.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.pView->viewport(), &leave);
    QCOMPARE(StatusText(), QString());
}

void GraphPickStatusTest::pickWithNoLineSaysSo_data()
{
    QTest::addColumn<int>("first");  // client x; -1: step 7's mark; -2: right of the last mark
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("said");
    QTest::newRow("both on one mark") << -1 << -1 << "line 1: both ends fall on step 7; no line drawn";
    QTest::newRow("both right of the last point") << -2 << -2 << "line 1: both ends fall on step 19; no line drawn";
    QTest::newRow("left end at x = 0") << 0 << 400 << "line 1: the ends fall outside the steps; no line drawn";
}

void GraphPickStatusTest::pickWithNoLineSaysSo()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, said);
    CPickFixture f;
    QVERIFY(f.Open(2));
    const METHODLAYOUT lay = ViewLayout(f.pView, f.Data());
    auto place = [&](int x) {
        if (x == -1)
            return MarkPoint(f.pView, f.Data(), 7);
        if (x == -2)
            return QPoint(lay.xR - 1, lay.y0 - lay.H / 2);
        return QPoint(x, 200);
    };
    QVERIFY(MethodX(lay, f.Data(), f.Data().pSteps->back()) < lay.xR - 1);
    f.StartPick(1);
    f.Click(place(first));
    f.Click(place(second));
    QCOMPARE(PickPart(), said);
}

void GraphPickStatusTest::escapeCancelsPick_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("clicks"); // made before Escape
    QTest::newRow("one line, no click") << 1 << 0;
    QTest::newRow("one line, left end placed") << 1 << 1;
    QTest::newRow("two lines, first drawn") << 2 << 2;
    QTest::newRow("two lines, third end placed") << 2 << 3;
}

void GraphPickStatusTest::escapeCancelsPick()
{
    QFETCH(int, lines);
    QFETCH(int, clicks);
    CPickFixture f;
    QVERIFY(f.Open(2));
    GRAPHDATA& d = f.Data();
    // An earlier pick left two lines on the page.
    d.nLines[2] = 2;
    d.xLine1From[2] = 3;
    d.xLine1To[2] = 9;
    d.xLine2From[2] = 11;
    d.xLine2To[2] = 15;
    f.pDoc->SetModifiedFlag(false);
    const QByteArray before = GraphBytes(d);

    f.StartPick(lines);
    QCOMPARE(f.pView->m_nPickState, 1);
    QCOMPARE(d.nLines[2], lines);
    const int xs[3] = {150, 450, 500};
    for (int i = 0; i < clicks; ++i)
        f.Click(QPoint(xs[i], 200));
    CTestApp::Settle();
    QVERIFY(f.pView->testAttribute(Qt::WA_SetCursor) || f.pView->viewport()->testAttribute(Qt::WA_SetCursor));
    // The view took the main window's keyboard when the pick began.
    QCOMPARE(f.app.Frame()->focusWidget(), static_cast<QWidget*>(f.pView));
    QTest::keyClick(f.app.Frame()->focusWidget(), Qt::Key_Escape);

    QCOMPARE(f.pView->m_nPickState, 0);
    QCOMPARE(GraphBytes(d), before);
    QCOMPARE(d.nLines[2], 2);
    QCOMPARE(d.xLine1From[2], 3);
    QCOMPARE(d.xLine1To[2], 9);
    QCOMPARE(d.xLine2From[2], 11);
    QCOMPARE(d.xLine2To[2], 15);
    QVERIFY(!f.pDoc->IsModified());
    QVERIFY(!f.pView->viewport()->testAttribute(Qt::WA_SetCursor));
    QCOMPARE(PickPart(), QStringLiteral("Pick cancelled; the lines are as they were"));
    // Drawn again, the old lines stand; a click now is no pick.
    CTestApp::Settle();
    f.Click(QPoint(300, 200));
    QCOMPARE(GraphBytes(d), before);
    // Escape outside a pick changes nothing.
    QTest::keyClick(f.pView, Qt::Key_Escape);
    QCOMPARE(GraphBytes(d), before);
}

void GraphPickStatusTest::editorOpensWithThePagesLinesChecked_data()
{
    QTest::addColumn<int>("pageLines"); // nLines of the page before the editor opens
    QTest::addColumn<int>("viewLines"); // the view's last choice
    QTest::addColumn<int>("picked");    // lines the OK picks
    QTest::newRow("no lines yet: nothing checked, the view's choice") << 0 << 2 << 2;
    QTest::newRow("one line on the page") << 1 << 2 << 1;
    QTest::newRow("two lines on the page") << 2 << 1 << 2;
}

void GraphPickStatusTest::editorOpensWithThePagesLinesChecked()
{
    QFETCH(int, pageLines);
    QFETCH(int, viewLines);
    QFETCH(int, picked);
    CPickFixture f;
    QVERIFY(f.Open(1));
    f.Data().nLines[1] = pageLines;
    f.pView->m_nLines = viewLines;
    bool one = true, two = true;
    RunGraphEditor(f.pView, [&](CGraphEditDlg* pDlg) {
        one = pDlg->GetOneLine()->isChecked();
        two = pDlg->GetTwoLines()->isChecked();
        pDlg->GetOk()->click();
    });
    QCOMPARE(one, pageLines == 1);
    QCOMPARE(two, pageLines == 2);
    // OK without a click keeps what was shown.
    QCOMPARE(f.Data().nLines[1], picked);
    QCOMPARE(f.pView->m_nLines, picked);
    f.Click(QPoint(200, 200));
    f.Click(QPoint(400, 200));
    QCOMPARE(f.pView->m_nPickState, picked == 2 ? 3 : 0);
}

void GraphPickStatusTest::pointerShowsTheNearestStep()
{
    CPickFixture f;
    QVERIFY(f.Open(1));
    const GRAPHDATA& d = f.Data();
    QWidget* pPort = f.pView->viewport();
    auto said = [&](const QPoint& pt) {
        QTest::mouseMove(pPort, pt);
        return StatusText();
    };
    const QPoint m6 = MarkPoint(f.pView, d, 6);
    const QPoint m7 = MarkPoint(f.pView, d, 7);
    QCOMPARE(said(m6), QStringLiteral("step 6: %1 px (%2 of Feret), P = %3")
                           .arg(100.0 * d.pSteps->at(6), 0, 'f', 2)
                           .arg(d.pSteps->at(6), 0, 'f', 4)
                           .arg(d.pHybrid->at(6), 0, 'f', 4));
    // Between two marks the nearer one is named.
    const int mid = (m6.x() + m7.x()) / 2;
    QVERIFY(said(QPoint(mid - 1, m6.y())).startsWith(QStringLiteral("step 6: ")));
    QVERIFY(said(QPoint(mid + 2, m6.y())).startsWith(QStringLiteral("step 7: ")));
    // Off the plot: the idle text.
    QCOMPARE(said(QPoint(5, 5)), QString());
    QVERIFY(!said(m7).isEmpty());
    const METHODLAYOUT lay = ViewLayout(f.pView, d);
    QCOMPARE(said(QPoint(m7.x(), lay.y0 + 3)), QString());
    // The count pages give whole numbers.
    f.pView->OnBoxCountPage();
    CTestApp::Settle();
    QCOMPARE(said(MarkPoint(f.pView, d, 3)).section(QStringLiteral(", "), -1),
             QStringLiteral("N = %1").arg(d.pBoxes->at(3), 0, 'f', 0));
    // Page 0 has no steps to name.
    f.pView->OnGeneralInfoPage();
    CTestApp::Settle();
    QCOMPARE(said(m6), QString());
}


// A paste during a pick replaces the record: Escape then ends the pick and
// leaves the pasted lines, never the ends kept from the record before.
void GraphPickStatusTest::escapeAfterAPasteKeepsThePastedLines()
{
    CPickFixture f;
    QVERIFY(f.Open(2));
    {
        GRAPHDATA other = GraphRecord(40, 20);
        other.nLines[2] = 1;
        other.xLine1From[2] = 4;
        other.xLine1To[2] = 12;
        QGuiApplication::clipboard()->setMimeData(GraphMimeData(other));
        GraphDataFree(&other);
    }
    f.StartPick(2);
    f.Click(QPoint(150, 200));
    QCOMPARE(f.pView->m_nPickState, 2);
    f.pView->OnPasteGraph();
    QCOMPARE(f.Data().xLine1From[2], 4);
    const QByteArray after = GraphBytes(f.Data());
    QTest::keyClick(f.app.Frame()->focusWidget(), Qt::Key_Escape);
    QCOMPARE(f.pView->m_nPickState, 0);
    QCOMPARE(GraphBytes(f.Data()), after);
    QCOMPARE(f.Data().nLines[2], 1);
    QCOMPARE(f.Data().xLine1To[2], 12);
}

QTEST_MAIN(GraphPickStatusTest)
#include "graph_pick_status_test.moc"
