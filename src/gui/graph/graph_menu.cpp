/*
 * Builds the context menu and maps between measuring methods and command numbers through one
 * array, which must stay in step with kMeasuringMethods because a method's index selects its
 * command.
 */
#include "gui/graph/graph_menu.h"

#include <QMenu>
#include <array>

#include "core/graph/method_table.h"
#include "gui/graph/graph_resource.h"

namespace {

// In the order of kMeasuringMethods.
constexpr std::array<unsigned, kMethodCount> kPageCommands = {ID_HYBRID, ID_BOX_COUNTING, ID_COVERING_SET};

void AddItem(QMenu* pMenu, unsigned nID, const char* text)
{
    QAction* pAction = pMenu->addAction(QString::fromLatin1(text));
    // The number travels as the action's data, which is where GraphMenuCommand reads it back.
    pAction->setData(nID);
}

} // namespace

unsigned MethodPageCommand(const MeasuringMethod& method)
{
    return kPageCommands[MethodIndex(method)];
}

const MeasuringMethod* MethodOfPageCommand(unsigned nID)
{
    return MethodWith(kPageCommands, nID);
}

QMenu* LoadGraphMenu(QWidget* pParent)
{
    auto* pMenu = new QMenu(pParent);
    AddItem(pMenu, ID_GENERAL_INFO, "&General Info");
    pMenu->addSeparator();
    for (const MeasuringMethod& m : kMeasuringMethods)
        AddItem(pMenu, MethodPageCommand(m), m.menuText);
    AddItem(pMenu, ID_LOCAL_DIMENSIONS, "&Local dimensions");
    pMenu->addSeparator();
    AddItem(pMenu, ID_GRAPH_EDITOR, "Graph &Editor...");
    return pMenu;
}

unsigned GraphMenuCommand(const QAction* pAction)
{
    // A null action gives 0 as well, and so does one without data, because an invalid QVariant
    // converts to 0.
    return pAction && !pAction->isSeparator() ? pAction->data().toUInt() : 0;
}
