/*
 * Lets the user change the pixel limit in a modal dialog. RunOptionsDialog fills it with the limit
 * now in force, accept checks the typed text, and only a value that passes is stored as the new
 * limit. Cancel leaves the limit as it was.
 */
#include "gui/app/options_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "gui/framework/dialog_colors.h"
#include "gui/image/pixel_limit.h"

COptionsDlg::COptionsDlg(uint64_t maxPixels, QWidget* pParent) : QDialog(pParent), m_nMaxPixels(maxPixels)
{
    setWindowTitle(QStringLiteral("Options"));
    setObjectName(QStringLiteral("OptionsDlg"));
    ApplyDialogColors(this);
    auto* pLabel = new QLabel(QStringLiteral("&Pixel limit:"), this);
    m_pEdit = new QLineEdit(QString::number(qulonglong(maxPixels)), this);
    m_pEdit->setObjectName(QStringLiteral("MaxPixels"));
    // The buddy makes the label's mnemonic, Alt+P, move the focus to the edit field.
    pLabel->setBuddy(m_pEdit);
    auto* pHint = new QLabel(QStringLiteral("Images that would hold more memory than this many pixels of one byte "
                                            "are refused when opened or pasted (default %1).")
                                 .arg(qulonglong(kDefaultMaxPixels)),
                             this);
    pHint->setWordWrap(true);
    m_pError = new QLabel(this);
    m_pError->setObjectName(QStringLiteral("MaxPixelsError"));
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &COptionsDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* pLayout = new QGridLayout(this);
    pLayout->addWidget(pLabel, 0, 0);
    pLayout->addWidget(m_pEdit, 0, 1);
    pLayout->addWidget(pHint, 1, 0, 1, 2);
    pLayout->addWidget(m_pError, 2, 0, 1, 2);
    pLayout->addWidget(pButtons, 3, 0, 1, 2);
    pLayout->setColumnMinimumWidth(1, 200);
}

void COptionsDlg::accept()
{
    bool ok = false;
    const qulonglong n = m_pEdit->text().trimmed().toULongLong(&ok);
    // Empty text, letters or a number too big for 64 bits clear ok; 0 and anything above 2^62
    // parse but are refused here. The return skips QDialog::accept, so the dialog stays open with
    // the text as typed and m_nMaxPixels unchanged.
    if (!ok || n == 0 || n > (qulonglong(1) << 62)) {
        m_pError->setText(QStringLiteral("The pixel limit is a whole number from 1 to %1.").arg(qulonglong(1) << 62));
        m_pEdit->setFocus();
        return;
    }
    m_nMaxPixels = n;
    QDialog::accept();
}

void RunOptionsDialog(QWidget* pParent)
{
    COptionsDlg dlg(DesktopPixelBudget().maxPixels, pParent);
    // exec blocks until the dialog closes, and dlg still exists afterwards, so its value can be
    // read here.
    if (dlg.exec() == QDialog::Accepted)
        SetDesktopMaxPixels(dlg.GetMaxPixels());
}
