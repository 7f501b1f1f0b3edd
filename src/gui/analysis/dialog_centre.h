// Centring a window on a screen point: left = x - w / 2, top = y - h / 2 of
// its outer rectangle, then pulled back inside the screen that holds the
// point so that no part of it (its buttons above all) lies off the screen.
#pragma once

#include <QPoint>

class QWidget;

void CentreWindowOn(QWidget* pWindow, const QPoint& ptScreen);
