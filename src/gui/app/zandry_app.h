// The application object: start-up (profile, the image and graph document
// templates, the main frame, the command line), the About box and help.
//
//   QApplication qt(argc, argv);
//   CZandryApp app;
//   if (!app.InitInstance(qt.arguments().mid(1))) return 1;
//   return qt.exec();
#pragma once

#include <QPointer>
#include <QStringList>

#include "gui/framework/doc_template.h"
#include "gui/framework/win_app.h"

class CHelpWindow;
class CMainFrame;

// The graph template, which the image views get to open their analyses'
// results: g_pGraphTemplate->OpenDocumentFile(QString()) makes a new graph
// document.
extern CMultiDocTemplate* g_pGraphTemplate;
// The image template (for tests and the shell).
extern CMultiDocTemplate* g_pImageTemplate;

class CZandryApp : public CWinApp {
public:
    CZandryApp();
    ~CZandryApp() override;

    // Start-up; false ends the application. args exclude the program name.
    bool InitInstance(const QStringList& args);

    CMainFrame* GetMainFrame() const;

    void OnShowAbout();
    void OnHelpIndex();
    void OnHelpUsing();
    void OnContextHelp();

private:
    QPointer<CHelpWindow> m_pHelpWindow;
};
