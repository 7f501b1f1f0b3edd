/*
 * Holds what the whole program shares: documents, main window, recent files and printer, found
 * through one global pointer. The constructor registers the object and the destructor takes the
 * parts down in order. LoadStdProfileSettings must run before recent files work, since it creates
 * their list; until then adding or opening one does nothing. File commands pass on to the document
 * manager, and changes to the recent list are saved at once and followed by a command update.
 */
#include "gui/framework/win_app.h"

#include <QApplication>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QSettings>

#include "gui/framework/doc_template.h"
#include "gui/framework/document.h"
#include "gui/framework/mdi_frame_wnd.h"

namespace {
CWinApp* g_pApp = nullptr;
}

CWinApp* AfxGetApp() { return g_pApp; }

CMDIFrameWnd* AfxGetMainWnd() { return g_pApp ? g_pApp->m_pMainWnd : nullptr; }

CWinApp::CWinApp(const QString& appName)
    : m_strAppName(appName)
{
    g_pApp = this;
}

CWinApp::~CWinApp()
{
    // Documents first (their views live in the main window), then the window.
    m_docManager.CloseAllDocuments();
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
    // Cleared last, so code that runs while documents and window close still finds the
    // application. The test leaves a later registered object in place.
    if (g_pApp == this)
        g_pApp = nullptr;
}

std::unique_ptr<QSettings> CWinApp::GetProfile() const
{
    // Named after the executable, as "<config dir>/zandry.ini".
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (name.isEmpty())
        name = QCoreApplication::applicationName();
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, name);
}

void CWinApp::LoadStdProfileSettings(int nMaxMRU)
{
    auto profile = GetProfile();
    m_pRecentFileList = std::make_unique<CRecentFileList>(QStringLiteral("Recent File List"),
                                                          QStringLiteral("File%1"), nMaxMRU);
    m_pRecentFileList->ReadList(*profile);
    // A missing or non-numeric entry gives 0.
    m_nPreviewPages = profile->value(QStringLiteral("Settings/PreviewPages"), 0).toInt();
}

void CWinApp::SaveStdProfileSettings()
{
    auto profile = GetProfile();
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList(*profile);
    // Zero is what loading assumes for a missing entry, so it is not written.
    if (m_nPreviewPages != 0)
        profile->setValue(QStringLiteral("Settings/PreviewPages"), m_nPreviewPages);
    profile->sync();
}

void CWinApp::AddToRecentFileList(const QString& path)
{
    if (!m_pRecentFileList)
        return;
    // Made absolute so that one file opened by a relative and by a full path gives one entry, and
    // so that the entry holds from another working directory.
    m_pRecentFileList->Add(QFileInfo(path).absoluteFilePath());
    // Written at once, so that a crash or a second instance keeps the list.
    SaveStdProfileSettings();
    if (m_pMainWnd)
        m_pMainWnd->PostUpdateCommandUI();
}

CDocument* CWinApp::OpenRecentFile(int nIndex)
{
    if (!m_pRecentFileList || nIndex < 0 || nIndex >= m_pRecentFileList->Paths().size())
        return nullptr;
    // A copy, and looked up again after a failure, because opening may reorder the list and make
    // nIndex point at another file. If the path is gone by then, indexOf gives -1, which Remove
    // ignores.
    const QString path = m_pRecentFileList->Paths().at(nIndex);
    CDocument* pDoc = OpenDocumentFile(path);
    if (!pDoc) {
        // A file that no longer opens leaves the list.
        m_pRecentFileList->Remove(m_pRecentFileList->Paths().indexOf(path));
        SaveStdProfileSettings();
        if (m_pMainWnd)
            m_pMainWnd->PostUpdateCommandUI();
    }
    return pDoc;
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    m_docManager.AddDocTemplate(pTemplate);
}

CDocument* CWinApp::OnFileNew() { return m_docManager.OnFileNew(m_pMainWnd); }

// The main window is passed along and may still be null here.
CDocument* CWinApp::OnFileOpen() { return m_docManager.OnFileOpen(m_pMainWnd); }

void CWinApp::OnFilePrintSetup()
{
    QPageSetupDialog dialog(GetPrinter(), m_pMainWnd);
    dialog.exec();
}

CDocument* CWinApp::OpenDocumentFile(const QString& path)
{
    return m_docManager.OpenDocumentFile(path);
}

QPrinter* CWinApp::GetPrinter()
{
    // Made on first use and then kept, so the choices made in OnFilePrintSetup still apply when
    // OnFilePrint or the preview asks for the printer.
    if (!m_pPrinter)
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return m_pPrinter.get();
}
