#include "gui/analysis/stage_progress_dlg.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "gui/framework/dialog_colors.h"
#include "gui/framework/mdi_frame_wnd.h"
#include "gui/framework/win_app.h"

namespace {

QProgressBar* MakeBar(QWidget* pParent)
{
    auto* pBar = new QProgressBar(pParent);
    pBar->setRange(0, 100);
    pBar->setValue(0);
    pBar->setTextVisible(false);
    pBar->setMinimumWidth(240);
    return pBar;
}

// The bar as the platform's bar shows a position: full above its range,
// empty below it. QProgressBar repaints itself on the spot when a new value
// moves the bar by a pixel, so no event loop is needed to see it move.
void SetBarPos(QProgressBar* pBar, int pos)
{
    pBar->setValue(std::clamp(pos, pBar->minimum(), pBar->maximum()));
}

} // namespace

CStageProgressDlg::CStageProgressDlg()
    : QDialog(AfxGetMainWnd(), Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("StageProgressDlg"));
    // Shown while the user waits; it takes no keyboard focus from the frame.
    setAttribute(Qt::WA_ShowWithoutActivating);
    ApplyDialogColors(this);

    auto* pBorder = new QFrame(this);
    pBorder->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_barStage = MakeBar(pBorder);
    m_barGeneral = MakeBar(pBorder);
    auto* pGrid = new QGridLayout(pBorder);
    pGrid->addWidget(new QLabel(QStringLiteral("0%"), pBorder), 0, 0);
    pGrid->addWidget(m_barStage, 0, 1);
    pGrid->addWidget(new QLabel(QStringLiteral("100%"), pBorder), 0, 2);
    pGrid->addWidget(new QLabel(QStringLiteral("General Progress"), pBorder), 1, 1, Qt::AlignHCenter);
    pGrid->addWidget(new QLabel(QStringLiteral("0%"), pBorder), 2, 0);
    pGrid->addWidget(m_barGeneral, 2, 1);
    pGrid->addWidget(new QLabel(QStringLiteral("100%"), pBorder), 2, 2);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(pBorder);
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
}

bool CStageProgressDlg::Show()
{
    show();
    if (!windowHandle())
        return false;
    // The window must be on the screen before the run holds the thread:
    // let its showing and first painting through, but no user input.
    for (int i = 0; i < 50 && !windowHandle()->isExposed(); ++i)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    repaint();
    return true;
}

void CStageProgressDlg::Close()
{
    hide();
}

void CStageProgressDlg::SetStagePos(int pos)
{
    // A stage reports hundreds of positions within a fraction of a second;
    // painting each on the X server would cost more than the stage. A
    // position between a stage's start and end waits for the next paint
    // when the bar was painted less than kStagePaintMs ago.
    const int shown = std::clamp(pos, m_barStage->minimum(), m_barStage->maximum());
    // Most calls repeat the last position (a trace reports every move, long
    // after its bar is full): those cost no clock reading and no paint.
    if (shown == (m_nStagePending >= 0 ? m_nStagePending : m_barStage->value()))
        return;
    const bool bEdge = shown == m_barStage->minimum() || shown == m_barStage->maximum();
    if (!bEdge && m_sinceStagePaint.isValid() && m_sinceStagePaint.elapsed() < kStagePaintMs) {
        m_nStagePending = shown;
        return;
    }
    m_nStagePending = -1;
    SetBarPos(m_barStage, shown);
    m_sinceStagePaint.start();
}

void CStageProgressDlg::SetGeneralPos(int pos)
{
    if (m_nStagePending >= 0)
        SetBarPos(m_barStage, m_nStagePending);
    m_nStagePending = -1;
    SetBarPos(m_barGeneral, pos);
}
