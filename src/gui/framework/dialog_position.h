// Dialogs that open centred on a point (the cursor or a click), moved as
// little as needed to lie wholly on the screen that holds the point.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The rectangle of the given size centred on the point (halves rounded
// toward zero), shifted inside `screen`; a rectangle larger than the screen
// keeps its left or top edge on the screen's.
QRect CentredInside(const QPoint& centre, const QSize& size, const QRect& screen);

// Moves the window (its frame included) onto CentredInside for the
// available area of the screen at the point (the primary screen when none).
void CentreWindowOn(QWidget* pWindow, const QPoint& centre);
