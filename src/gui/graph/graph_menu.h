// Context menu 118 of the graph view: the four pages and the graph editor.
#pragma once

class QAction;
class QMenu;
class QWidget;

// A new menu (owned by the caller) whose actions carry their command
// numbers as data.
QMenu* LoadGraphMenu(QWidget* pParent = nullptr);

// The command number an action of the menu carries; 0 for a separator.
unsigned GraphMenuCommand(const QAction* pAction);
