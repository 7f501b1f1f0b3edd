/*
 * Connects a document's view to the screen, the printer and the preview through one set of
 * overridable hooks. On screen, paintEvent calls OnPrepareDC and OnDraw; on paper, RunPrintLoop
 * calls the printing hooks in a fixed order around its page loop. OnFilePrint reaches that loop
 * after the print dialog, whereas the preview goes through PrintTo, which asks nothing. Painting
 * and printing both need an attached document and do nothing without one.
 */
#include "gui/framework/view.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "gui/framework/document.h"
#include "gui/framework/mdi_child_wnd.h"
#include "gui/framework/mdi_frame_wnd.h"
#include "gui/framework/wait_cursor.h"
#include "gui/framework/win_app.h"

CView::CView()
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

CView::~CView()
{
    // The derived class is already destroyed at this point, so RemoveView cannot reach its
    // overrides through this pointer.
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

CMDIChildWnd* CView::GetParentFrame() const
{
    // Walks up the whole parent chain, because the frame need not be the direct parent.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* pFrame = qobject_cast<CMDIChildWnd*>(w))
            return pFrame;
    return nullptr;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, long, QObject*)
{
    viewport()->update();
}

void CView::OnActivateView(bool, CView*, CView*) {}

void CView::OnPrepareDC(QPainter*, CPrintInfo*) {}

void CView::paintEvent(QPaintEvent*)
{
    if (!m_pDocument)
        return; // the document is closing
    QPainter painter(viewport());
    OnPrepareDC(&painter, nullptr);
    OnDraw(&painter);
}

void CView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Commands depend on the active view, so their enabled state is refreshed when the focus
    // arrives.
    if (CMDIFrameWnd* pMain = AfxGetMainWnd())
        pMain->PostUpdateCommandUI();
}

bool CView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CView::OnBeginPrinting(QPainter*, CPrintInfo*) {}

void CView::OnPrint(QPainter* pDC, CPrintInfo*)
{
    OnDraw(pDC);
}

void CView::OnEndPrinting(QPainter*, CPrintInfo*) {}

bool CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    // These two cases must not open a dialog: PrintTo sets m_bDirect, and the preview repaints
    // through PrintTo.
    if (pInfo->m_bPreview || pInfo->m_bDirect)
        return true;
    if (!pInfo->m_pPrinter)
        return false;
    QPrintDialog dialog(pInfo->m_pPrinter, AfxGetMainWnd());
    dialog.setMinMax(int(pInfo->GetMinPage()), int(pInfo->GetMaxPage()));
    return dialog.exec() == QDialog::Accepted;
}

bool CView::PrintTo(QPrinter& printer, bool bPreview)
{
    if (!m_pDocument)
        return false;
    CPrintInfo info;
    info.m_pPrinter = &printer;
    info.m_bPreview = bPreview;
    info.m_bDirect = true;
    if (!OnPreparePrinting(&info))
        return false;
    return RunPrintLoop(info);
}

bool CView::RunPrintLoop(CPrintInfo& info)
{
    QPrinter& printer = *info.m_pPrinter;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    CWaitCursor wait;
    info.m_rectDraw = printer.pageRect(QPrinter::DevicePixel).toRect();
    // The page rectangle starts at the margins, but the painter's origin is already its top left
    // corner. Keeping the offset would apply the margins twice.
    info.m_rectDraw.moveTo(0, 0);
    OnBeginPrinting(&painter, &info);
    unsigned nFrom = info.GetMinPage();
    // Guards against a last page below the first, so the view's own range holds at least one page.
    unsigned nTo = std::max(info.GetMinPage(), info.GetMaxPage());
    // A page range chosen in the print dialog narrows the view's pages.
    if (!info.m_bPreview && printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        // With view pages 1 to 5, a chosen range of 3 to 9 prints 3 to 5. A range of 7 to 9 gives
        // nFrom 7 and nTo 5, so the loop prints no page, yet OnEndPrinting still runs.
        nFrom = std::max(nFrom, unsigned(printer.fromPage()));
        nTo = std::min(nTo, unsigned(std::max(printer.toPage(), printer.fromPage())));
    }
    for (info.m_nCurPage = nFrom; info.m_nCurPage <= nTo && info.m_bContinuePrinting; ++info.m_nCurPage) {
        // The printer begins with a page open, so a new one is requested only between pages.
        if (info.m_nCurPage != nFrom)
            printer.newPage();
        // Saved and restored around each page, so that the transformations of OnPrepareDC do not
        // add up from page to page.
        painter.save();
        OnPrepareDC(&painter, &info);
        // Tested again because OnPrepareDC may clear the flag to end the job; this page is then
        // not drawn.
        if (info.m_bContinuePrinting)
            OnPrint(&painter, &info);
        painter.restore();
    }
    // Runs before the painter ends, so an override can still use it.
    OnEndPrinting(&painter, &info);
    return painter.end();
}

void CView::OnFilePrint()
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp || !m_pDocument)
        return;
    CPrintInfo info;
    info.m_pPrinter = pApp->GetPrinter();
    // Neither flag of info is set here, which is why DoPreparePrinting shows the dialog. A
    // cancelled dialog prints nothing.
    if (OnPreparePrinting(&info))
        RunPrintLoop(info);
}

void CView::OnFilePrintPreview()
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp || !m_pDocument)
        return;
    QPrintPreviewDialog preview(pApp->GetPrinter(), AfxGetMainWnd());
    // The dialog emits this when it first shows and again whenever its page settings change, so
    // one preview can run the page loop several times.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* pPrinter) { PrintTo(*pPrinter, true); });
    preview.exec();
}
