#include "support/modal_driver.h"

#include <memory>

void PollForModal(std::function<bool(QWidget*)> tryAct)
{
    // Gives up after a few hundred polls, so a dialog that never comes does
    // not leave a timer behind for the next test.
    auto pTimer = std::make_shared<QTimer>();
    auto remaining = std::make_shared<int>(500);
    pTimer->setInterval(10);
    QObject::connect(pTimer.get(), &QTimer::timeout, [pTimer, remaining, tryAct] {
        QWidget* pModal = QApplication::activeModalWidget();
        if ((pModal && tryAct(pModal)) || --*remaining <= 0)
            pTimer->stop();
    });
    pTimer->start();
}
