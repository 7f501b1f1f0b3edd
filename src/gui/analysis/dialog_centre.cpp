#include "gui/analysis/dialog_centre.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>

void CentreWindowOn(QWidget* pWindow, const QPoint& ptScreen)
{
    // Its size as it will show: style and font applied, layout settled.
    pWindow->ensurePolished();
    if (QLayout* pLayout = pWindow->layout())
        pLayout->activate();
    pWindow->adjustSize();
    // The platform window knows the frame around it.
    pWindow->winId();
    const QRect outer = pWindow->frameGeometry();
    // Integer halves truncate toward zero, as C++ division does.
    QPoint topLeft(ptScreen.x() - outer.width() / 2, ptScreen.y() - outer.height() / 2);
    QScreen* pScreen = QGuiApplication::screenAt(ptScreen);
    if (!pScreen)
        pScreen = QGuiApplication::primaryScreen();
    if (pScreen) {
        const QRect area = pScreen->availableGeometry();
        topLeft.setX(std::max(area.left(), std::min(topLeft.x(), area.right() + 1 - outer.width())));
        topLeft.setY(std::max(area.top(), std::min(topLeft.y(), area.bottom() + 1 - outer.height())));
    }
    pWindow->move(topLeft);
    pWindow->update();
}
