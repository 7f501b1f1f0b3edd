#include "gui/framework/status_text.h"

#include <QStatusBar>

#include "gui/framework/mdi_frame_wnd.h"
#include "gui/framework/win_app.h"

namespace {

// The status bar only when the main window already has one: asking
// QMainWindow::statusBar() would make an empty one.
QStatusBar* MainStatusBar()
{
    CMDIFrameWnd* pMain = AfxGetMainWnd();
    return pMain ? pMain->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

void SetStatusText(const QString& text)
{
    QStatusBar* pBar = MainStatusBar();
    if (!pBar)
        return;
    if (text.isEmpty())
        pBar->clearMessage();
    else if (pBar->currentMessage() != text)
        pBar->showMessage(text);
}

QString StatusText()
{
    QStatusBar* pBar = MainStatusBar();
    return pBar ? pBar->currentMessage() : QString();
}
