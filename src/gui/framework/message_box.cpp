/*
 * Builds a request from each message and gives it to the installed handler, or else shows a modal
 * box over the main window. The defaults for a missing owner and caption are filled in only for
 * the real box, so a handler sees exactly what the caller passed. The handler is shared by the
 * whole process.
 */
#include "gui/framework/message_box.h"

#include <QApplication>
#include <QMessageBox>

#include "gui/framework/dialog_colors.h"
#include "gui/framework/mdi_frame_wnd.h"
#include "gui/framework/win_app.h"

namespace {

MessageBoxHandler& Handler()
{
    static MessageBoxHandler handler;
    return handler;
}

QString AppTitle()
{
    // Used for an empty caption; Qt's application name serves when there is no application object
    // or it has no name.
    if (CWinApp* pApp = AfxGetApp(); pApp && !pApp->GetAppName().isEmpty())
        return pApp->GetAppName();
    return QApplication::applicationName();
}

int RealMessageBox(const MessageBoxRequest& request)
{
    QWidget* pOwner = request.pOwner ? request.pOwner : AfxGetMainWnd();
    QMessageBox box(pOwner);
    box.setText(request.text);
    box.setWindowTitle(request.caption.isEmpty() ? AppTitle() : request.caption);
    // The type packs two choices into one number: the high digit selects the icon, the low digit
    // the buttons. MB_YESNOCANCEL | MB_ICONEXCLAMATION is 0x33, so 0x30 gives the warning icon and
    // 0x03 the three buttons.
    switch (request.nType & 0xF0) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    switch (request.nType & 0x0F) {
    case MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    ApplyDialogColors(&box);
    // A box waits for the user: never under the busy cursor of the work that raised it.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = box.exec();
    // Override cursors form a stack, so this brings back the busy cursor if one was set before the
    // box.
    QApplication::restoreOverrideCursor();
    switch (answer) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    default: break;
    }
    // Escape on a Yes/No box answers No, on any other box Cancel or OK.
    if ((request.nType & 0x0F) == MB_YESNO)
        return IDNO;
    return (request.nType & 0x0F) == MB_OK ? IDOK : IDCANCEL;
}

} // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler old = std::move(Handler());
    Handler() = std::move(handler);
    // The old handler is handed back so that a caller can reinstall it afterwards.
    return old;
}

int ShowMessageBox(QWidget* pOwner, const QString& text, const QString& caption, unsigned nType)
{
    MessageBoxRequest request;
    request.pOwner = pOwner;
    request.text = text;
    request.caption = caption;
    request.nType = nType;
    if (Handler())
        return Handler()(request);
    return RealMessageBox(request);
}

int AfxMessageBox(const QString& text, unsigned nType)
{
    // The main window is passed explicitly, so a handler sees it as the owner, not null.
    return ShowMessageBox(AfxGetMainWnd(), text, QString(), nType);
}
