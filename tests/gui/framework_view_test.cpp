// Views: updates through the document, activation, scrolling, the wait
// cursor around file operations, and printing and preview through the same
// drawing code.
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

#include "gui/framework/command_ids.h"
#include "gui/framework/doc_template.h"
#include "gui/framework/document.h"
#include "gui/framework/scroll_view.h"
#include "support/modal_driver.h"
#include "support/test_app.h"

namespace {

// Records what the framework asks of its documents.
class CProbeDoc : public CDocument {
public:
    bool OnOpenDocument(const QString& path) override
    {
        // Read before the base call, so the value is the cursor in force when the framework calls
        // in. -1 means no override cursor was set, while the initial -2 survives only if the
        // function was not reached, so a failed compare tells the two cases apart.
        cursorDuringOpen = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1;
        return CDocument::OnOpenDocument(path);
    }
    bool OnSaveDocument(const QString& path) override
    {
        cursorDuringSave = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1;
        return CDocument::OnSaveDocument(path);
    }
    int cursorDuringOpen = -2;
    int cursorDuringSave = -2;
};

// One call of OnDraw as seen from inside it. OnDraw fills this as an aggregate, so the order of
// the members has to match the order of the values in its braces.
struct DrawRecord {
    bool bPrinting;
    int horzRes, vertRes, logPixelsX, logPixelsY;
    unsigned nPage; // 0 on screen
    QTransform transform;
};

class CProbeView : public CScrollView {
public:
    void OnDraw(QPainter* pDC) override
    {
        // Screen and printer output both arrive here, so the device is asked at the time of
        // drawing and bPrinting later separates the two kinds of record.
        draws.push_back({IsPrinting(pDC), GetDeviceCaps(pDC, HORZRES), GetDeviceCaps(pDC, VERTRES),
                         GetDeviceCaps(pDC, LOGPIXELSX), GetDeviceCaps(pDC, LOGPIXELSY), m_nPrintingPage,
                         pDC->transform()});
        pDC->drawRect(0, 0, 100, 100);
    }
    void OnUpdate(CView* pSender, long lHint, QObject* pHint) override
    {
        updates.push_back(lHint);
        CScrollView::OnUpdate(pSender, lHint, pHint);
    }
    // Only records and does not pass the call on to the base class: true for a view gaining
    // activation, false for one losing it.
    void OnActivateView(bool bActivate, CView*, CView*) override { activations.push_back(bActivate); }
    bool OnPreparePrinting(CPrintInfo* pInfo) override
    {
        // Set before DoPreparePrinting, because the print dialog takes its page range from this
        // value: with m_nPages at 3 it offers 1 to 3.
        pInfo->SetMaxPage(m_nPages);
        // Sticky: once a preview has been prepared the flag stays true, even if an ordinary print
        // follows.
        bPreviewed = bPreviewed || pInfo->m_bPreview;
        return DoPreparePrinting(pInfo);
    }
    void OnPrint(QPainter* pDC, CPrintInfo* pInfo) override
    {
        // The base OnPrint leads to OnDraw, which has no page argument, so the page number travels
        // in this member. It goes back to 0 afterwards, or later screen draws would be recorded as
        // a printed page.
        m_nPrintingPage = pInfo->m_nCurPage;
        CScrollView::OnPrint(pDC, pInfo);
        m_nPrintingPage = 0;
    }

    unsigned m_nPages = 1;
    unsigned m_nPrintingPage = 0;
    bool bPreviewed = false;
    std::vector<DrawRecord> draws;
    std::vector<long> updates;
    std::vector<bool> activations;
};

// The newline-separated string leaves most fields empty. "Probe" is the base of document titles
// such as Probe1, and ".probe" is the extension by which the application finds this template,
// which works only once it is registered.
CMultiDocTemplate* AddProbeTemplate(CWinApp& app)
{
    auto* pTemplate = new CMultiDocTemplate(99, "\nProbe\n\n\n.probe\n\n", CDocTemplate::FactoryAs<CProbeDoc, CDocument>(),
                                            CDocTemplate::FactoryAs<CProbeView, CView>());
    app.AddDocTemplate(pTemplate);
    return pTemplate;
}

// The cast is unchecked, so pDoc must come from the probe template. An index past the last view
// throws instead of returning null.
CProbeView* ViewOf(CDocument* pDoc, size_t n = 0)
{
    return static_cast<CProbeView*>(pDoc->GetViews().at(n));
}

// Returns copies in drawing order, so the result shows the page sequence and stays valid after the
// view's draws are cleared.
std::vector<DrawRecord> Printed(const CProbeView* pView)
{
    std::vector<DrawRecord> printed;
    for (const DrawRecord& r : pView->draws)
        if (r.bPrinting)
            printed.push_back(r);
    return printed;
}

// Compares just the five signature bytes. A missing, unreadable or shorter file gives false.
bool IsPdf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

} // namespace

class FrameworkViewTest : public QObject {
    Q_OBJECT
private slots:
    void updateAllViewsSkipsTheSender();
    void activationTellsOldAndNewView();
    void scrollViewRangeAndOrigin();
    void fileOperationsRunUnderWaitCursor();
    void printToPdfGivesThePageMeasures_data();
    void printToPdfGivesThePageMeasures();
    void filePrintAsksThenPrintsEveryPage();
    void printPreviewDrawsWithTheSameCode();
    void printSetupWorksOnTheSharedPrinter();
};

void FrameworkViewTest::updateAllViewsSkipsTheSender()
{
    CTestApp app;
    CDocument* pDoc = AddProbeTemplate(app.App())->OpenDocumentFile(QString());
    app.Frame()->OnWindowNew();
    app.Frame()->OnWindowNew();
    QCOMPARE(int(pDoc->GetViews().size()), 3);
    // Opening the windows may already have sent updates, so the records start empty here.
    for (size_t i = 0; i < 3; ++i)
        ViewOf(pDoc, i)->updates.clear();
    // The sender is the middle view, so the loop over the views has to carry on past it. The hint
    // 7 must reach the other two unchanged and exactly once.
    pDoc->UpdateAllViews(ViewOf(pDoc, 1), 7);
    QCOMPARE(ViewOf(pDoc, 0)->updates, std::vector<long>{7});
    QVERIFY(ViewOf(pDoc, 1)->updates.empty());
    QCOMPARE(ViewOf(pDoc, 2)->updates, std::vector<long>{7});
}

void FrameworkViewTest::activationTellsOldAndNewView()
{
    CTestApp app;
    CMultiDocTemplate* pTemplate = AddProbeTemplate(app.App());
    CDocument* pFirst = pTemplate->OpenDocumentFile(QString());
    CDocument* pSecond = pTemplate->OpenDocumentFile(QString());
    CTestApp::Settle();
    QCOMPARE(app.Frame()->GetActiveDocument(), pSecond);
    ViewOf(pFirst)->activations.clear();
    ViewOf(pSecond)->activations.clear();
    // The sub-window list is in creation order by default, so its front is the first document's
    // window. The one-element lists expected below also rule out repeated notifications.
    app.Frame()->GetMdiArea()->setActiveSubWindow(app.Frame()->GetMdiArea()->subWindowList().front());
    QCOMPARE(app.Frame()->GetActiveDocument(), pFirst);
    QCOMPARE(ViewOf(pFirst)->activations, std::vector<bool>{true});
    QCOMPARE(ViewOf(pSecond)->activations, std::vector<bool>{false});
    QCOMPARE(app.Frame()->windowTitle(), QStringLiteral("ZANDRY Windows Application - Probe1"));
}

void FrameworkViewTest::scrollViewRangeAndOrigin()
{
    CTestApp app;
    CDocument* pDoc = AddProbeTemplate(app.App())->OpenDocumentFile(QString());
    CProbeView* pView = ViewOf(pDoc);
    QCOMPARE(pView->GetTotalSize(), QSize(1, 1)); // nothing to scroll before sizes are set
    pView->SetScrollSizes(MM_TEXT, QSize(3000, 2000));
    // The viewport has its final size only once the window is shown, and every expected value
    // below is derived from that size.
    QVERIFY(QTest::qWaitForWindowExposed(app.Frame()));
    const QSize visible = pView->viewport()->size();
    // A precondition for the checks that follow: both directions must really have something to
    // scroll.
    QVERIFY(visible.width() < 3000 && visible.height() < 2000);
    // The range ends where the last pixel becomes visible: a viewport 800 wide would give 3000 -
    // 800 = 2200.
    QCOMPARE(pView->horizontalScrollBar()->maximum(), 3000 - visible.width());
    QCOMPARE(pView->verticalScrollBar()->maximum(), 2000 - visible.height());
    // A page is the visible area and a line a tenth of it, unless given.
    QCOMPARE(pView->horizontalScrollBar()->pageStep(), visible.width());
    QCOMPARE(pView->verticalScrollBar()->pageStep(), visible.height());
    QCOMPARE(pView->horizontalScrollBar()->singleStep(), visible.width() / 10);
    QCOMPARE(pView->verticalScrollBar()->singleStep(), visible.height() / 10);
    // A zero falls back for its own direction only. The page keeps the visible width across but is
    // 300 down; the line is 7 across, while down it becomes a tenth of the given page, 300 / 10 =
    // 30, not a tenth of the visible height.
    pView->SetScrollSizes(MM_TEXT, QSize(3000, 2000), QSize(0, 300), QSize(7, 0));
    QCOMPARE(pView->horizontalScrollBar()->pageStep(), visible.width());
    QCOMPARE(pView->verticalScrollBar()->pageStep(), 300);
    QCOMPARE(pView->horizontalScrollBar()->singleStep(), 7);
    QCOMPARE(pView->verticalScrollBar()->singleStep(), 30);
    pView->ScrollToPosition(QPoint(120, 45));
    QCOMPARE(pView->GetScrollPosition(), QPoint(120, 45));
    // Cleared so that the last record belongs to the repaint below, which paints at once instead
    // of queueing an event.
    pView->draws.clear();
    pView->viewport()->repaint();
    QVERIFY(!pView->draws.empty());
    QCOMPARE(pView->draws.back().transform.map(QPoint(120, 45)), QPoint(0, 0)); // drawn at the scrolled origin
    QVERIFY(!pView->draws.back().bPrinting);

    // Beyond the range the position stops at its end; a small drawing does not scroll.
    pView->ScrollToPosition(QPoint(100000, 100000));
    QCOMPARE(pView->GetScrollPosition(), QPoint(3000 - visible.width(), 2000 - visible.height()));
    // A drawing smaller than the viewport leaves a range of zero, so the position reached above
    // has to fall back to the origin.
    pView->SetScrollSizes(MM_TEXT, QSize(10, 10));
    QCOMPARE(pView->GetScrollPosition(), QPoint(0, 0));
}

void FrameworkViewTest::fileOperationsRunUnderWaitCursor()
{
    CTestApp app;
    CMultiDocTemplate* pTemplate = AddProbeTemplate(app.App());
    const QString path = app.Path("x.probe");
    // Creates an empty file to open. The temporary closes it at the end of the statement.
    QFile(path).open(QIODevice::WriteOnly);
    // Opened through the application and not the template, so that the choice of template is
    // exercised too.
    auto* pDoc = static_cast<CProbeDoc*>(app.App().OpenDocumentFile(path));
    QVERIFY(pDoc);
    QCOMPARE(pDoc->GetDocTemplate(), pTemplate); // picked by its extension
    QCOMPARE(pDoc->cursorDuringOpen, int(Qt::WaitCursor));
    QVERIFY(pDoc->DoFileSave());
    QCOMPARE(pDoc->cursorDuringSave, int(Qt::WaitCursor));
    // Override cursors form a stack, so an open or save that failed to restore its own would leave
    // one behind here.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

// Qt Test runs the test of the same name once for each row. The rows differ in both resolution and
// orientation, so fixed measures could not pass both.
void FrameworkViewTest::printToPdfGivesThePageMeasures_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("orientation");
    QTest::newRow("300 dpi portrait") << 300 << int(QPageLayout::Portrait);
    QTest::newRow("600 dpi landscape") << 600 << int(QPageLayout::Landscape);
}

void FrameworkViewTest::printToPdfGivesThePageMeasures()
{
    QFETCH(int, dpi);
    QFETCH(int, orientation);
    CTestApp app;
    CDocument* pDoc = AddProbeTemplate(app.App())->OpenDocumentFile(QString());
    CProbeView* pView = ViewOf(pDoc);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(app.Path("out.pdf"));
    // Resolution and orientation are set before printing, as the page rectangle in device pixels
    // depends on both.
    printer.setResolution(dpi);
    printer.setPageOrientation(QPageLayout::Orientation(orientation));
    QVERIFY(pView->PrintTo(printer));
    const std::vector<DrawRecord> printed = Printed(pView);
    QCOMPARE(int(printed.size()), 1);
    const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
    QCOMPARE(printed[0].horzRes, page.width());
    QCOMPARE(printed[0].vertRes, page.height());
    QCOMPARE(printed[0].logPixelsX, dpi);
    QCOMPARE(printed[0].logPixelsY, dpi);
    // Compares two truth values, so one line serves both rows: landscape must be wider than high,
    // portrait must not.
    QCOMPARE(orientation == QPageLayout::Landscape, page.width() > page.height());
    // Printing draws from the page's corner, wherever the screen was scrolled.
    QVERIFY(printed[0].transform.isIdentity());
    QVERIFY(IsPdf(app.Path("out.pdf")));
}

void FrameworkViewTest::filePrintAsksThenPrintsEveryPage()
{
    CTestApp app;
    CDocument* pDoc = AddProbeTemplate(app.App())->OpenDocumentFile(QString());
    CTestApp::Settle();
    CProbeView* pView = ViewOf(pDoc);
    // Three pages, so that a range chosen later can leave one out.
    pView->m_nPages = 3;
    QPrinter* pPrinter = app.App().GetPrinter();
    pPrinter->setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = app.Path("printed.pdf");
    pPrinter->setOutputFileName(pdf);

    // Cancelled in the print dialog: nothing printed.
    WhenModal<QPrintDialog>([](QPrintDialog* pDialog) { pDialog->reject(); });
    // The handler is registered first because trigger returns only after the dialog has closed;
    // that is also why the results can be checked right after it.
    app.Frame()->GetAction(ID_FILE_PRINT)->trigger();
    QVERIFY(Printed(pView).empty());
    QVERIFY(!QFile::exists(pdf));

    WhenModal<QPrintDialog>([](QPrintDialog* pDialog) { pDialog->accept(); });
    app.Frame()->GetAction(ID_FILE_PRINT)->trigger();
    std::vector<unsigned> pages;
    for (const DrawRecord& r : Printed(pView))
        pages.push_back(r.nPage);
    QCOMPARE(pages, (std::vector<unsigned>{1, 2, 3}));
    QVERIFY(IsPdf(pdf));
    QVERIFY(!pView->bPreviewed);

    // The dialog offers the view's pages; a range chosen in it is what prints.
    int minPage = 0, maxPage = 0;
    bool chosen = false;
    // Capturing locals by reference works because the handler runs inside the trigger call below,
    // while they are still alive.
    WhenModal<QPrintDialog>([&](QPrintDialog* pDialog) {
        minPage = pDialog->minPage();
        maxPage = pDialog->maxPage();
        // These are widgets inside Qt's own dialog, found by object name. If one is absent, chosen
        // stays false and the test fails at that check instead of using a null pointer.
        auto* pRange = pDialog->findChild<QRadioButton*>("printRange");
        auto* pFrom = pDialog->findChild<QSpinBox*>("from");
        auto* pTo = pDialog->findChild<QSpinBox*>("to");
        if (pRange && pFrom && pTo) {
            // The from and to values count only while the range option is selected.
            pRange->setChecked(true);
            pFrom->setValue(2);
            pTo->setValue(3);
            chosen = true;
        }
        // Accepted whether or not the widgets were found, since an open dialog would keep trigger
        // from returning.
        pDialog->accept();
    });
    // Without this the pages 1, 2, 3 of the previous print would be counted again.
    pView->draws.clear();
    app.Frame()->GetAction(ID_FILE_PRINT)->trigger();
    QVERIFY(chosen);
    QCOMPARE(minPage, 1);
    QCOMPARE(maxPage, 3);
    pages.clear();
    for (const DrawRecord& r : Printed(pView))
        pages.push_back(r.nPage);
    QCOMPARE(pages, (std::vector<unsigned>{2, 3}));
}

void FrameworkViewTest::printPreviewDrawsWithTheSameCode()
{
    CTestApp app;
    CDocument* pDoc = AddProbeTemplate(app.App())->OpenDocumentFile(QString());
    CTestApp::Settle();
    CProbeView* pView = ViewOf(pDoc);
    size_t printedWhileOpen = 0;
    WhenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* pDialog) {
        // Counted before the dialog is closed, so the records come from the preview itself. They
        // count as printed because a preview also paints onto a printer.
        printedWhileOpen = Printed(pView).size();
        pDialog->reject();
    });
    app.Frame()->GetAction(ID_FILE_PRINT_PREVIEW)->trigger();
    QVERIFY(printedWhileOpen >= 1);
    QVERIFY(pView->bPreviewed);
    // The preview asked no print dialog and left the screen drawing alone.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void FrameworkViewTest::printSetupWorksOnTheSharedPrinter()
{
    CTestApp app;
    // Stays null if the dialog does not appear, which makes the comparison fail. That comparison
    // is of addresses: a second printer with equal settings would not do.
    QPrinter* pShown = nullptr;
    WhenModal<QPageSetupDialog>([&](QPageSetupDialog* pDialog) {
        pShown = pDialog->printer();
        pDialog->reject();
    });
    app.Frame()->GetAction(ID_FILE_PRINT_SETUP)->trigger();
    QCOMPARE(pShown, app.App().GetPrinter());
}

QTEST_MAIN(FrameworkViewTest)
#include "framework_view_test.moc"
