// Fitted lines outlive the document: picked on a method page, they come
// back whole from a saved file and from a pasted block, and a graph file
// that zandry-measure wrote with --fit shows its lines when opened.
#include <QClipboard>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>

#include "core/graph/graph_stream.h"
#include "core/numerics/line_fit.h"
#include "core/render/graph_page.h"
#include "core/render/line_texts.h"
#include "gui/framework/command_ids.h"
#include "gui/graph/graph_clipboard.h"
#include "gui/graph/graph_doc.h"
#include "gui/graph/graph_edit_dlg.h"
#include "gui/graph/graph_view.h"
#include "support/graph_records.h"
#include "support/graph_view_driver.h"
#include "support/modal_driver.h"
#include "support/test_app.h"

namespace {

// Drives a real document, view and editor through a two-line pick, then checks the same line
// settings after each way out of the document and back in. The expected values come from AsDrawn,
// which resolves the pending ends on a separate record, so the tests can tell whether painting,
// saving or copying gave the same result. LineSettings compares the stored numbers, while
// PageTexts, FitRows and ColourPixels check that the lines are also drawn. AsDrawn has to run
// while the view still has the size at which it was clicked.
constexpr int kPage = 2; // box counting

// Every line setting of every page: nLines, then the four ends, page by page.
QList<int32_t> LineSettings(const GRAPHDATA& d)
{
    // The order is fixed, so two lists are equal only if every field matches on every page. It
    // gives 5 fields times 4 pages, 20 values; xLine1To of page 2, for example, sits at index 2 *
    // 4 + 2 = 10.
    QList<int32_t> all;
    for (const int32_t* field : {d.nLines, d.xLine1From, d.xLine1To, d.xLine2From, d.xLine2To})
        for (int p = 0; p < 4; ++p)
            all << field[p];
    return all;
}

// Two lines chosen in the editor on the box counting page and their four
// ends clicked, with no paint in between: the ends are still pending.
void PickTwoLines(CGraphView* pView)
{
    pView->OnBoxCountPage();
    CTestApp::Settle();
    // The handler is registered before OnGraphEditor opens the dialog it acts on.
    WhenModal<CGraphEditDlg>([](CGraphEditDlg* pDlg) {
        QTest::mouseClick(pDlg->GetTwoLines(), Qt::LeftButton);
        pDlg->GetOk()->click();
    });
    pView->OnGraphEditor();
    for (const int x : {120, 300, 310, 600})
        pView->OnLButtonDown(QPoint(x, 200));
}

// The record as the view's drawing of the page leaves it.
GRAPHDATA AsDrawn(const GRAPHDATA& d, const CGraphView* pView, int nPage)
{
    GRAPHDATA drawn = d;
    ResolvePageEnds(&drawn, nPage, PAGESOURCE{pView->width(), pView->height(), false});
    return drawn;
}

// Pending ends are negative and fail here. Each line must also span at least two steps and stay
// inside the record: with 20 steps, 19 is the highest end accepted. The two lines may share a step
// or overlap.
bool LinesAreIndices(const GRAPHDATA& d, int nPage)
{
    return d.xLine1From[nPage] >= 0 && d.xLine1From[nPage] < d.xLine1To[nPage] && d.xLine1To[nPage] < d.nSteps &&
           d.xLine2From[nPage] >= 0 && d.xLine2From[nPage] < d.xLine2To[nPage] && d.xLine2To[nPage] < d.nSteps;
}

// The texts of the page as the view draws it.
QStringList PageTexts(const CGraphDoc* pDoc, const CGraphView* pView, int nPage)
{
    QStringList texts;
    // Texts keep the drawing order, which the search for consecutive rows in the last test relies
    // on.
    for (const CPrimitive& prim :
         DrawGraphPage(pDoc->m_graphData, nPage, PAGESOURCE{pView->width(), pView->height(), false}))
        if (const auto* pText = std::get_if<PrimText>(&prim))
            texts << QString::fromStdString(pText->text);
    return texts;
}

// The rows of the line's fit, as the core computes them for the record.
QStringList FitRows(const GRAPHDATA& d, int nPage, int nLine)
{
    // Stays empty when the line has no fit, so comparing two results proves nothing unless the
    // size is checked as well.
    QStringList rows;
    if (const std::optional<LINEFIT> fit = FitLine(d, nPage, nLine))
        for (const TEXTROW& row : LineTexts(*fit, nPage, nLine))
            rows << QString::fromStdString(row.text);
    return rows;
}

// Pixels of the view's drawing in the pure colour of line 1 (red) or line 2 (blue).
int ColourPixels(CGraphView* pView, QRgb colour)
{
    const QImage image = pView->viewport()->grab().toImage();
    int n = 0;
    // The mask drops the alpha byte. Only exact matches count, so pixels blended at a line's edge
    // are left out.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

} // namespace

class GraphLinesKeptTest : public QObject {
    Q_OBJECT
private slots:
    void savedAndReopened_data();
    void savedAndReopened();
    void copiedAndPastedIntoANewWindow();
    void pasteWithoutTheEndsKeepsTheTargetsOwn();
    void measuredWithFitOpensWithBothLines();
};

// The two rows differ in which step has to resolve the pending ends: the paint in the first,
// DoSave in the second.
void GraphLinesKeptTest::savedAndReopened_data()
{
    QTest::addColumn<bool>("paintFirst");
    QTest::newRow("painted, then saved") << true;
    QTest::newRow("saved straight after the pick") << false;
}

void GraphLinesKeptTest::savedAndReopened()
{
    QFETCH(bool, paintFirst);
    CTestApp app;
    CGraphDoc* pDoc = NewGraphDocWith(GraphRecord(40, 20));
    CGraphView* pView = ShownGraphView(app, pDoc);
    QVERIFY(pView);
    PickTwoLines(pView);
    // Negative ends show that no paint has resolved them yet; otherwise the second row would test
    // the same path as the first.
    QVERIFY(pDoc->m_graphData.xLine1From[kPage] < 0 && pDoc->m_graphData.xLine2To[kPage] < 0);
    // Taken before the paint or the save, since both rewrite the document's ends.
    const GRAPHDATA drawn = AsDrawn(pDoc->m_graphData, pView, kPage);
    QVERIFY(LinesAreIndices(drawn, kPage));
    if (paintFirst) {
        // repaint() paints at once, without waiting for the event loop, so the ends can be
        // compared on the next line.
        pView->viewport()->repaint();
        QCOMPARE(LineSettings(pDoc->m_graphData), LineSettings(drawn));
    }
    QVERIFY(pDoc->IsModified());

    const QString path = app.Path(QStringLiteral("lines.gra"));
    QVERIFY(pDoc->DoSave(path, true));
    QVERIFY(!pDoc->IsModified());
    // In the unpainted row this shows that saving resolves the ends in the open document too, not
    // just in the file.
    QCOMPARE(LineSettings(pDoc->m_graphData), LineSettings(drawn));
    pDoc->OnCloseDocument();

    auto* pOpened = static_cast<CGraphDoc*>(app.App().OpenDocumentFile(path));
    QVERIFY(pOpened);
    QCOMPARE(LineSettings(pOpened->m_graphData), LineSettings(drawn));
    QCOMPARE(pOpened->m_graphData.nLines[kPage], 2);
    QVERIFY(!pOpened->IsModified());

    CGraphView* pOpenedView = ShownGraphView(app, pOpened);
    QVERIFY(pOpenedView);
    pOpenedView->OnBoxCountPage();
    CTestApp::Settle();
    const QStringList texts = PageTexts(pOpened, pOpenedView, kPage);
    QVERIFY(texts.contains(QStringLiteral("LINE 1")));
    QVERIFY(texts.contains(QStringLiteral("LINE 2")));
    QVERIFY(ColourPixels(pOpenedView, qRgb(0, 0, 255)) > 0);
    // Ends that are already indices pass through drawing unchanged.
    QCOMPARE(LineSettings(pOpened->m_graphData), LineSettings(drawn));

    // Shown and unchanged: closing asks nothing.
    QVERIFY(!pOpened->IsModified());
    // Counted before the close, so that the drop by one can be checked afterwards.
    const size_t documents = app.App().GetDocManager().GetDocuments().size();
    app.Frame()->GetAction(ID_FILE_CLOSE)->trigger();
    CTestApp::Settle();
    QCOMPARE(app.Boxes().Texts(), QStringList());
    QCOMPARE(app.App().GetDocManager().GetDocuments().size(), documents - 1);
}

void GraphLinesKeptTest::copiedAndPastedIntoANewWindow()
{
    CTestApp app;
    CGraphDoc* pSource = NewGraphDocWith(GraphRecord(40, 20));
    CGraphView* pView = ShownGraphView(app, pSource);
    QVERIFY(pView);
    PickTwoLines(pView);
    const GRAPHDATA drawn = AsDrawn(pSource->m_graphData, pView, kPage);
    QVERIFY(LinesAreIndices(drawn, kPage));
    // The pick marked the document as modified; clearing the flag lets the check after the copy
    // show whether OnEditCopy sets it.
    pSource->SetModifiedFlag(false);

    pView->OnEditCopy();
    // Copy turned the pending ends into indices as drawing does, and left
    // the document as modified as it was.
    QCOMPARE(LineSettings(pSource->m_graphData), LineSettings(drawn));
    QVERIFY(!pSource->IsModified());
    const QByteArray block = QGuiApplication::clipboard()->mimeData()->data(kGraphMimeType);
    QCOMPARE(qsizetype(GraphStreamSize(pSource->m_graphData)), block.size());
    QCOMPARE(block, GraphBytes(drawn));

    CGraphDoc* pTarget = NewGraphDoc();
    CGraphView* pTargetView = GraphViewOf(pTarget);
    QVERIFY(pTargetView && pTargetView != pView);
    pTargetView->OnEditPaste();
    QCOMPARE(LineSettings(pTarget->m_graphData), LineSettings(drawn));
    QVERIFY(pTarget->IsModified());
    // Equal fit rows show that the measured points came across along with the indices. The size
    // check that follows rules out two empty lists.
    QCOMPARE(FitRows(pTarget->m_graphData, kPage, 2), FitRows(drawn, kPage, 2));
    QCOMPARE(FitRows(pTarget->m_graphData, kPage, 2).size(), 4);
}

void GraphLinesKeptTest::pasteWithoutTheEndsKeepsTheTargetsOwn()
{
    // A block with lines as it was written before the line-ends block.
    CTestApp app;
    // Source and target get different values throughout, so each check shows where a value came
    // from: xLine1To[3] is 6 in the block and 2 in the target.
    GRAPHDATA source = GraphRecord(20, 8);
    source.nLines[3] = 2;
    source.xLine1From[1] = 4;
    source.xLine1To[3] = 6;
    source.xLine2To[3] = 7;
    QByteArray block = GraphBytes(source);
    // Cuts the line ends off the tail. nLines and xLine1From lie earlier in the block and still
    // arrive.
    block.chop(80);
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    auto* pData = new QMimeData;
    pData->setData(kGraphMimeType, block);
    QGuiApplication::clipboard()->setMimeData(pData);

    GRAPHDATA own = GraphRecord(30, 12);
    own.xLine1To[3] = 2;
    own.xLine2From[3] = 1;
    own.xLine2To[3] = 3;
    CGraphDoc* pDoc = NewGraphDocWith(std::move(own));
    GraphViewOf(pDoc)->OnEditPaste();
    const GRAPHDATA& d = pDoc->m_graphData;
    QCOMPARE(d.nLines[3], 2);
    QCOMPARE(d.xLine1From[1], 4); // in the header
    QCOMPARE(d.xLine1To[3], 2);   // the target's own
    QCOMPARE(d.xLine2From[3], 1);
    QCOMPARE(d.xLine2To[3], 3);
    // The step count changes from 12 to 8: the paste replaced the measurement and kept only the
    // ends the block lacked.
    QCOMPARE(d.nSteps, 8);
}

void GraphLinesKeptTest::measuredWithFitOpensWithBothLines()
{
    CTestApp app;
    const QString path = app.Path(QStringLiteral("f.gra"));
    QProcess cli;
    cli.start(QStringLiteral(ZANDRY_MEASURE_PATH),
              QStringList{QStringLiteral(ZANDRY_SOURCE_DIR "/samples/koch4.bmp"), QStringLiteral("--seed"),
                          QStringLiteral("200,200"), QStringLiteral("--fit"), QStringLiteral("0:20"),
                          QStringLiteral("--fit"), QStringLiteral("20:40"), QStringLiteral("-o"), path});
    // Also fails if the tool could not be started or runs for more than 60 seconds; the exit code
    // means something only after this.
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitCode(), 0);

    auto* pDoc = static_cast<CGraphDoc*>(app.App().OpenDocumentFile(path));
    QVERIFY(pDoc);
    CGraphView* pView = ShownGraphView(app, pDoc);
    QVERIFY(pView);
    const GRAPHDATA& d = pDoc->m_graphData;
    for (int page = 1; page <= 3; ++page) {
        const QString where = QStringLiteral("page %1").arg(page);
        // Each --fit range becomes one line on each of the three method pages: 0:20 gives ends 0
        // and 20, 20:40 gives 20 and 40. The lines share step 20.
        QCOMPARE(QList<int32_t>({d.nLines[page], d.xLine1From[page], d.xLine1To[page], d.xLine2From[page],
                                 d.xLine2To[page]}),
                 QList<int32_t>({2, 0, 20, 20, 40}));
        if (page == 1)
            pView->OnHybridPage();
        else if (page == 2)
            pView->OnBoxCountPage();
        else
            pView->OnCoveringSetPage();
        CTestApp::Settle();
        // PageTexts draws the page it is told to, but ColourPixels grabs what the view shows, so
        // the view must really have switched.
        QCOMPARE(pView->m_nPage, page);
        // The page draws both fits' rows.
        const QStringList texts = PageTexts(pDoc, pView, page);
        for (int line = 1; line <= 2; ++line) {
            const QStringList rows = FitRows(d, page, line);
            // Needed before the search: std::search finds an empty sequence at once, so a missing
            // fit would pass.
            QVERIFY2(rows.size() == 4, qPrintable(where));
            // The four rows must appear together and in order, not just somewhere on the page.
            QVERIFY2(std::search(texts.begin(), texts.end(), rows.begin(), rows.end()) != texts.end(),
                     qPrintable(where + ": " + rows.join(" | ") + " not in " + texts.join(" | ")));
        }
        QVERIFY2(ColourPixels(pView, qRgb(255, 0, 0)) > 0 && ColourPixels(pView, qRgb(0, 0, 255)) > 0,
                 qPrintable(where));
    }
    QVERIFY(!pDoc->IsModified());
}

// The moc output is included below because the Q_OBJECT class is defined in this source file, not
// in a header.
QTEST_MAIN(GraphLinesKeptTest)
#include "graph_lines_kept_test.moc"
