/*
 * Builds a fixed dialog whose constructor does all the work: it makes an icon, three text labels
 * and an OK button and places them in a two-column grid. Each child is parented to the dialog, so
 * Qt deletes them together.
 */
#include "gui/app/about_box.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "gui/framework/dialog_colors.h"

const char* const kAboutNameText = "Zandry (ver. 1.0)";
const char* const kAboutNoticeText = "Written by the Zandry project.";
const char* const kAboutDisclaimerText =
    "This is research code and comes without any warranty. "
    "You use it at your own risk.";

// CustomizeWindowHint switches off the default title bar buttons, so just the title bar itself is
// asked for. Escape still closes the box, as QDialog treats it as a rejection.
CAboutBox::CAboutBox(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QString());
    setObjectName(QStringLiteral("AboutBox"));
    ApplyDialogColors(this);

    auto* pIcon = new QLabel(this);
    pIcon->setObjectName(QStringLiteral("AboutIcon"));
    pIcon->setPixmap(QIcon(QStringLiteral(":/icons/zandry.png")).pixmap(32, 32));
    pIcon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* pName = new QLabel(QString::fromLatin1(kAboutNameText), this);
    auto* pNotice = new QLabel(QString::fromLatin1(kAboutNoticeText), this);
    auto* pDisclaimer = new QLabel(QString::fromLatin1(kAboutDisclaimerText), this);
    pDisclaimer->setWordWrap(true);
    auto* pOk = new QPushButton(QStringLiteral("OK"), this);
    pOk->setDefault(true);
    connect(pOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* pLayout = new QGridLayout(this);
    pLayout->addWidget(pIcon, 0, 0, 3, 1);
    pLayout->addWidget(pName, 0, 1);
    pLayout->addWidget(pNotice, 1, 1);
    pLayout->addWidget(pDisclaimer, 2, 1);
    pLayout->addWidget(pOk, 3, 1, Qt::AlignRight);
    pLayout->setColumnMinimumWidth(1, 300);
    // The dialog takes the layout's size and cannot be resized; the 300 pixel column above gives
    // the wrapped disclaimer a width to break its lines at.
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
}
