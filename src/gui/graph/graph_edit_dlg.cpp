/*
 * Builds a small modal editor whose result reaches the caller in two ways: the number of lines
 * through the pointer given to Prepare, and the way it ended through the exec() code. Prepare
 * comes before exec(), because it supplies both that pointer and the point used when the dialog is
 * first shown. CheckChoice and SetSuggest are optional steps in between. The pointer is kept, so
 * the caller's variable must outlive the dialog.
 */
#include "gui/graph/graph_edit_dlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "gui/framework/dialog_colors.h"
#include "gui/framework/dialog_position.h"
#include "gui/framework/mdi_frame_wnd.h"
#include "gui/framework/win_app.h"

namespace {

// Without a parent the main window owns the dialog, so it stays above it.
QWidget* OwnerOf(QWidget* pParent)
{
    if (pParent)
        return pParent;
    return AfxGetMainWnd();
}

} // namespace

// CustomizeWindowHint drops the default title bar buttons and WindowTitleHint brings back the bar
// alone. The controls are children of the dialog, which deletes them.
CGraphEditDlg::CGraphEditDlg(QWidget* pParent)
    : QDialog(OwnerOf(pParent), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_pOneLine(new QRadioButton(QStringLiteral("1 line"), this))
    , m_pTwoLines(new QRadioButton(QStringLiteral("2 lines"), this))
    , m_pOk(new QPushButton(QStringLiteral("OK"), this))
    , m_pCancel(new QPushButton(QStringLiteral("Cancel"), this))
    , m_pSuggest(new QPushButton(QStringLiteral("Suggest"), this))
    , m_pNote(new QLabel(this))
{
    setWindowTitle(QString());
    setObjectName(QStringLiteral("GraphEditor"));
    ApplyDialogColors(this);

    // Neither choice is checked on opening; the radio buttons are no tab stops.
    m_pOneLine->setFocusPolicy(Qt::ClickFocus);
    m_pTwoLines->setFocusPolicy(Qt::ClickFocus);
    // Enter must not end the dialog: OK is no default button.
    m_pOk->setAutoDefault(false);
    m_pCancel->setAutoDefault(false);
    m_pSuggest->setAutoDefault(false);
    // Stays disabled until SetSuggest supplies something to run.
    m_pSuggest->setEnabled(false);
    m_pNote->hide();
    connect(m_pOneLine, &QRadioButton::clicked, this, &CGraphEditDlg::OnOneLine);
    connect(m_pTwoLines, &QRadioButton::clicked, this, &CGraphEditDlg::OnTwoLines);
    connect(m_pOk, &QPushButton::clicked, this, &CGraphEditDlg::OnOK);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pSuggest, &QPushButton::clicked, this, &CGraphEditDlg::OnSuggest);

    auto* pLayout = new QGridLayout(this);
    pLayout->addWidget(m_pOneLine, 0, 0, Qt::AlignHCenter);
    pLayout->addWidget(m_pTwoLines, 0, 1, Qt::AlignHCenter);
    pLayout->addWidget(m_pOk, 1, 0);
    pLayout->addWidget(m_pCancel, 1, 1);
    pLayout->addWidget(m_pSuggest, 2, 0, 1, 2);
    pLayout->addWidget(m_pNote, 3, 0, 1, 2, Qt::AlignHCenter);
    // The dialog keeps to its layout's size hint, so it grows by itself when the hidden note is
    // shown.
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_pOk->setFocus();
}

bool CGraphEditDlg::Prepare(int x, int y, int* pLines)
{
    m_ptCenter = QPoint(x, y);
    m_pLines = pLines;
    return true;
}

void CGraphEditDlg::CheckChoice(int nLines)
{
    // setChecked does not emit clicked, so showing a choice writes nothing through m_pLines; OnOK
    // does that later.
    if (nLines == 1)
        m_pOneLine->setChecked(true);
    else if (nLines == 2)
        m_pTwoLines->setChecked(true);
}

void CGraphEditDlg::SetSuggest(std::function<QString()> place)
{
    m_place = std::move(place);
    // An empty function converts to false, so passing one disables the button again.
    m_pSuggest->setEnabled(bool(m_place));
}

void CGraphEditDlg::OnSuggest()
{
    if (!m_place)
        return;
    const QString why = m_place();
    if (why.isEmpty()) {
        // kSuggested is 2, apart from QDialog's Rejected (0) and Accepted (1), so the caller can
        // tell that no pick should start.
        done(kSuggested);
        return;
    }
    m_pNote->setText(why);
    m_pNote->show();
}

void CGraphEditDlg::OnOK()
{
    // A choice shown checked stands for a click on it.
    if (m_pOneLine->isChecked())
        OnOneLine();
    else if (m_pTwoLines->isChecked())
        OnTwoLines();
    // With neither button checked the dialog is still accepted and the caller's number stays as it
    // was.
    accept();
}

void CGraphEditDlg::OnOneLine()
{
    if (m_pLines)
        *m_pLines = 1;
}

void CGraphEditDlg::OnTwoLines()
{
    if (m_pLines)
        *m_pLines = 2;
}

void CGraphEditDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once; only the first time centres it, so a later show does
    // not undo a move by the user.
    if (!m_bPlaced) {
        m_bPlaced = true;
        CentreWindowOn(this, m_ptCenter);
    }
}
