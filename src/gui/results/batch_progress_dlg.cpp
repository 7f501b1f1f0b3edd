/*
 * Shows how far a batch has got and turns the first dismissal into a single cancel request.
 * SetProgress feeds the bar and the text until reject() sets m_bCancelling; from then on the bar
 * still moves but the text stays on the cancelling message. The dialog does not hide itself on
 * cancel, so its owner has to close it.
 */
#include "gui/results/batch_progress_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>

#include "gui/framework/dialog_colors.h"

CBatchProgressDlg::CBatchProgressDlg(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("BatchProgressDlg"));
    setWindowTitle(QStringLiteral("Analysis of all particles"));
    ApplyDialogColors(this);
    m_pText = new QLabel(QStringLiteral("Finding the particles..."), this);
    m_pBar = new QProgressBar(this);
    m_pBar->setRange(0, 0); // busy until the first particles are found
    m_pBar->setMinimumWidth(320);
    m_btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(m_btnCancel, &QPushButton::clicked, this, &CBatchProgressDlg::reject);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(m_btnCancel);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pText);
    pLayout->addWidget(m_pBar);
    pLayout->addLayout(pButtons);
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
}

void CBatchProgressDlg::SetProgress(size_t done, size_t found)
{
    // Returning here leaves the range at 0 to 0, which QProgressBar shows as a busy bar.
    if (found == 0)
        return;
    // QProgressBar counts in int, so the size_t count is capped before the cast.
    m_pBar->setRange(0, int(std::min<size_t>(found, INT32_MAX)));
    m_pBar->setValue(int(std::min(done, found)));
    if (!m_bCancelling)
        m_pText->setText(QStringLiteral("Measured %1 of %2 particles").arg(done).arg(found));
}

void CBatchProgressDlg::reject()
{
    // The window stays up until the run has stopped.
    if (m_bCancelling)
        return;
    // Set before the signal goes out, so a second click or Escape returns early and cancelled() is
    // emitted once.
    m_bCancelling = true;
    m_btnCancel->setEnabled(false);
    m_pText->setText(QStringLiteral("Cancelling: the particles measured are kept..."));
    emit cancelled();
}
