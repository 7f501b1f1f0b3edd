// Acts on the popup menu the code under test is about to show: once a
// QMenu popup is up, `act` gets it (and should choose an item or close it).
// QMenu::exec runs a nested event loop in which the poll fires.
//
//   WhenPopup([](QMenu* m) { m->close(); });
//   QTest::mouseClick(view->viewport(), Qt::RightButton, {}, QPoint(40, 30));
#pragma once

#include <QMenu>
#include <functional>

void WhenPopup(std::function<void(QMenu*)> act);

// Clicks the item as a user would (QAction::trigger leaves exec open).
void ClickMenuItem(QMenu* pMenu, QAction* pAction);
