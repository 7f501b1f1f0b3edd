/*
 * Ties one view to an MDI subwindow, finds the document through that view, and decides what
 * closing means. With other views left, only this view is detached; with the last one, the
 * document is asked to save and then closes itself along with the frame.
 */
#include "gui/framework/mdi_child_wnd.h"

#include <QCloseEvent>

#include "gui/framework/doc_template.h"
#include "gui/framework/document.h"
#include "gui/framework/mdi_frame_wnd.h"
#include "gui/framework/view.h"
#include "gui/framework/win_app.h"

CMDIChildWnd::CMDIChildWnd()
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void CMDIChildWnd::SetView(CView* pView)
{
    m_pView = pView;
    if (pView) {
        setWidget(pView);
        OnUpdateFrameTitle();
    }
}

CDocument* CMDIChildWnd::GetActiveDocument() const
{
    return m_pView ? m_pView->GetDocument() : nullptr;
}

void CMDIChildWnd::OnUpdateFrameTitle()
{
    CDocument* pDoc = GetActiveDocument();
    if (!pDoc)
        return;
    QString title = pDoc->GetTitle();
    // Window 2 of "Image1" shows "Image1:2"; number 0 adds nothing.
    if (m_nWindow > 0)
        title += QStringLiteral(":%1").arg(m_nWindow);
    setWindowTitle(title);
    if (CMDIFrameWnd* pMain = AfxGetMainWnd())
        pMain->PostUpdateCommandUI();
}

void CMDIChildWnd::closeEvent(QCloseEvent* event)
{
    CDocument* pDoc = GetActiveDocument();
    if (!pDoc) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    if (pDoc->GetViews().size() <= 1) {
        // The last window of the document: ask to save, then close it all.
        if (!pDoc->SaveModified()) {
            event->ignore();
            return;
        }
        event->ignore(); // OnCloseDocument removes and deletes this frame
        pDoc->OnCloseDocument();
        return;
    }
    // Another window keeps the document open.
    CView* pView = m_pView;
    // Cleared first, so that during RemoveView this frame already reports no document and
    // MDIGetActive passes it over.
    m_pView = nullptr;
    pDoc->RemoveView(pView);
    QMdiSubWindow::closeEvent(event);
}
