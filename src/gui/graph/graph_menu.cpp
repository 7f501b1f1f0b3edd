#include "gui/graph/graph_menu.h"

#include <QMenu>

#include "gui/app/resource.h"

namespace {

void AddItem(QMenu* pMenu, unsigned nID, const char* text)
{
    QAction* pAction = pMenu->addAction(QString::fromLatin1(text));
    pAction->setData(nID);
}

} // namespace

QMenu* LoadGraphMenu(QWidget* pParent)
{
    auto* pMenu = new QMenu(pParent);
    AddItem(pMenu, ID_GENERAL_INFO, "&General Info");
    pMenu->addSeparator();
    AddItem(pMenu, ID_HYBRID, "&Hybrid Approach");
    AddItem(pMenu, ID_BOX_COUNTING, "&Box Counting Approach");
    AddItem(pMenu, ID_COVERING_SET, "&Covering Set Method");
    pMenu->addSeparator();
    AddItem(pMenu, ID_GRAPH_EDITOR, "Graph &Editor...");
    return pMenu;
}

unsigned GraphMenuCommand(const QAction* pAction)
{
    return pAction && !pAction->isSeparator() ? pAction->data().toUInt() : 0;
}
