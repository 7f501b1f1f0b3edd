/*
 * Offers the templates that have a File New name and remembers them in the order of the list rows.
 * The selected row is the only state behind the answer: OK or a double click accepts the dialog,
 * and GetSelectedTemplate then turns the row into a template.
 */
#include "gui/framework/new_type_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/framework/dialog_colors.h"
#include "gui/framework/doc_template.h"

CNewTypeDialog::CNewTypeDialog(const std::vector<CDocTemplate*>& templates, QWidget* pParent)
    : QDialog(pParent)
    , m_pList(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("New"));
    ApplyDialogColors(this);
    for (CDocTemplate* pTemplate : templates) {
        const QString name = pTemplate->GetDocString(CDocTemplate::fileNewName);
        if (name.isEmpty())
            continue; // a kind without a File New name cannot be made from here
        // Both lists grow together and skip the same templates, so row n of the list is
        // m_templates[n]. Sorting or inserting in only one of them would return the wrong kind.
        m_templates.push_back(pTemplate);
        m_pList->addItem(name);
    }
    if (m_pList->count() > 0)
        m_pList->setCurrentRow(0);

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* pLayout = new QHBoxLayout(this);
    auto* pLeft = new QVBoxLayout;
    auto* pLabel = new QLabel(QStringLiteral("&New"), this);
    // As its buddy, the list takes the focus when the label's Alt+N is pressed.
    pLabel->setBuddy(m_pList);
    pLeft->addWidget(pLabel);
    pLeft->addWidget(m_pList);
    pLayout->addLayout(pLeft, 1);
    pLayout->addWidget(pButtons);
    m_pList->setMinimumHeight(80);
}

CDocTemplate* CNewTypeDialog::GetSelectedTemplate() const
{
    const int row = m_pList->currentRow();
    // An empty list has current row -1 and gives null, even after OK.
    return row >= 0 && row < int(m_templates.size()) ? m_templates[size_t(row)] : nullptr;
}
