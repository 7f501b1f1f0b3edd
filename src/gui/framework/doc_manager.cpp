/*
 * Routes the File commands to the registered templates, which hold the documents themselves. For
 * Open, the paths chosen in the prompt go one by one to OpenDocumentFile, which asks the templates
 * how well each fits and hands it to the best. The order of registration matters: the first
 * template wins a tie. Saving and closing at exit walk a list gathered afresh from the templates.
 */
#include "gui/framework/doc_manager.h"

#include <QFileInfo>
#include <QMdiArea>

#include "gui/framework/doc_template.h"
#include "gui/framework/file_prompt.h"
#include "gui/framework/document.h"
#include "gui/framework/mdi_child_wnd.h"
#include "gui/framework/mdi_frame_wnd.h"
#include "gui/framework/new_type_dialog.h"
#include "gui/framework/view.h"

// Each template in turn deletes the documents it still holds, so pointers to either are dead
// afterwards.
CDocManager::~CDocManager()
{
    for (CDocTemplate* pTemplate : m_templates)
        delete pTemplate;
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate)
{
    m_templates.push_back(pTemplate);
}

// The result is a copy of the templates' lists. CloseAllDocuments relies on that, since a closing
// document takes itself out of its template's list during the loop.
std::vector<CDocument*> CDocManager::GetDocuments() const
{
    std::vector<CDocument*> docs;
    for (CDocTemplate* pTemplate : m_templates)
        docs.insert(docs.end(), pTemplate->GetDocuments().begin(), pTemplate->GetDocuments().end());
    return docs;
}

CDocument* CDocManager::OnFileNew(QWidget* pParent)
{
    if (m_templates.empty())
        return nullptr;
    CDocTemplate* pTemplate = m_templates.front();
    if (m_templates.size() > 1) {
        CNewTypeDialog dialog(m_templates, pParent);
        if (dialog.exec() != QDialog::Accepted)
            return nullptr;
        pTemplate = dialog.GetSelectedTemplate();
        if (!pTemplate)
            return nullptr;
    }
    // An empty path asks the template for a new untitled document.
    return pTemplate->OpenDocumentFile(QString());
}

QString CDocManager::DoPromptFileName(QWidget* pParent, const QString& initialName, bool bOpen,
                                      CDocTemplate* pTemplate)
{
    const FilePromptRequest request = MakePromptRequest(pParent, initialName, bOpen, pTemplate);
    // Empty when opening or without a template, so that no extension is added below.
    QString ext = request.defaultSuffix;
    QString path = PromptForFileName(request);
    // A name typed without an extension gets the document's.
    if (!bOpen && !path.isEmpty() && !ext.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + ext;
    return path;
}

FilePromptRequest CDocManager::MakePromptRequest(QWidget* pParent, const QString& initialName, bool bOpen,
                                                 CDocTemplate* pTemplate) const
{
    FilePromptRequest request;
    request.pParent = pParent;
    request.bOpen = bOpen;
    request.caption = bOpen ? QStringLiteral("Open") : QStringLiteral("Save As");
    if (pTemplate && !pTemplate->GetFilter().isEmpty())
        request.filters << pTemplate->GetFilter();
    // The given template's filter is already first in the list and is skipped here, so it does not
    // appear twice.
    for (CDocTemplate* p : m_templates)
        if (p != pTemplate && !p->GetFilter().isEmpty())
            request.filters << p->GetFilter();
    if (bOpen)
        request.filters << m_openFilters;
    request.filters << QStringLiteral("All Files (*)");
    // The document string holds the extension with its dot (".bmp"), while the default suffix goes
    // without it ("bmp"). The dot is put back wherever the suffix is joined to a name.
    QString ext = pTemplate ? pTemplate->GetDocString(CDocTemplate::filterExt) : QString();
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    request.initialName = initialName;
    // With the extension ".bmp" the title "Image1" is offered as "Image1.bmp", while "photo.png"
    // already has a suffix and stays as it is.
    if (!bOpen) {
        request.defaultSuffix = ext;
        // An untitled document is offered as its title with the extension.
        if (!ext.isEmpty() && !initialName.isEmpty() && QFileInfo(initialName).suffix().isEmpty())
            request.initialName = initialName + QLatin1Char('.') + ext;
    }
    return request;
}

CDocument* CDocManager::OnFileOpen(QWidget* pParent)
{
    // Stays null when the prompt is cancelled or no file opens; a failure after a success keeps
    // the earlier document.
    CDocument* pLast = nullptr;
    // A file that fails is reported by its document; the others still open.
    for (const QString& path : PromptForFileNames(MakePromptRequest(pParent, QString(), true, nullptr)))
        if (CDocument* pDoc = OpenDocumentFile(path))
            pLast = pDoc;
    return pLast;
}

CDocument* CDocManager::OpenDocumentFile(const QString& path)
{
    if (m_templates.empty() || path.isEmpty())
        return nullptr;
    CDocTemplate* pBest = nullptr;
    // MatchDocType returns at least maybeAttemptForeign, which is above noAttempt, so the first
    // template is taken at once and later ones must beat it.
    CDocTemplate::Confidence best = CDocTemplate::noAttempt;
    CDocument* pOpen = nullptr;
    for (CDocTemplate* pTemplate : m_templates) {
        CDocument* pDoc = nullptr;
        const CDocTemplate::Confidence match = pTemplate->MatchDocType(path, &pDoc);
        // The comparison is strict: if two templates both answer yesAttemptNative, the one
        // registered first gets the file.
        if (match > best) {
            best = match;
            pBest = pTemplate;
            pOpen = pDoc;
        }
        // No answer ranks higher, and pOpen must stay the document just found.
        if (match == CDocTemplate::yesAlreadyOpen)
            break;
    }
    if (best == CDocTemplate::yesAlreadyOpen && pOpen) {
        // Already open: bring its first window forward.
        if (!pOpen->GetViews().empty())
            if (CMDIChildWnd* pFrame = pOpen->GetViews().front()->GetParentFrame())
                if (QMdiArea* pArea = pFrame->mdiArea())
                    pArea->setActiveSubWindow(pFrame);
        return pOpen;
    }
    return pBest ? pBest->OpenDocumentFile(path) : nullptr;
}

// Stops at the first refusal, so documents already saved by then stay saved and the rest are not
// asked about. Nothing is closed here.
bool CDocManager::SaveAllModified()
{
    for (CDocument* pDoc : GetDocuments())
        if (!pDoc->SaveModified())
            return false;
    return true;
}

void CDocManager::CloseAllDocuments()
{
    for (CDocument* pDoc : GetDocuments())
        pDoc->OnCloseDocument();
}
