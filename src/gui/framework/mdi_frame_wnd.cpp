/*
 * Hosts the document frames and derives the active view and document from whichever child is
 * active, rather than storing them separately. Activation changes arrive at OnSubWindowActivated,
 * which notifies the old and new views and refreshes the title. Other changes go through
 * PostUpdateCommandUI, which gathers them into one later update. Closing the window first lets the
 * application save modified documents, and only then closes them.
 */
#include "gui/framework/mdi_frame_wnd.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "gui/framework/doc_template.h"
#include "gui/framework/document.h"
#include "gui/framework/mdi_child_wnd.h"
#include "gui/framework/view.h"
#include "gui/framework/win_app.h"

CMDIFrameWnd::CMDIFrameWnd()
    : m_pMdiArea(new QMdiArea(this))
{
    setCentralWidget(m_pMdiArea);
    m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAcceptDrops(true);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, &CMDIFrameWnd::OnSubWindowActivated);
}

// A frame without a view does not count as active, so callers may use the view of a non-null
// result without checking it.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const
{
    if (auto* pFrame = qobject_cast<CMDIChildWnd*>(m_pMdiArea->activeSubWindow()))
        return pFrame->GetActiveView() ? pFrame : nullptr;
    // With the main window inactive the MDI area reports no active window;
    // the most recently activated one still is.
    const auto windows = m_pMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    // The activation history ends with the latest window, hence the walk from the back. Hidden
    // frames and those without a view are skipped.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto* pFrame = qobject_cast<CMDIChildWnd*>(*it); pFrame && pFrame->isVisible() && pFrame->GetActiveView())
            return pFrame;
    return nullptr;
}

CView* CMDIFrameWnd::GetActiveView() const
{
    CMDIChildWnd* pFrame = MDIGetActive();
    return pFrame ? pFrame->GetActiveView() : nullptr;
}

CDocument* CMDIFrameWnd::GetActiveDocument() const
{
    CView* pView = GetActiveView();
    return pView ? pView->GetDocument() : nullptr;
}

void CMDIFrameWnd::AddChild(CMDIChildWnd* pFrame)
{
    m_pMdiArea->addSubWindow(pFrame);
}

void CMDIFrameWnd::OnWindowNew()
{
    CDocument* pDoc = GetActiveDocument();
    if (!pDoc || !pDoc->GetDocTemplate())
        return;
    CDocTemplate* pTemplate = pDoc->GetDocTemplate();
    // The new frame shows the same document through its own template; when no frame could be made,
    // nothing else happens.
    if (CMDIChildWnd* pFrame = pTemplate->CreateNewFrame(pDoc))
        pTemplate->InitialUpdateFrame(pFrame, pDoc, true);
}

void CMDIFrameWnd::OnWindowCascade() { m_pMdiArea->cascadeSubWindows(); }

void CMDIFrameWnd::OnWindowTile() { m_pMdiArea->tileSubWindows(); }

void CMDIFrameWnd::OnWindowArrange()
{
    // Minimised windows line up along the bottom of the area, left to right.
    const QSize area = m_pMdiArea->viewport()->size();
    // y is the bottom edge of the current row, and x the next free place in it.
    int x = 0;
    int y = area.height();
    for (QMdiSubWindow* pWindow : m_pMdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!pWindow->isMinimized() || !pWindow->isVisible())
            continue;
        const QSize size = pWindow->size();
        // In an area 500 wide and 300 high, windows of 200 by 30 go to (0,270) and (200,270); the
        // third would reach 600, so it starts a new row at (0,240). The test for x > 0 keeps a
        // window wider than the area from leaving an empty row below it.
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= size.height();
        }
        pWindow->move(x, y - size.height());
        x += size.width();
    }
}

void CMDIFrameWnd::SetAppTitle(const QString& title)
{
    m_strAppTitle = title;
    OnUpdateFrameTitle();
}

void CMDIFrameWnd::OnUpdateFrameTitle()
{
    CDocument* pDoc = GetActiveDocument();
    setWindowTitle(pDoc ? m_strAppTitle + QStringLiteral(" - ") + pDoc->GetTitle() : m_strAppTitle);
}

void CMDIFrameWnd::UpdateCommandUI()
{
    // This is the only place that clears the flag. An override must call this base version, or
    // PostUpdateCommandUI will post nothing more after its first request. Clearing it before the
    // work lets a request made during the update post a new one.
    m_bUpdatePosted = false;
    OnUpdateFrameTitle();
}

void CMDIFrameWnd::PostUpdateCommandUI()
{
    // Several requests before the event loop runs again lead to a single update.
    if (m_bUpdatePosted)
        return;
    m_bUpdatePosted = true;
    // With this frame as the timer's context, the call is dropped if the frame is destroyed first.
    // The call is virtual, so a derived frame's version runs.
    QTimer::singleShot(0, this, [this] { UpdateCommandUI(); });
}

void CMDIFrameWnd::FillWindowList(QMenu* pMenu)
{
    const auto windows = m_pMdiArea->subWindowList(QMdiArea::CreationOrder);
    QMdiSubWindow* pActive = MDIGetActive();
    int n = 0;
    for (QMdiSubWindow* pWindow : windows) {
        // Hidden windows are left out and take no number, so the numbers in the menu have no gaps.
        if (!pWindow->isVisible() && !pWindow->isMinimized())
            continue;
        ++n;
        // Only the first nine get a digit as their menu key: "&1 Image1", but "10 Image10". The
        // title is inserted last, so a percent sign in it cannot be taken for a placeholder.
        const QString text = n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(pWindow->windowTitle())
                                    : QStringLiteral("%1 %2").arg(n).arg(pWindow->windowTitle());
        QAction* pAction = pMenu->addAction(text);
        pAction->setCheckable(true);
        pAction->setChecked(pWindow == pActive);
        connect(pAction, &QAction::triggered, this, [this, pWindow] {
            // The window may have been deleted since the menu was filled. The search compares
            // addresses only, so the captured pointer is not followed until it is known to be in
            // the area.
            if (m_pMdiArea->subWindowList().contains(pWindow)) {
                if (pWindow->isMinimized())
                    pWindow->showNormal();
                m_pMdiArea->setActiveSubWindow(pWindow);
            }
        });
    }
}

void CMDIFrameWnd::OnSubWindowActivated(QMdiSubWindow* pWindow)
{
    auto* pFrame = qobject_cast<CMDIChildWnd*>(pWindow);
    CView* pNew = pFrame ? pFrame->GetActiveView() : nullptr;
    if (!pWindow)
        pNew = GetActiveView(); // main window lost focus: the last child stays active
    // The view is unchanged, so no view is notified, but the title may still need refreshing.
    if (pNew == m_pActiveView) {
        PostUpdateCommandUI();
        return;
    }
    CView* pOld = m_pActiveView; // null once that view is gone
    // Stored before the notifications, so that a nested activation compares against the new view.
    m_pActiveView = pNew;
    // The old view is told before the new one, and only while it still has a document.
    if (pOld && pOld->GetDocument())
        pOld->OnActivateView(false, pNew, pOld);
    if (pNew)
        pNew->OnActivateView(true, pNew, pOld);
    UpdateCommandUI();
}

void CMDIFrameWnd::dragEnterEvent(QDragEnterEvent* event)
{
    // Without accepting here, Qt would not deliver the drop. Links that are not local files are
    // sorted out in dropEvent.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMDIFrameWnd::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    activateWindow();
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return;
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            pApp->OpenDocumentFile(url.toLocalFile());
}

void CMDIFrameWnd::closeEvent(QCloseEvent* event)
{
    CWinApp* pApp = AfxGetApp();
    // Asked before anything is closed, so a refusal leaves the main window and its documents open.
    if (pApp && !pApp->SaveAllModified()) {
        event->ignore();
        return;
    }
    if (pApp) {
        pApp->GetDocManager().CloseAllDocuments();
        pApp->SaveStdProfileSettings();
    }
    QMainWindow::closeEvent(event);
}
