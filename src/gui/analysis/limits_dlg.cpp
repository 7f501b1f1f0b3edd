/*
 * Lets the user edit the yardstick range, the number of steps and a few switches on working copies
 * of the caller's variables. Prepare takes the pointers and copies the values, AskMinPixels
 * optionally adds one more field, and DoModal sizes the window, fills the controls and waits.
 * ExchangeValues moves values in both directions; OnOK calls it to read and correct the text and
 * then writes the copies back through the pointers, which must stay valid until DoModal returns.
 */
#include "gui/analysis/limits_dlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "core/analysis/limits_correction.h"
#include "core/render/format_fixed.h"
#include "gui/framework/dialog_position.h"
#include "gui/framework/modal_dialog.h"
#include "gui/framework/dialog_colors.h"
#include "gui/framework/mdi_frame_wnd.h"
#include "gui/framework/message_box.h"
#include "gui/framework/win_app.h"

CLimitsDlg::CLimitsDlg(QWidget* pParent)
    : QDialog(pParent ? pParent : AfxGetMainWnd(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QString());
    setObjectName(QStringLiteral("LimitsDlg"));
    ApplyDialogColors(this);

    m_editMin = new QLineEdit(this);
    m_editMax = new QLineEdit(this);
    m_editSteps = new QLineEdit(this);
    m_editMinPixels = new QLineEdit(this);
    m_minPixelsRow = new QWidget(this);
    m_btnComputeArea = new QCheckBox(QStringLiteral("Compute Area"), this);
    m_btnLogSteps = new QCheckBox(QStringLiteral("Logarithmic steps"), this);
    m_btnDefault = new QCheckBox(QStringLiteral("Set as default"), this);
    m_btnOK = new QPushButton(QStringLiteral("OK"), this);
    m_btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_btnOK->setDefault(true);
    connect(m_btnOK, &QPushButton::clicked, this, &CLimitsDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &CLimitsDlg::OnCancel);
    // Wide enough for the eight characters that are read.
    const int editWidth = m_editMin->fontMetrics().horizontalAdvance(QStringLiteral("0.000000")) + 16;
    for (QLineEdit* pEdit : {m_editMin, m_editMax, m_editSteps})
        pEdit->setFixedWidth(editWidth);

    auto* pEdits = new QGridLayout;
    pEdits->addWidget(new QLabel(QStringLiteral("yardstick size (Feret's diameter)"), this), 0, 0, 1, 2,
                      Qt::AlignHCenter);
    pEdits->addWidget(new QLabel(QStringLiteral("min"), this), 1, 0, Qt::AlignHCenter);
    pEdits->addWidget(new QLabel(QStringLiteral("max"), this), 1, 1, Qt::AlignHCenter);
    pEdits->addWidget(new QLabel(QStringLiteral("number of steps"), this), 1, 2, Qt::AlignHCenter);
    pEdits->addWidget(m_editMin, 2, 0, Qt::AlignHCenter);
    pEdits->addWidget(m_editMax, 2, 1, Qt::AlignHCenter);
    pEdits->addWidget(m_editSteps, 2, 2, Qt::AlignHCenter);
    pEdits->setHorizontalSpacing(12);

    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(m_btnOK);
    pButtons->addWidget(m_btnCancel);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pEdits);
    auto* pMinPixels = new QHBoxLayout(m_minPixelsRow);
    pMinPixels->setContentsMargins(0, 0, 0, 0);
    auto* pMinPixelsLabel = new QLabel(QStringLiteral("smallest &particle (pixels)"), m_minPixelsRow);
    // The & in the label makes P its shortcut key, and the buddy is the edit that then gets the
    // focus.
    pMinPixelsLabel->setBuddy(m_editMinPixels);
    m_editMinPixels->setParent(m_minPixelsRow);
    m_editMinPixels->setFixedWidth(editWidth);
    pMinPixels->addWidget(pMinPixelsLabel);
    pMinPixels->addStretch();
    pMinPixels->addWidget(m_editMinPixels);
    m_minPixelsRow->hide();
    pLayout->addSpacing(6);
    pLayout->addWidget(m_minPixelsRow);
    pLayout->addWidget(m_btnComputeArea);
    pLayout->addWidget(m_btnLogSteps);
    pLayout->addWidget(m_btnDefault);
    pLayout->addSpacing(6);
    pLayout->addLayout(pButtons);
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
    // Tab order follows the controls: the three edits, the boxes, the buttons.
    setTabOrder(m_editMin, m_editMax);
    setTabOrder(m_editMax, m_editSteps);
    setTabOrder(m_editSteps, m_editMinPixels);
    setTabOrder(m_editMinPixels, m_btnComputeArea);
    setTabOrder(m_btnComputeArea, m_btnLogSteps);
    setTabOrder(m_btnLogSteps, m_btnDefault);
    setTabOrder(m_btnDefault, m_btnOK);
    setTabOrder(m_btnOK, m_btnCancel);
}

// Call before DoModal; the first five pointers are read at once and must not be null, while
// pLogSteps may be. x and y are the screen point for the centring.
int CLimitsDlg::Prepare(int32_t* pComputeArea, float* pMinStep, float* pMaxStep, int32_t* pSteps, int32_t* pDefault,
                        int x, int y, int32_t* pLogSteps)
{
    m_pComputeArea = pComputeArea;
    m_pMinStep = pMinStep;
    m_pMaxStep = pMaxStep;
    m_pSteps = pSteps;
    m_pDefault = pDefault;
    m_ptCenter = QPoint(x, y);
    m_bComputeArea = *pComputeArea;
    m_fMinStep = *pMinStep;
    m_fMaxStep = *pMaxStep;
    m_nSteps = *pSteps;
    m_bDefault = *pDefault;
    m_pLogSteps = pLogSteps;
    m_bLogSteps = pLogSteps ? *pLogSteps : 0;
    return 1;
}

// Call before DoModal: the window is sized and the fields are filled there, so the row must be
// switched on by then. pMinPixels must not be null.
void CLimitsDlg::AskMinPixels(int32_t* pMinPixels)
{
    m_pMinPixels = pMinPixels;
    m_nMinPixels = *pMinPixels;
    m_minPixelsRow->show();
}

int CLimitsDlg::DoModal()
{
    OnInitDialog();
    return RunModalDialog(this);
}

bool CLimitsDlg::OnInitDialog()
{
    adjustSize(); // before the first show, so the centring uses the final size
    SettleDialogSize(this);
    CentreWindowOn(this, m_ptCenter);
    // Filling the fields after the placing does not disturb it, because all four edits have a
    // fixed width.
    ExchangeValues(false);
    m_editMin->setFocus();
    return true;
}

int CLimitsDlg::ExchangeValues(bool bFromControls)
{
    if (!bFromControls) {
        // The edits hold four decimals, and OK reads this text, not the number behind it: a step
        // of 0.00123 shows as 0.0012 and goes on from there.
        m_editMin->setText(QString::fromStdString(FormatFixed(m_fMinStep, 4)));
        m_editMax->setText(QString::fromStdString(FormatFixed(m_fMaxStep, 4)));
        m_editSteps->setText(QString::number(m_nSteps));
        m_btnDefault->setChecked(m_bDefault != 0);
        m_btnComputeArea->setChecked(m_bComputeArea != 0);
        m_btnLogSteps->setChecked(m_bLogSteps != 0);
        m_editMinPixels->setText(QString::number(m_nMinPixels));
        return 1;
    }
    // A number is ASCII throughout, so the UTF-8 bytes read the same as the
    // characters up to the first one that ends the number.
    const QByteArray minText = m_editMin->text().toUtf8();
    const QByteArray maxText = m_editMax->text().toUtf8();
    const QByteArray stepsText = m_editSteps->text().toUtf8();
    // The pointers lead into the three named arrays, which keep the bytes alive through the call.
    // The results replace the working copies only; the edits are not refreshed, since OnOK closes
    // the dialog next.
    CorrectLimitsFromText(minText.constData(), maxText.constData(), stepsText.constData(), &m_fMinStep, &m_fMaxStep,
                          &m_nSteps);
    m_bDefault = m_btnDefault->isChecked() ? 1 : 0;
    m_bComputeArea = m_btnComputeArea->isChecked() ? 1 : 0;
    m_bLogSteps = m_btnLogSteps->isChecked() ? 1 : 0;
    if (m_pMinPixels) {
        // strtoll stops at the first character that is no digit and gives 0 when it finds no
        // number, and clamping before the cast keeps the result within int32_t: 12abc gives 12, -5
        // gives 0, 3000000000 gives 2147483647.
        const long long n = std::strtoll(m_editMinPixels->text().toUtf8().constData(), nullptr, 10);
        m_nMinPixels = int32_t(std::clamp<long long>(n, 0, INT32_MAX));
    }
    return 1;
}

// No input is refused here, so OK always closes the dialog; the exchange comes first because the
// write-back takes the corrected copies.
void CLimitsDlg::OnOK()
{
    ExchangeValues(true);
    if (m_pMinStep) { // prepared
        *m_pMinStep = m_fMinStep;
        *m_pMaxStep = m_fMaxStep;
        *m_pSteps = m_nSteps;
        *m_pDefault = m_bDefault;
        *m_pComputeArea = m_bComputeArea;
        if (m_pLogSteps)
            *m_pLogSteps = m_bLogSteps;
        if (m_pMinPixels)
            *m_pMinPixels = m_nMinPixels;
    }
    // Named with its class because accept() is overridden to call OnOK and would come straight
    // back here.
    QDialog::accept();
}

void CLimitsDlg::OnCancel()
{
    // reject() is overridden in the same way; the working copies stay unwritten.
    QDialog::reject();
}
