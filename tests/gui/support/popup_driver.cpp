#include "support/popup_driver.h"

#include <QApplication>
#include <QTimer>
#include <QTest>

void WhenPopup(std::function<void(QMenu*)> act)
{
    // Gives up after a few hundred polls, so a menu that never comes does
    // not leave a timer behind for the next test.
    auto* pTimer = new QTimer;
    pTimer->setInterval(10);
    int remaining = 500;
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, remaining, act]() mutable {
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (pMenu && pMenu->isVisible())
            act(pMenu);
        if (pMenu || --remaining <= 0) {
            pTimer->stop();
            pTimer->deleteLater();
        }
    });
    pTimer->start();
}

void ClickMenuItem(QMenu* pMenu, QAction* pAction)
{
    QTest::mouseClick(pMenu, Qt::LeftButton, {}, pMenu->actionGeometry(pAction).center());
}
