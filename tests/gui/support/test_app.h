// A started application for one test: its profile in a fresh temporary
// directory, its message boxes and file prompts recorded and answered, started with the given arguments.
//
//   CTestApp app({"-e"});
//   QVERIFY(app.Started());
//   QCOMPARE(app.Frame()->GetMdiArea()->subWindowList().size(), 0);
#pragma once

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "gui/app/main_frame.h"
#include "gui/app/zandry_app.h"
#include "support/file_prompt_log.h"
#include "support/message_box_log.h"

class CTestApp {
public:
    explicit CTestApp(const QStringList& args = {});
    ~CTestApp();

    bool Started() const { return m_bStarted; }
    CZandryApp& App() { return *m_pApp; }
    CMainFrame* Frame() const { return m_pApp->GetMainFrame(); }
    CMessageBoxLog& Boxes() { return m_boxes; }
    CFilePromptLog& Prompts() { return m_prompts; }
    // A path inside the test's temporary directory.
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // Runs pending updates and deferred deletions.
    static void Settle();

private:
    QTemporaryDir m_dir;
    CMessageBoxLog m_boxes;
    CFilePromptLog m_prompts;
    std::unique_ptr<CZandryApp> m_pApp;
    bool m_bStarted = false;
};
