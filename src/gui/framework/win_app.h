// The application object: the document templates, the main window, the
// recent-file list and the print settings, reached through AfxGetApp().
// Exactly one exists at a time; it lives for the whole run (tests make one
// per case). Construct it after the QApplication.
//
//   AfxGetApp()->OpenDocumentFile(path);
//   AfxGetMainWnd()                         // the main frame, or null
//   AfxGetApp()->GetPrinter()               // shared by Print, Preview and Print Setup
#pragma once

#include <QString>
#include <memory>

#include "gui/framework/doc_manager.h"
#include "gui/framework/recent_file_list.h"

class CDocTemplate;
class CDocument;
class CMDIFrameWnd;
class QPrinter;
class QSettings;

class CWinApp {
public:
    explicit CWinApp(const QString& appName = QString());
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The application's title (for message boxes and the main window).
    const QString& GetAppName() const { return m_strAppName; }

    // The profile file: INI format, named after the executable, in the user's
    // configuration directory (QSettings::setPath moves it, as tests do).
    std::unique_ptr<QSettings> GetProfile() const;
    // Reads the recent-file list of nMaxMRU entries and the preview setting.
    void LoadStdProfileSettings(int nMaxMRU = 4);
    void SaveStdProfileSettings();
    CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }
    void AddToRecentFileList(const QString& path);
    // Opens entry n of the list; a file that fails to open leaves the list.
    CDocument* OpenRecentFile(int nIndex);
    int GetPreviewPages() const { return m_nPreviewPages; }

    void AddDocTemplate(CDocTemplate* pTemplate);
    CDocManager& GetDocManager() { return m_docManager; }

    CMDIFrameWnd* m_pMainWnd = nullptr;

    // File commands.
    CDocument* OnFileNew();
    CDocument* OnFileOpen();
    void OnFilePrintSetup();
    virtual CDocument* OpenDocumentFile(const QString& path);

    bool SaveAllModified() { return m_docManager.SaveAllModified(); }

    QPrinter* GetPrinter();

private:
    QString m_strAppName;
    CDocManager m_docManager;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    std::unique_ptr<QPrinter> m_pPrinter;
    int m_nPreviewPages = 0;
};

CWinApp* AfxGetApp();
CMDIFrameWnd* AfxGetMainWnd();
