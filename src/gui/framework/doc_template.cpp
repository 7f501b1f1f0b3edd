/*
 * Builds a document together with its view and frame, and keeps the list of open documents of its
 * kind. OpenDocumentFile runs the whole sequence: create the document, attach a frame and view,
 * load or initialise the contents, and last run the view's initial update, which therefore sees
 * the finished contents. The list and each document's back pointer belong together: AddDocument
 * sets both, and the document's destructor uses the pointer to leave the list.
 */
#include "gui/framework/doc_template.h"

#include <QFileInfo>
#include <QMdiArea>
#include <algorithm>

#include "gui/framework/document.h"
#include "gui/framework/mdi_child_wnd.h"
#include "gui/framework/mdi_frame_wnd.h"
#include "gui/framework/view.h"
#include "gui/framework/wait_cursor.h"
#include "gui/framework/win_app.h"

namespace {

// One name per file, whichever path reaches it: symbolic links, "." and ".."
// resolved. A file that is gone keeps its absolute path.
QString SameFileKey(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

CDocTemplate::CDocTemplate(unsigned /*nIDResource*/, const QString& docString, DocumentFactory makeDocument,
                           ViewFactory makeView)
    : m_strDocStrings(docString)
    , m_makeDocument(std::move(makeDocument))
    , m_makeView(std::move(makeView))
{
}

CDocTemplate::~CDocTemplate()
{
    // Documents still open when the application ends go with their template.
    const std::vector<CDocument*> docs = m_docs;
    // The back pointer is cleared first so that the document's destructor does not call
    // RemoveDocument on a template that is itself being destroyed.
    for (CDocument* pDoc : docs) {
        pDoc->m_pDocTemplate = nullptr;
        delete pDoc;
    }
}

// The enum value is the position in the split string: "Image\nPicture" gives "Picture" for docName
// (1) and an empty string for filterExt (4), which lies past the end.
QString CDocTemplate::GetDocString(DocStringIndex index) const
{
    const QStringList parts = m_strDocStrings.split(QLatin1Char('\n'));
    return int(index) < parts.size() ? parts.at(int(index)) : QString();
}

QString CDocTemplate::GetFilter() const
{
    // A name that already contains "(" is used as it stands. Otherwise the pattern is built from
    // the extension: "IMAGE Files" and ".bmp" give "IMAGE Files (*.bmp)".
    const QString name = GetDocString(filterName);
    const QString ext = GetDocString(filterExt);
    if (name.isEmpty() || ext.isEmpty())
        return QString();
    // The file dialog matches its patterns without regard to case, so
    // "(*.bmp)" also shows "X.BMP".
    return name.contains(QLatin1Char('(')) ? name : QStringLiteral("%1 (*%2)").arg(name, ext);
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(const QString& path, CDocument** ppDoc) const
{
    *ppDoc = nullptr;
    const QString key = SameFileKey(path);
    for (CDocument* pDoc : m_docs) {
        // Untitled documents have no path to compare and are passed over.
        if (!pDoc->GetPathName().isEmpty() && SameFileKey(pDoc->GetPathName()) == key) {
            *ppDoc = pDoc;
            return yesAlreadyOpen;
        }
    }
    const QString ext = GetDocString(filterExt);
    // The extension is compared with its dot and without regard to case, so "X.BMP" fits ".bmp"
    // but "xbmp" does not.
    if (!ext.isEmpty() && path.endsWith(ext, Qt::CaseInsensitive))
        return yesAttemptNative;
    return maybeAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CDocument* pDoc = m_makeDocument ? m_makeDocument() : nullptr;
    if (pDoc)
        AddDocument(pDoc);
    return pDoc;
}

// Adding a document twice keeps one entry, so a single RemoveDocument is enough to forget it.
void CDocTemplate::AddDocument(CDocument* pDoc)
{
    if (std::find(m_docs.begin(), m_docs.end(), pDoc) == m_docs.end())
        m_docs.push_back(pDoc);
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    m_docs.erase(std::remove(m_docs.begin(), m_docs.end(), pDoc), m_docs.end());
}

CMDIChildWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc)
{
    // The view is made before the frame, so a missing or failing factory leaves no empty window
    // behind.
    CView* pView = m_makeView ? m_makeView() : nullptr;
    if (!pView)
        return nullptr;
    auto* pFrame = new CMDIChildWnd;
    if (!m_icon.isNull())
        pFrame->setWindowIcon(m_icon);
    pDoc->AddView(pView);
    pFrame->SetView(pView);
    if (CMDIFrameWnd* pMain = AfxGetMainWnd())
        pMain->AddChild(pFrame);
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CMDIChildWnd* pFrame, CDocument* pDoc, bool bMakeVisible)
{
    // The views are numbered and the frame titled after the first update, and the window is shown
    // last.
    if (CView* pView = pFrame->GetActiveView())
        pView->OnInitialUpdate();
    pDoc->UpdateFrameCounts();
    if (bMakeVisible)
        ShowFrame(pFrame);
}

void CDocTemplate::ShowFrame(CMDIChildWnd* pFrame)
{
    if (QMdiArea* pArea = pFrame->mdiArea()) {
        // A new window fits its drawing, within the area left of its place;
        // one that does not fit there takes the whole area instead.
        const QSize client = pArea->viewport()->size();
        QSize area = client - QSize(pFrame->x(), pFrame->y()) - QSize(8, 8);
        // The frame's own hint serves when it has no view. A view's hint covers the contents
        // alone, so the border is added: a frame of 208x230 around contents of 200x200 adds 8x30.
        QSize want = pFrame->sizeHint();
        if (CView* pView = pFrame->GetActiveView())
            want = pView->sizeHint() + (pFrame->size() - pFrame->contentsRect().size());
        if (want.width() > area.width() || want.height() > area.height()) {
            pFrame->move(0, 0);
            area = client;
        }
        // In an 800x600 area a frame at (40, 40) has 752x552 left. A wish of 760x300 is too wide
        // for that, so the frame moves to the corner and gets its 760x300 there. The 160x120
        // minimum is applied last and wins even over a smaller area.
        pFrame->resize(want.boundedTo(area).expandedTo(QSize(160, 120)));
    }
    pFrame->show();
    if (QMdiArea* pArea = pFrame->mdiArea())
        pArea->setActiveSubWindow(pFrame);
    if (CView* pView = pFrame->GetActiveView())
        pView->setFocus();
}

void CDocTemplate::SetDefaultTitle(CDocument* pDoc)
{
    // The counter goes up before use, so the first title ends in 1. It counts titles given, not
    // open documents, and closing one does not free its number.
    pDoc->SetTitle(GetDocString(docName) + QString::number(++m_nUntitledCount));
}

CDocument* CDocTemplate::OpenDocumentFile(const QString& path, bool bMakeVisible)
{
    CDocument* pDoc = CreateNewDocument();
    if (!pDoc)
        return nullptr;
    // Until the document has its frame, losing it must not delete it twice.
    pDoc->m_bAutoDelete = false;
    CMDIChildWnd* pFrame = CreateNewFrame(pDoc);
    if (!pFrame) {
        // The document's destructor also takes it out of m_docs.
        delete pDoc;
        return nullptr;
    }
    bool ok;
    // The title is set before OnNewDocument, so that hook can already read or replace it.
    if (path.isEmpty()) {
        SetDefaultTitle(pDoc);
        ok = pDoc->OnNewDocument();
        // Gives the number back: if "Image3" fails, the next new document is "Image3" again.
        if (!ok)
            --m_nUntitledCount;
    } else {
        CWaitCursor wait;
        ok = pDoc->OnOpenDocument(path);
        // The path is taken after a successful read, so a file that fails does not enter the
        // recent-file list from here. A document made from the file gets the next untitled number
        // instead.
        if (ok && pDoc->m_bOpenedUntitled)
            SetDefaultTitle(pDoc);
        else if (ok)
            pDoc->SetPathName(path);
    }
    if (!ok) {
        // Discard the document and its window.
        pDoc->OnCloseDocument();
        // With m_bAutoDelete off, the base OnCloseDocument closes the windows but leaves the
        // object alive, so it is deleted here.
        delete pDoc;
        return nullptr;
    }
    // From here on the document belongs to its views and goes with the last of them.
    pDoc->m_bAutoDelete = true;
    InitialUpdateFrame(pFrame, pDoc, bMakeVisible);
    return pDoc;
}
