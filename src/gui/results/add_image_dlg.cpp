/*
 * Lets the user pick the next image for a results table, either from the open documents or from a
 * file. The constructor lists the open images that pass Measurable, and a file goes through the
 * same test after the application has opened it as a document. Both ways set m_pChosen before
 * accepting, and ChooseImageToAdd reads it once the modal run has ended with OK. The dialog owns
 * none of the documents it points to.
 */
#include "gui/results/add_image_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/image/dib_indexes.h"
#include "gui/framework/dialog_colors.h"
#include "gui/framework/doc_manager.h"
#include "gui/framework/file_prompt.h"
#include "gui/framework/mdi_frame_wnd.h"
#include "gui/framework/message_box.h"
#include "gui/framework/modal_dialog.h"
#include "gui/framework/win_app.h"
#include "gui/image/zandry_doc.h"
#include "gui/results/results_resource.h"

namespace {

bool Measurable(const CZandryDoc* pDoc)
{
    // DibWhyNotIndexed returns a reason as text, so an empty answer means the block has colour
    // indexes. The null tests come first because the cast of another kind of document gives null.
    return pDoc && pDoc->GetDibBlock() && DibWhyNotIndexed(pDoc->GetDibBlock()).empty();
}

} // namespace

CAddImageDlg::CAddImageDlg(QWidget* pParent, const std::vector<const CZandryDoc*>& measured)
    : QDialog(pParent ? pParent : AfxGetMainWnd())
{
    setObjectName(QStringLiteral("AddImageDlg"));
    setWindowTitle(QStringLiteral("Add Image"));
    ApplyDialogColors(this);
    m_pList = new QListWidget(this);
    if (CWinApp* pApp = AfxGetApp())
        for (CDocument* pDoc : pApp->GetDocManager().GetDocuments())
            if (auto* pImage = dynamic_cast<CZandryDoc*>(pDoc); Measurable(pImage)) {
                // Both lists grow together, so a row number in m_pList is also the index into
                // m_images.
                m_images.push_back(pImage);
                m_pList->addItem(pImage->GetTitle());
            }
    if (m_pList->count() > 0)
        m_pList->setCurrentRow(0);
    // With A, B and C listed and A already measured, row 1 is selected. When all are measured, the
    // first row stays selected, and an image can be chosen again.
    for (size_t i = 0; i < m_images.size(); ++i)
        if (std::find(measured.begin(), measured.end(), m_images[i]) == measured.end()) {
            m_pList->setCurrentRow(int(i));
            break;
        }
    m_btnOK = new QPushButton(QStringLiteral("OK"), this);
    m_btnOK->setDefault(true);
    // With no image listed, OK is disabled, but File can still supply one.
    m_btnOK->setEnabled(m_pList->count() > 0);
    m_btnFile = new QPushButton(QStringLiteral("&File..."), this);
    auto* pCancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(m_btnOK, &QPushButton::clicked, this, [this] {
        const int row = m_pList->currentRow();
        // The current row is -1 when nothing is selected; the dialog then stays open.
        if (row >= 0 && row < int(m_images.size())) {
            m_pChosen = m_images[size_t(row)];
            accept();
        }
    });
    // A double click goes through the OK button, so it gets the same row check.
    connect(m_pList, &QListWidget::itemDoubleClicked, m_btnOK, &QPushButton::click);
    connect(m_btnFile, &QPushButton::clicked, this, &CAddImageDlg::OnFile);
    connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* pLabel = new QLabel(QStringLiteral("&Image measured into the table:"), this);
    pLabel->setBuddy(m_pList);
    auto* pButtons = new QVBoxLayout;
    pButtons->addWidget(m_btnOK);
    pButtons->addWidget(pCancel);
    pButtons->addWidget(m_btnFile);
    pButtons->addStretch();
    auto* pLeft = new QVBoxLayout;
    pLeft->addWidget(pLabel);
    pLeft->addWidget(m_pList);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->addLayout(pLeft, 1);
    pLayout->addLayout(pButtons);
}

void CAddImageDlg::OnFile()
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return;
    FilePromptRequest request;
    request.pParent = this;
    request.caption = QStringLiteral("Add Image");
    request.filters << QStringLiteral("IMAGE Files (*.bmp)") << QStringLiteral("All Files (*)");
    const QString path = PromptForFileName(request);
    if (path.isEmpty())
        return;
    // Opened as any image is, and measured from its document.
    auto* pImage = dynamic_cast<CZandryDoc*>(pApp->OpenDocumentFile(path));
    if (!pImage)
        return; // the document said why
    // A refused image stays open as a document, and this dialog stays up for another choice.
    if (!Measurable(pImage)) {
        ShowMessageBox(nullptr,
                       QStringLiteral("%1 has no colour indexes: make it two-valued with Threshold... in its window, "
                                      "then add that image")
                           .arg(pImage->GetTitle()),
                       QString(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The file's image is taken directly, whatever row is selected in the list.
    m_pChosen = pImage;
    accept();
}

CZandryDoc* ChooseImageToAdd(QWidget* pParent, const std::vector<const CZandryDoc*>& measured)
{
    CAddImageDlg dlg(pParent, measured);
    if (RunModalDialog(&dlg) != IDOK)
        return nullptr;
    return dlg.Chosen();
}
