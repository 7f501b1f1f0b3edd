// The graph clipboard: Copy puts the graph stream under "VuRaver" first,
// Paste replaces the record by the stream's rules, and a
// block the stream reader refuses leaves the document as it was.
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <cstring>

#include "gui/framework/command_ids.h"
#include "gui/graph/graph_clipboard.h"
#include "gui/graph/graph_doc.h"
#include "gui/graph/graph_menu.h"
#include "gui/graph/graph_view.h"
#include "support/graph_records.h"
#include "support/test_app.h"
#include "support/widget_pixels.h"

namespace {

void PutOnClipboard(const QByteArray& block)
{
    auto* pData = new QMimeData;
    pData->setData(kGraphMimeType, block);
    QGuiApplication::clipboard()->setMimeData(pData);
}

// Every line end of every page, in field order.
QList<int32_t> LineEnds(const GRAPHDATA& d)
{
    QList<int32_t> ends;
    for (const int32_t* field : {d.nLines, d.xLine1From, d.xLine1To, d.xLine2From, d.xLine2To})
        for (int p = 0; p < 4; ++p)
            ends << field[p];
    return ends;
}

void PutU32(QByteArray& bytes, int offset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char(v >> (8 * i));
}

} // namespace

class GraphClipboardTest : public QObject {
    Q_OBJECT
private slots:
    void copyPutsTheStreamFirst();
    void copyThenPasteIntoFileNewDocument();
    void pasteKeepsTargetsOwnLineEnds();
    void pasteWithoutShownPagesMethodKeepsPage();
    void copyGrayedOnEmptyDocumentPasteFollowsClipboard();
    void refusedBlockChangesNothing_data();
    void refusedBlockChangesNothing();
};

void GraphClipboardTest::copyPutsTheStreamFirst()
{
    CTestApp app;
    GRAPHDATA data = GraphRecord(100, 20);
    const QByteArray expected = GraphBytes(data);
    CGraphDoc* pDoc = NewGraphDocWith(std::move(data));
    CGraphView* pView = GraphViewOf(pDoc);
    QVERIFY(pView->CanCopy());
    // Edit Copy of the main window reaches the active graph view.
    app.Frame()->UpdateCommandUI();
    QVERIFY(app.Frame()->GetAction(ID_EDIT_COPY)->isEnabled());
    app.Frame()->GetAction(ID_EDIT_COPY)->trigger();
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    QVERIFY(pData);
    // The graph block first, as before; what other programs paste follows it.
    QCOMPARE(pData->formats().value(0), QStringLiteral("VuRaver"));
    // Flags (1, 1, 1), 100 points, 20 steps: 74 + 800 + 80 + 3 * 80 bytes.
    QCOMPARE(pData->data(QStringLiteral("VuRaver")).size(), 1194);
    QCOMPARE(pData->data(QStringLiteral("VuRaver")), expected);
    // Copying changes nothing of the document.
    QVERIFY(!pDoc->IsModified());
}

void GraphClipboardTest::copyThenPasteIntoFileNewDocument()
{
    CTestApp app;
    GRAPHDATA data = GraphRecord(30, 12);
    data.nLines[1] = 2;
    data.nLines[2] = 1;
    data.xLine1From[1] = -300;  // pending: Copy resolves it as the view would draw it
    data.xLine1From[2] = 70000; // beyond the header's 16 bits: the line-ends block has it whole
    data.xLine1From[3] = 6;
    data.xLine1To[1] = 5;
    data.xLine2From[2] = 3;
    data.xLine2To[3] = 9;
    const GRAPHDATA original = GraphRecord(30, 12);
    CGraphDoc* pSource = NewGraphDocWith(std::move(data));
    GraphViewOf(pSource)->OnEditCopy();

    CGraphDoc* pTarget = NewGraphDoc();
    CGraphView* pView = GraphViewOf(pTarget);
    QVERIFY(!pTarget->IsModified());
    QVERIFY(pView->CanPaste());
    app.Frame()->UpdateCommandUI();
    QVERIFY(app.Frame()->GetAction(ID_EDIT_PASTE)->isEnabled());
    app.Frame()->GetAction(ID_EDIT_PASTE)->trigger();

    const GRAPHDATA& d = pTarget->m_graphData;
    QCOMPARE(std::memcmp(&d, &original, 48), 0); // fields 1-12
    QCOMPARE(LineEnds(d).mid(0, 4), (QList<int32_t>{0, 2, 1, 0}));
    // Every end travels, page 1's turned into step indices by the copy.
    QCOMPARE(LineEnds(d), LineEnds(pSource->m_graphData));
    QVERIFY(d.xLine1From[1] >= 0 && d.xLine1From[1] <= d.xLine1To[1] && d.xLine1To[1] < d.nSteps);
    QCOMPARE(d.xLine1From[2], 70000);
    QCOMPARE(d.xLine1From[3], 6);
    QCOMPARE(d.xLine2From[2], 3);
    QCOMPARE(d.xLine2To[3], 9);
    QCOMPARE(d.pContour->size(), size_t(30));
    QCOMPARE(d.pContour->at(7).x, original.pContour->at(7).x);
    QCOMPARE(d.pContour->at(7).y, original.pContour->at(7).y);
    QCOMPARE(*d.pSteps, *original.pSteps);
    QCOMPARE(*d.pHybrid, *original.pHybrid);
    QCOMPARE(*d.pBoxes, *original.pBoxes);
    QCOMPARE(*d.pMass, *original.pMass);
    QVERIFY(pTarget->IsModified());
    QVERIFY(app.Boxes().Texts().isEmpty());
    // The view now has pages to show and a record to copy.
    QVERIFY(pView->CanCopy());
    std::unique_ptr<QMenu> pMenu(LoadGraphMenu());
    pView->UpdateGraphMenu(pMenu.get());
    QVERIFY(pMenu->actions().at(0)->isEnabled());
    QVERIFY(pMenu->actions().at(4)->isEnabled());
}

void GraphClipboardTest::pasteKeepsTargetsOwnLineEnds()
{
    CTestApp app;
    GRAPHDATA source = GraphRecord(20, 8, true, false, true);
    source.xLine1From[2] = 0x1234;
    PutOnClipboard(GraphBytes(source));

    GRAPHDATA own = GraphRecord(50, 30);
    own.nLines[2] = 2;
    own.xLine1From[2] = int32_t(0x00070000u | 0x4321u); // the high half stays
    own.xLine1From[3] = 9;
    own.xLine1To[1] = 7;
    own.xLine1To[2] = 11;
    own.xLine2From[2] = -150;
    own.xLine2To[3] = 4;
    CGraphDoc* pDoc = NewGraphDocWith(std::move(own));
    CGraphView* pView = GraphViewOf(pDoc);
    pView->m_nPage = 2;
    pView->m_nPickState = 3; // Paste is there during a pick and leaves it
    pView->m_nLines = 2;
    QVERIFY(pView->CanPaste());
    pView->OnEditPaste();

    const GRAPHDATA& d = pDoc->m_graphData;
    QCOMPARE(d.nLines[2], 0); // the header's
    QCOMPARE(d.xLine1From[2], int32_t(0x00071234));
    QCOMPARE(d.xLine1From[3], 9);
    QCOMPARE(d.xLine1To[1], 7);
    QCOMPARE(d.xLine1To[2], 11);
    QCOMPARE(d.xLine2From[2], -150);
    QCOMPARE(d.xLine2To[3], 4);
    // The old arrays are gone: the pasted record has no box counts.
    QCOMPARE(d.nContourPts, 20);
    QCOMPARE(d.pContour->size(), size_t(20));
    QCOMPARE(d.pSteps->size(), size_t(8));
    QVERIFY(!d.pBoxes.has_value());
    QCOMPARE(d.pMass->size(), size_t(8));
    QCOMPARE(pView->m_nPage, 2);
    QCOMPARE(pView->m_nPickState, 3);
    QCOMPARE(pView->m_nLines, 2);
    QVERIFY(pDoc->IsModified());
}

void GraphClipboardTest::pasteWithoutShownPagesMethodKeepsPage()
{
    CTestApp app;
    CGraphDoc* pDoc = NewGraphDocWith(GraphRecord(20, 8));
    CGraphView* pView = GraphViewOf(pDoc);
    pView->OnCoveringSetPage();
    app.Frame()->show();
    QVERIFY(QTest::qWaitForWindowExposed(app.Frame()));
    CTestApp::Settle();
    QVERIFY(DrawnPixels(pView->viewport()) > 1000);

    PutOnClipboard(GraphBytes(GraphRecord(20, 8, true, true, false)));
    pView->OnEditPaste();
    CTestApp::Settle();
    QCOMPARE(pView->m_nPage, 3);
    QVERIFY(!pDoc->m_graphData.pMass.has_value());
    std::unique_ptr<QMenu> pMenu(LoadGraphMenu());
    pView->UpdateGraphMenu(pMenu.get());
    QVERIFY(!pMenu->actions().at(4)->isEnabled()); // Covering Set Method
    QVERIFY(pMenu->actions().at(6)->isEnabled());  // the editor: still a method page
    // The page shows nothing: no frame, no marks.
    QCOMPARE(DrawnPixels(pView->viewport()), 0);
}

void GraphClipboardTest::copyGrayedOnEmptyDocumentPasteFollowsClipboard()
{
    CTestApp app;
    QGuiApplication::clipboard()->clear();
    CGraphDoc* pDoc = NewGraphDoc();
    CGraphView* pView = GraphViewOf(pDoc);
    app.Frame()->show();
    QVERIFY(QTest::qWaitForWindowExposed(app.Frame()));
    CTestApp::Settle();
    app.Frame()->UpdateCommandUI();
    QVERIFY(!pView->CanCopy());
    QVERIFY(!app.Frame()->GetAction(ID_EDIT_COPY)->isEnabled());
    QVERIFY(!pView->CanPaste());
    QVERIFY(!app.Frame()->GetAction(ID_EDIT_PASTE)->isEnabled());

    // Some other program's text is no graph.
    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    QVERIFY(!pView->CanPaste());
    PutOnClipboard(QByteArray(74, '\0'));
    QVERIFY(pView->CanPaste());
    app.Frame()->UpdateCommandUI();
    QVERIFY(app.Frame()->GetAction(ID_EDIT_PASTE)->isEnabled());
    pView->OnEditPaste();
    QVERIFY(GraphHoldsMeasurement(pDoc->m_graphData)); // 74 zero bytes: no points, no steps
    QVERIFY(pView->CanCopy());
}

void GraphClipboardTest::refusedBlockChangesNothing_data()
{
    QTest::addColumn<QByteArray>("block");
    const QByteArray good = GraphBytes(GraphRecord(10, 6));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("shorter than the header") << good.left(73);
    QTest::newRow("cut in the last array") << good.left(good.size() - 1);
    QByteArray lying = good;
    PutU32(lying, 12, 11); // one contour point more than the block holds
    QTest::newRow("contour count beyond the bytes") << lying;
    QByteArray flagged = good.left(74 + 80 + 24);
    PutU32(flagged, 0, 1); // flags with no arrays behind them
    QTest::newRow("flags without their arrays") << flagged;
    QByteArray negative = good;
    PutU32(negative, 40, uint32_t(-6));
    QTest::newRow("negative step count") << negative;
    QByteArray huge = good;
    PutU32(huge, 12, 0x7fffffffu);
    PutU32(huge, 40, 0x7fffffffu);
    QTest::newRow("counts for gigabytes") << huge;
}

void GraphClipboardTest::refusedBlockChangesNothing()
{
    QFETCH(QByteArray, block);
    CTestApp app;
    GRAPHDATA own = GraphRecord(40, 20);
    own.nLines[1] = 2;
    own.xLine1From[1] = 3;
    own.xLine1To[1] = 9;
    own.xLine2From[1] = -200;
    own.xLine2To[2] = 5;
    CGraphDoc* pDoc = NewGraphDocWith(std::move(own));
    CGraphView* pView = GraphViewOf(pDoc);
    pView->OnHybridPage();
    const QByteArray before = GraphBytes(pDoc->m_graphData);
    const QList<int32_t> endsBefore = LineEnds(pDoc->m_graphData);

    PutOnClipboard(block);
    QVERIFY(pView->CanPaste());
    pView->OnEditPaste();

    const GRAPHDATA& d = pDoc->m_graphData;
    QCOMPARE(GraphBytes(d), before);
    QCOMPARE(LineEnds(d), endsBefore);
    QCOMPARE(d.pContour->size(), size_t(40));
    QCOMPARE(d.pMass->size(), size_t(20));
    QVERIFY(!pDoc->IsModified());
    QCOMPARE(pView->m_nPage, 1);
    // The user learns why nothing was pasted.
    QCOMPARE(app.Boxes().Texts().size(), 1);
    QVERIFY2(app.Boxes().Texts().at(0).startsWith("The graph on the clipboard cannot be pasted: "),
             qPrintable(app.Boxes().Texts().at(0)));
}

QTEST_MAIN(GraphClipboardTest)
#include "graph_clipboard_test.moc"
