/*
 * Wraps a dialog's modal run and prepares its size before showing.
 */
#include "gui/framework/modal_dialog.h"

#include <QDialog>
#include <QLayout>

#include "gui/framework/message_box.h"

int RunModalDialog(QDialog* pDialog)
{
    const int result = pDialog->exec();
    if (QWidget* pOwner = pDialog->parentWidget())
        pOwner->window()->activateWindow();
    return result == QDialog::Accepted ? IDOK : IDCANCEL;
}

void SettleDialogSize(QDialog* pDialog)
{
    pDialog->ensurePolished();
    if (QLayout* pLayout = pDialog->layout())
        pLayout->activate();
    pDialog->adjustSize();
    // Asking for the window id makes Qt create the platform window now, without showing it.
    pDialog->winId();
}
