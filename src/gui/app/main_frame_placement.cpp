// Where the main window opens: the first time at four fifths of the screen,
// centred; afterwards where the user left it.
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStyle>

#include "gui/app/main_frame.h"
#include "gui/framework/win_app.h"

namespace {

const QString kPlacementKey = QStringLiteral("Settings/MainWindow");

} // namespace

QRect CMainFrame::FirstPlacement(const QRect& available)
{
    const QSize size(available.width() * 4 / 5, available.height() * 4 / 5);
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, available);
}

void CMainFrame::RestorePlacement()
{
    if (CWinApp* pApp = AfxGetApp()) {
        const QByteArray saved = pApp->GetProfile()->value(kPlacementKey).toByteArray();
        if (!saved.isEmpty() && restoreGeometry(saved))
            return;
    }
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    setGeometry(FirstPlacement(pScreen ? pScreen->availableGeometry() : QRect(0, 0, 1000, 750)));
}

void CMainFrame::SavePlacement() const
{
    if (CWinApp* pApp = AfxGetApp()) {
        auto profile = pApp->GetProfile();
        profile->setValue(kPlacementKey, saveGeometry());
        profile->sync();
    }
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Saved even when a document then keeps the window open: it is where
    // the user left it all the same.
    SavePlacement();
    CMDIFrameWnd::closeEvent(event);
}
