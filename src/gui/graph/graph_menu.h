// Context menu 118 of the graph view: its pages (the general page and one
// for each measuring method) and the graph editor.
#pragma once

struct MeasuringMethod;

class QAction;
class QMenu;
class QWidget;

// A new menu (owned by the caller) whose actions carry their command
// numbers as data.
QMenu* LoadGraphMenu(QWidget* pParent = nullptr);

// The command number an action of the menu carries; 0 for a separator.
unsigned GraphMenuCommand(const QAction* pAction);

// The command that shows a method's page, and the method of such a command
// (null for any other).
unsigned MethodPageCommand(const MeasuringMethod& method);
const MeasuringMethod* MethodOfPageCommand(unsigned nID);
