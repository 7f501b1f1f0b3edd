/*
 * Edits the particle and background pixel values, the default flag and, when asked, the image's
 * scale, for a caller whose variables it holds by pointer. Prepare, and optionally
 * ShowClickedPixel and PrepareScale, load the dialog; DoModal then sets the remaining controls,
 * places the window and waits. The radio buttons change only the working copies, and OnOK alone
 * writes through the pointers, so the caller's variables must outlive DoModal. ReadScale stands
 * between the scale fields and that write-back: while it gives a reason, the dialog stays open and
 * nothing is written.
 */
#include "gui/analysis/attributes_dlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/framework/dialog_position.h"
#include "gui/framework/modal_dialog.h"
#include "gui/framework/dialog_colors.h"
#include "gui/framework/mdi_frame_wnd.h"
#include "gui/framework/message_box.h"
#include "gui/framework/win_app.h"
#include "core/image/scale_text.h"

namespace {

// Pixels per unit as text: the fewest digits that read back as the same
// number, so that OK on the row as shown changes nothing.
QString PxPerUnitText(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

} // namespace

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
    // Radio buttons with the same parent exclude each other, so no button group is needed.
    m_btnBlack = new QRadioButton(QStringLiteral("BLACK particle -  WHITE background"), this);
    m_btnWhite = new QRadioButton(QStringLiteral("WHITE particle  - BLACK background"), this);
    m_btnDefault = new QCheckBox(QStringLiteral("Set as Default"), this);
    m_editPxPerUnit = new QLineEdit(this);
    m_editPxPerUnit->setObjectName(QStringLiteral("PixelsPerUnit"));
    m_editPxPerUnit->setPlaceholderText(QStringLiteral("unknown"));
    m_editUnit = new QLineEdit(this);
    m_editUnit->setObjectName(QStringLiteral("UnitName"));
    m_editUnit->setPlaceholderText(QStringLiteral("e.g. um"));
    m_editUnit->setMaxLength(int(kMaxUnitNameBytes));
    m_lblScaleNote = new QLabel(this);
    m_lblScaleNote->setObjectName(QStringLiteral("ScaleNote"));
    m_lblScaleNote->setWordWrap(true);
    m_btnOK = new QPushButton(QStringLiteral("OK"), this);
    m_btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_btnOK->setDefault(true);
    // clicked is sent for user actions, not for setChecked, so OnInitDialog can mark a choice
    // without running these handlers.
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
    auto* pScale = new QHBoxLayout;
    pScale->addWidget(new QLabel(QStringLiteral("Scale:"), this));
    pScale->addWidget(m_editPxPerUnit, 1);
    pScale->addWidget(new QLabel(QStringLiteral("pixels per"), this));
    pScale->addWidget(m_editUnit, 1);
    m_scaleRow = new QWidget(this);
    auto* pScaleRow = new QVBoxLayout(m_scaleRow);
    pScaleRow->setContentsMargins(0, 0, 0, 0);
    // Adding the row to m_scaleRow's layout also makes m_scaleRow the parent of its labels and
    // edits, so one hide or show covers them all.
    pScaleRow->addLayout(pScale);
    pScaleRow->addWidget(m_lblScaleNote);
    m_scaleRow->hide(); // until PrepareScale
    pLayout->addWidget(m_scaleRow);
    pLayout->addSpacing(6);
    pLayout->addWidget(m_btnDefault);
    pLayout->addSpacing(6);
    pLayout->addLayout(pButtons);
    // The window keeps to the layout's size hint, so it grows when a hidden row is shown and the
    // user cannot resize it.
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
}

// Call before DoModal with pointers that are not null: the two colours are read here, and OnOK
// writes through all three. x and y are the screen point the dialog is centred on.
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

void CAttributesDlg::PrepareScale(CImageScale* pScale, const QString& note)
{
    m_pScale = pScale;
    // An unknown scale leaves both fields empty, which ReadScale turns back into an unknown scale,
    // so OK without typing keeps it unknown.
    m_editPxPerUnit->setText(pScale->Known() ? PxPerUnitText(pScale->pxPerUnit) : QString());
    m_editUnit->setText(pScale->Known() ? QString::fromStdString(pScale->unit) : QString());
    m_lblScaleNote->setText(note);
    m_lblScaleNote->setVisible(!note.isEmpty());
    m_scaleRow->show();
}

// Checks the two fields as a pair and returns the reason for a refusal; *pScale is set only on the
// paths that return an empty string.
QString CAttributesDlg::ReadScale(CImageScale* pScale) const
{
    const QString number = m_editPxPerUnit->text().trimmed();
    const std::string unit = m_editUnit->text().trimmed().toStdString();
    if (number.isEmpty() && unit.empty()) {
        *pScale = CImageScale();
        return QString();
    }
    // Held apart from *pScale until the unit has passed too, so a good number with a bad unit
    // changes nothing.
    double pxPerUnit = 0;
    // A comma reads as the decimal mark, as in the limits dialog.
    if (!ReadPixelsPerUnit(QString(number).replace(QLatin1Char(','), QLatin1Char('.')).toStdString(), &pxPerUnit))
        return QStringLiteral("The scale needs a number of pixels per unit %1 (or both fields empty).")
            .arg(QLatin1String(kPixelsPerUnitRange));
    const std::string why = UnitNameWhyNot(unit);
    if (!why.empty())
        return QStringLiteral("The scale's unit is not a name the tables can use: %1.").arg(QString::fromStdString(why));
    pScale->pxPerUnit = pxPerUnit;
    pScale->unit = unit;
    return QString();
}

int CAttributesDlg::DoModal()
{
    OnInitDialog();
    return RunModalDialog(this);
}

// Copies that match neither pair, such as 200 and 50, leave both buttons clear, and OK without a
// click returns them unchanged.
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

// Reads the scale first and writes last, so a refused scale leaves the colours and the flag
// untouched as well.
void CAttributesDlg::OnOK()
{
    CImageScale scale;
    if (m_pScale) {
        // A scale that cannot be one keeps the dialog open: nothing is lost.
        const QString why = ReadScale(&scale);
        if (!why.isEmpty()) {
            ShowMessageBox(this, why, QString(), MB_OK | MB_ICONINFORMATION);
            m_editPxPerUnit->setFocus();
            return;
        }
        *m_pScale = scale;
    }
    if (m_pParticleColor) { // prepared
        *m_pParticleColor = m_nParticleColor;
        *m_pBackgroundColor = m_nBackgroundColor;
        *m_pDefault = m_btnDefault->isChecked() ? 1 : 0;
    }
    // The base class's accept by name: accept() is overridden to call OnOK, so a plain call would
    // recurse without end.
    QDialog::accept();
}

void CAttributesDlg::OnCancel()
{
    // Escape arrives here through reject(); the pointers are not touched, so the caller's values
    // stay as they were.
    QDialog::reject();
}
