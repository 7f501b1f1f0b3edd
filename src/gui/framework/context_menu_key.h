// The keys that open a view's context menu from the keyboard, and where it
// opens: at the pointer when it is over the view, else at the view's centre.
#pragma once

#include <QPoint>

class QKeyEvent;
class QWidget;

// The Menu key, or Shift+F10.
bool IsContextMenuKey(const QKeyEvent* event);

// A point of `pClient` (client coordinates) for a menu opened by a key.
QPoint KeyboardMenuPoint(const QWidget* pClient);
