/*
 * Carries a document from its first view to its deletion, with its title, path and modified flag.
 * Changes of title or views reach the frames through UpdateFrameCounts, and the main window is
 * told to refresh its commands. Saving runs from SaveModified through DoFileSave and DoSave to the
 * OnSaveDocument hook, and false from any step means cancelled or failed, so the caller must not
 * go on to close. Closing ends in OnCloseDocument, whether the last view left or the framework
 * asked for it.
 */
#include "gui/framework/document.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <algorithm>
#include <cstring>
#include <new>

#include "gui/framework/command_ids.h"
#include "gui/framework/doc_template.h"
#include "gui/framework/framework_prompts.h"
#include "gui/framework/mdi_child_wnd.h"
#include "gui/framework/mdi_frame_wnd.h"
#include "gui/framework/message_box.h"
#include "gui/framework/refusal_text.h"
#include "gui/framework/view.h"
#include "gui/framework/wait_cursor.h"
#include "gui/framework/win_app.h"
#include "core/platform/file.h"

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // Views outliving their document must not reach back into it.
    for (CView* pView : m_views)
        pView->m_pDocument = nullptr;
    // Null when the template is being destroyed, as it clears the pointer before deleting its
    // documents.
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

// The path is stored absolute, so a later change of the working directory does not redirect a
// save: "a.bmp" opened in /tmp becomes "/tmp/a.bmp", titled "a.bmp".
void CDocument::SetPathName(const QString& pathName, bool bAddToMRU)
{
    const QFileInfo info(pathName);
    m_strPathName = info.absoluteFilePath();
    SetTitle(info.fileName());
    if (bAddToMRU)
        if (CWinApp* pApp = AfxGetApp())
            pApp->AddToRecentFileList(m_strPathName);
}

void CDocument::SetTitle(const QString& title)
{
    m_strTitle = title;
    UpdateFrameCounts();
}

void CDocument::SetModifiedFlag(bool bModified)
{
    m_bModified = bModified;
    if (CMDIFrameWnd* pMain = AfxGetMainWnd())
        pMain->PostUpdateCommandUI();
}

void CDocument::AddView(CView* pView)
{
    // A second entry would make UpdateAllViews call the view twice.
    if (std::find(m_views.begin(), m_views.end(), pView) != m_views.end())
        return;
    m_views.push_back(pView);
    pView->m_pDocument = this;
}

// May delete the document: when the last view leaves, OnCloseDocument runs and ends in delete
// this. Callers must not use the document afterwards unless they know that a view remains or that
// m_bAutoDelete is off.
void CDocument::RemoveView(CView* pView)
{
    auto it = std::find(m_views.begin(), m_views.end(), pView);
    if (it == m_views.end())
        return;
    m_views.erase(it);
    pView->m_pDocument = nullptr;
    // m_bAutoDelete is off while a template is still opening the document, and m_bClosing is set
    // while OnCloseDocument runs. Either one keeps a departing view from starting a second close.
    if (m_views.empty() && m_bAutoDelete && !m_bClosing)
        OnCloseDocument();
    else
        UpdateFrameCounts();
}

// A null pSender matches no view, so every view is updated.
void CDocument::UpdateAllViews(CView* pSender, long lHint, QObject* pHint)
{
    const std::vector<CView*> views = m_views; // a view may close while updating
    for (CView* pView : views)
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
    if (CMDIFrameWnd* pMain = AfxGetMainWnd())
        pMain->PostUpdateCommandUI();
}

void CDocument::UpdateFrameCounts()
{
    // Views sharing a frame count as one window, so each frame is listed once, in the order of the
    // views.
    std::vector<CMDIChildWnd*> frames;
    for (CView* pView : m_views)
        if (CMDIChildWnd* pFrame = pView->GetParentFrame())
            if (std::find(frames.begin(), frames.end(), pFrame) == frames.end())
                frames.push_back(pFrame);
    int n = 1;
    for (CMDIChildWnd* pFrame : frames) {
        // A lone frame gets 0 and two frames get 1 and 2. When one of the two closes, the other
        // goes back to 0. The number is set before the title is refreshed.
        pFrame->m_nWindow = frames.size() > 1 ? n++ : 0;
        pFrame->OnUpdateFrameTitle();
    }
    if (CMDIFrameWnd* pMain = AfxGetMainWnd())
        pMain->PostUpdateCommandUI();
}

bool CDocument::OnNewDocument()
{
    // The title is left alone, since SetDefaultTitle has run before this hook.
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const QString&)
{
    // The path is not stored here; OpenDocumentFile calls SetPathName once the hook has returned
    // true.
    DeleteContents();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const QString&)
{
    SetModifiedFlag(false);
    return true;
}

void CDocument::OnCloseDocument()
{
    // Set before any frame is touched, so that a view leaving through RemoveView does not close
    // the document again.
    m_bClosing = true;
    // Closing the frames destroys the views; the document goes last.
    const std::vector<CView*> views = m_views;
    for (CView* pView : views) {
        if (CMDIChildWnd* pFrame = pView->GetParentFrame()) {
            pFrame->SetView(nullptr);
            pFrame->hide();
            // Leaves the window list at once; the widget goes when control
            // returns to the event loop (we may be inside its own close
            // handler).
            if (QMdiArea* pArea = pFrame->mdiArea())
                pArea->removeSubWindow(pFrame);
            pFrame->deleteLater();
        }
        pView->m_pDocument = nullptr;
    }
    // Emptied before DeleteContents, so an override that calls UpdateAllViews reaches no view of
    // the closed windows.
    m_views.clear();
    DeleteContents();
    if (CMDIFrameWnd* pMain = AfxGetMainWnd())
        pMain->PostUpdateCommandUI();
    // Nothing may touch the object after the delete. With m_bAutoDelete off it lives on without
    // views, ready for its owner to delete, and the flag is reset.
    if (m_bAutoDelete)
        delete this;
    else
        m_bClosing = false;
}

// True means the caller may go on, not that the data was written: after No the document is still
// marked modified.
bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    QString name = m_strTitle;
    if (name.isEmpty() && m_pDocTemplate)
        name = m_pDocTemplate->GetDocString(CDocTemplate::docName);
    switch (AfxMessageBox(AskToSavePrompt(name), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES: return DoFileSave();
    case IDNO: return true;
    default: return false;
    }
}

// An empty path makes DoSave ask for a name. That happens for an untitled document, for a source
// file of another kind and for a read-only file. A file that has since vanished is written again
// under its old path.
bool CDocument::DoFileSave()
{
    if (m_bPathIsSource)
        return DoSave(QString());
    // A file that has gone read-only is saved under a new name.
    if (!m_strPathName.isEmpty()) {
        const QFileInfo info(m_strPathName);
        if (info.exists() && !info.isWritable())
            return DoSave(QString());
    }
    return DoSave(m_strPathName);
}

bool CDocument::DoSave(const QString& pathName, bool bReplace)
{
    QString newName = pathName;
    if (newName.isEmpty()) {
        QString initial = m_strPathName.isEmpty() ? m_strTitle : m_strPathName;
        // The source's name with the document's own extension beside it.
        if (m_bPathIsSource && m_pDocTemplate) {
            // The last suffix alone is replaced: "/pics/cat.v2.png" with ".bmp" is offered as
            // "/pics/cat.v2.bmp".
            const QFileInfo source(m_strPathName);
            initial = source.dir().filePath(source.completeBaseName() +
                                            m_pDocTemplate->GetDocString(CDocTemplate::filterExt));
        }
        // The prompt comes from the application's document manager, so without an application no
        // name can be asked for.
        CWinApp* pApp = AfxGetApp();
        if (!pApp)
            return false;
        newName = pApp->GetDocManager().DoPromptFileName(AfxGetMainWnd(), initial, false, m_pDocTemplate);
        if (newName.isEmpty())
            return false; // cancelled
    }
    // Starts after the prompt, so the user does not choose a name under a wait cursor.
    CWaitCursor wait;
    if (!OnSaveDocument(newName))
        return false;
    // Reached after a successful write, so a failed save keeps the old path and title. The path
    // now names a file of the document's own kind, so the source mark is dropped and the next Save
    // writes there without asking.
    if (bReplace) {
        SetPathName(newName);
        m_bPathIsSource = false;
    }
    return true;
}

namespace {

// The cause in words: the system's text for a file error, no path (the
// message names the file already).
std::string ExceptionReason(const std::exception* e)
{
    if (!e)
        return std::string();
    if (dynamic_cast<const std::bad_alloc*>(e))
        return "out of memory";
    // An error number of 0 means the system gave no cause, and the reason stays empty.
    if (auto* pFileError = dynamic_cast<const CFileException*>(e))
        return pFileError->m_lOsError != 0 ? std::strerror(pFileError->m_lOsError) : std::string();
    return e->what();
}

} // namespace

// Picks the most exact text there is: the file error's own, then the caller's default prompt, then
// the general open or save failure chosen by bSaving. A null exception is allowed, since the casts
// then give null and the reason is empty.
void CDocument::ReportSaveLoadException(const QString& pathName, const std::exception* e,
                                        bool bSaving, unsigned nIDPDefault)
{
    QString prompt;
    if (auto* pFileError = dynamic_cast<const CFileException*>(e))
        prompt = FileErrorText(*pFileError, pathName);
    if (prompt.isEmpty())
        prompt = FrameworkPrompt(nIDPDefault);
    if (prompt.isEmpty())
        prompt = FrameworkPrompt(bSaving ? AFX_IDP_FAILED_TO_SAVE_DOC : AFX_IDP_FAILED_TO_OPEN_DOC);
    // A fallback prompt names neither the file nor the cause: both follow.
    if (!dynamic_cast<const CFileException*>(e) || prompt == FrameworkPrompt(nIDPDefault))
        prompt = RefusalText(prompt, pathName, ExceptionReason(e));
    AfxMessageBox(prompt, MB_OK | MB_ICONEXCLAMATION);
}

