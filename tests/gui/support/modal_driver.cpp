#include "support/modal_driver.h"

void PollForModal(std::function<bool(QWidget*)> tryAct)
{
    // Gives up after a few hundred polls, so a dialog that never comes does
    // not leave a timer behind for the next test.
    auto* pTimer = new QTimer;
    pTimer->setInterval(10);
    int remaining = 500;
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, remaining, tryAct]() mutable {
        QWidget* pModal = QApplication::activeModalWidget();
        if ((pModal && tryAct(pModal)) || --remaining <= 0) {
            pTimer->stop();
            pTimer->deleteLater();
        }
    });
    pTimer->start();
}
