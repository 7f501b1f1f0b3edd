/*
 * Simulates the mouse and key input that drives an image view, its context menu and the graph
 * documents that come of it. A menu holds its caller inside exec(), so the answer must be queued
 * with WhenPopups before the right click that opens the menu, as Arm does. A timer then finds the
 * open menu and hands it to the queued function.
 */
#include "support/analysis_driver.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QTest>
#include <memory>

#include "gui/analysis/analysis_menu.h"
#include "gui/analysis/analysis_resource.h"
#include "gui/app/zandry_app.h"
#include "gui/graph/graph_doc.h"
#include "gui/image/zandry_view.h"

void WhenPopups(std::vector<std::function<void(QMenu*)>> acts)
{
    // Shared ownership keeps the list alive in the timer's lambda after this function has
    // returned.
    auto pending = std::make_shared<std::vector<std::function<void(QMenu*)>>>(std::move(acts));
    auto* pTimer = new QTimer;
    pTimer->setInterval(10);
    // 500 ticks of 10 ms, about five seconds for the whole list and not for each menu.
    auto remaining = std::make_shared<int>(500);
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, pending, remaining]() {
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A menu is answered once; the next act waits for the next menu.
        if (pMenu && pMenu->isVisible() && !pMenu->property("answered").toBool() && !pending->empty()) {
            // The menu is marked and the act removed before the act runs, so a tick fired by
            // events processed inside it cannot answer the same menu twice.
            pMenu->setProperty("answered", true);
            auto act = pending->front();
            pending->erase(pending->begin());
            act(pMenu);
        }
        if (pending->empty() || --*remaining <= 0) {
            pTimer->stop();
            pTimer->deleteLater();
        }
    });
    pTimer->start();
}

void ClickMenuItem(QMenu* pMenu, unsigned nID)
{
    QAction* pAction = FindMenuItem(*pMenu, nID);
    QVERIFY(pAction);
    QTest::mouseClick(pMenu, Qt::LeftButton, {}, pMenu->actionGeometry(pAction).center());
}

void CloseMenu(QMenu* pMenu)
{
    QTest::keyClick(pMenu, Qt::Key_Escape);
}

void RightClick(CZandryView* pView, const QPoint& client)
{
    QTest::mouseClick(pView->viewport(), Qt::RightButton, {}, client);
}

void LeftClick(CZandryView* pView, const QPoint& client)
{
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, {}, client);
}

void ClickPixel(CZandryView* pView, const QPoint& pixel)
{
    const QRect visible(pView->GetScrollPosition(), pView->viewport()->size());
    if (!visible.contains(pixel))
        pView->ScrollToPosition(pixel - QPoint(5, 5));
    // The scroll position is read again, since the scroll may have changed it: pixel (150, 120)
    // with the view at (145, 115) is clicked at client point (5, 5).
    LeftClick(pView, pixel - pView->GetScrollPosition());
}

void Arm(CZandryView* pView)
{
    WhenPopups({[](QMenu* pMenu) { ClickMenuItem(pMenu, ID_SINGLE_PARTICLE); }});
    RightClick(pView, QPoint(1, 1));
}

std::vector<CGraphDoc*> GraphDocuments()
{
    std::vector<CGraphDoc*> docs;
    if (g_pGraphTemplate)
        for (CDocument* pDoc : g_pGraphTemplate->GetDocuments())
            docs.push_back(static_cast<CGraphDoc*>(pDoc));
    return docs;
}
