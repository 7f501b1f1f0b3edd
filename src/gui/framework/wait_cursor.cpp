#include "gui/framework/wait_cursor.h"

#include <QApplication>
#include <QCursor>

// Without a QApplication (tools, early start-up) there is no cursor to set.
void BeginWaitCursor()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void EndWaitCursor()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}
