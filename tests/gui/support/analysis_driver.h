// Driving the image view's analysis as a user does: right clicks that run
// context menu 105, left clicks on image pixels, and popup menus answered
// from a timer while their exec() runs.
//
//   WhenPopups({[](QMenu* m) { ClickMenuItem(m, ID_SINGLE_PARTICLE); }});
//   RightClick(pView, QPoint(10, 10));
//   ClickPixel(pView, QPoint(150, 120));   // scrolls it into view first
#pragma once

#include <QPoint>
#include <functional>
#include <vector>

class CGraphDoc;
class CZandryView;
class QMenu;

// Each function gets the next popup menu that opens, in order.
void WhenPopups(std::vector<std::function<void(QMenu*)>> acts);
void ClickMenuItem(QMenu* pMenu, unsigned nID);
void CloseMenu(QMenu* pMenu);

// A press and release of the button at a client point of the view.
void RightClick(CZandryView* pView, const QPoint& client);
void LeftClick(CZandryView* pView, const QPoint& client);
// Scrolls the image pixel (column, row from the top) into view and left-clicks it.
void ClickPixel(CZandryView* pView, const QPoint& pixel);
// Arms the view through its menu.
void Arm(CZandryView* pView);

// The graph documents open in the application.
std::vector<CGraphDoc*> GraphDocuments();
