#include "gui/analysis/attributes_dlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/framework/dialog_position.h"
#include "gui/framework/modal_dialog.h"
#include "gui/framework/dialog_colors.h"
#include "gui/framework/mdi_frame_wnd.h"
#include "gui/framework/message_box.h"
#include "gui/framework/win_app.h"

CAttributesDlg::CAttributesDlg(QWidget* pParent)
    : QDialog(pParent ? pParent : AfxGetMainWnd(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QString());
    setObjectName(QStringLiteral("AttributesDlg"));
    ApplyDialogColors(this);

    m_lblPixel = new QLabel(this);
    m_lblPixel->setObjectName(QStringLiteral("ClickedPixel"));
    m_lblSwatch = new QLabel(this);
    m_lblSwatch->setObjectName(QStringLiteral("PixelSwatch"));
    m_lblSwatch->setFixedSize(18, 18);
    m_lblSwatch->setFrameShape(QFrame::Box);
    m_lblPixel->hide();
    m_lblSwatch->hide();
    m_btnBlack = new QRadioButton(QStringLiteral("BLACK particle -  WHITE background"), this);
    m_btnWhite = new QRadioButton(QStringLiteral("WHITE particle  - BLACK background"), this);
    m_btnDefault = new QCheckBox(QStringLiteral("Set as Default"), this);
    m_btnOK = new QPushButton(QStringLiteral("OK"), this);
    m_btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_btnOK->setDefault(true);
    connect(m_btnWhite, &QRadioButton::clicked, this, &CAttributesDlg::OnWhiteParticle);
    connect(m_btnBlack, &QRadioButton::clicked, this, &CAttributesDlg::OnBlackParticle);
    connect(m_btnOK, &QPushButton::clicked, this, &CAttributesDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &CAttributesDlg::OnCancel);

    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(m_btnOK);
    pButtons->addWidget(m_btnCancel);
    auto* pPixel = new QHBoxLayout;
    pPixel->addWidget(m_lblSwatch);
    pPixel->addWidget(m_lblPixel, 1);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pPixel);
    pLayout->addWidget(m_btnBlack);
    pLayout->addWidget(m_btnWhite);
    pLayout->addSpacing(6);
    pLayout->addWidget(m_btnDefault);
    pLayout->addSpacing(6);
    pLayout->addLayout(pButtons);
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
}

int CAttributesDlg::Prepare(int32_t* pParticle, int32_t* pBackground, int32_t* pDefault, int x, int y)
{
    m_pParticleColor = pParticle;
    m_pBackgroundColor = pBackground;
    m_pDefault = pDefault;
    m_ptCenter = QPoint(x, y);
    m_nParticleColor = *pParticle;
    m_nBackgroundColor = *pBackground;
    return 1;
}

void CAttributesDlg::ShowClickedPixel(int32_t nValue, const QColor& colour)
{
    m_lblPixel->setText(nValue < 0 ? QStringLiteral("The click is outside the image")
                                   : QStringLiteral("Clicked pixel value: %1").arg(nValue));
    m_lblPixel->show();
    if (colour.isValid()) {
        m_lblSwatch->setStyleSheet(QStringLiteral("background-color: %1;").arg(colour.name()));
        m_lblSwatch->setToolTip(colour.name());
        m_lblSwatch->show();
    } else {
        m_lblSwatch->hide();
    }
}

int CAttributesDlg::DoModal()
{
    OnInitDialog();
    return RunModalDialog(this);
}

bool CAttributesDlg::OnInitDialog()
{
    m_btnDefault->setChecked(m_pDefault && *m_pDefault);
    // The values as one of the two choices gives them show that choice.
    if (m_nParticleColor == 255 && m_nBackgroundColor == 0)
        m_btnWhite->setChecked(true);
    else if (m_nParticleColor == 0 && m_nBackgroundColor == 255)
        m_btnBlack->setChecked(true);
    adjustSize(); // before the first show, so the centring uses the final size
    SettleDialogSize(this);
    CentreWindowOn(this, m_ptCenter);
    return true;
}

void CAttributesDlg::OnWhiteParticle()
{
    m_nParticleColor = 255;
    m_nBackgroundColor = 0;
}

void CAttributesDlg::OnBlackParticle()
{
    m_nParticleColor = 0;
    m_nBackgroundColor = 255;
}

void CAttributesDlg::OnOK()
{
    if (m_pParticleColor) { // prepared
        *m_pParticleColor = m_nParticleColor;
        *m_pBackgroundColor = m_nBackgroundColor;
        *m_pDefault = m_btnDefault->isChecked() ? 1 : 0;
    }
    QDialog::accept();
}

void CAttributesDlg::OnCancel()
{
    QDialog::reject();
}
