/*
 * Keeps the lock-key panes of the status bar current by watching the events of the whole
 * application. The constructor makes the panes and shows the first state; later events lead
 * through eventFilter to Refresh, which queries all the locks again.
 */
#include "gui/app/status_indicators.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QStatusBar>

#include "gui/app/app_strings.h"
#include "gui/app/lock_keys.h"
#include "gui/framework/command_ids.h"

CStatusIndicators::CStatusIndicators(QStatusBar* pBar)
    : QObject(pBar)
{
    const unsigned ids[3] = {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    for (int i = 0; i < 3; ++i) {
        auto* pPane = new QLabel(pBar);
        pPane->setObjectName(LoadAppString(ids[i]));
        pPane->setAlignment(Qt::AlignCenter);
        pPane->setFrameShape(QFrame::Panel);
        pPane->setFrameShadow(QFrame::Sunken);
        // Measured from the full text, so a pane that goes blank does not shrink.
        const int width = pPane->fontMetrics().horizontalAdvance(LoadAppString(ids[i])) + 12;
        pPane->setMinimumWidth(width);
        pBar->addPermanentWidget(pPane);
        m_panes[i] = pPane;
    }
    // Installed after the loop, because Refresh writes through all three m_panes pointers.
    qApp->installEventFilter(this);
    Refresh();
}

void CStatusIndicators::Refresh()
{
    const LockKeyState state = QueryLockKeys();
    m_panes[0]->setText(state.bCaps ? LoadAppString(ID_INDICATOR_CAPS) : QString());
    m_panes[1]->setText(state.bNum ? LoadAppString(ID_INDICATOR_NUM) : QString());
    m_panes[2]->setText(state.bScroll ? LoadAppString(ID_INDICATOR_SCRL) : QString());
}

bool CStatusIndicators::eventFilter(QObject*, QEvent* event)
{
    // A lock can change with any key, and while another program had the focus.
    switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::ApplicationActivate: Refresh(); break;
    default: break;
    }
    // False passes the event on; true would keep key releases from every widget.
    return false;
}
