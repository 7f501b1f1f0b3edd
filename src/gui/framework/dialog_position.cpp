/*
 * Works out a window's place as plain rectangle arithmetic, then moves the window there by its
 * frame size.
 */
#include "gui/framework/dialog_position.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

QRect CentredInside(const QPoint& centre, const QSize& size, const QRect& screen)
{
    QRect rect(QPoint(centre.x() - size.width() / 2, centre.y() - size.height() / 2), size);
    // With no screen known the area is empty, and the rectangle stays centred without a limit.
    if (screen.isEmpty())
        return rect;
    // Right and bottom first, so that an oversized window shows its top-left.
    rect.moveLeft(std::max(std::min(rect.left(), screen.right() + 1 - rect.width()), screen.left()));
    // QRect::bottom() is top + height - 1, hence the + 1: on rows 0 to 599 a window 200 high gets
    // a top of at most 400.
    rect.moveTop(std::max(std::min(rect.top(), screen.bottom() + 1 - rect.height()), screen.top()));
    return rect;
}

void CentreWindowOn(QWidget* pWindow, const QPoint& centre)
{
    QScreen* pScreen = QGuiApplication::screenAt(centre);
    if (!pScreen)
        pScreen = QGuiApplication::primaryScreen();
    const QRect area = pScreen ? pScreen->availableGeometry() : QRect();
    const QSize frame = pWindow->frameGeometry().size();
    pWindow->move(CentredInside(centre, frame, area).topLeft());
}
