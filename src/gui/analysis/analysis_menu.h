// Context menu 105 of the image view: the analysis commands and one check
// item for each measuring method, each action carrying its command number
// as its data.
#pragma once

#include <memory>

struct MeasuringMethod;

class QAction;
class QMenu;
class QWidget;

std::unique_ptr<QMenu> LoadAnalysisMenu(QWidget* pParent);
// The item of the command, or null.
QAction* FindMenuItem(const QMenu& menu, unsigned nID);
// The check mark of a checkable item.
void CheckMenuItem(const QMenu& menu, unsigned nID, bool bChecked);
// The command number of a chosen item; 0 for none.
unsigned MenuItemID(const QAction* pAction);

// The command that switches a method on and off, and the method of such a
// command (null for any other).
unsigned MethodToggleCommand(const MeasuringMethod& method);
const MeasuringMethod* MethodOfToggleCommand(unsigned nID);
