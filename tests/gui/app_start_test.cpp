// Start-up of the desktop: command line, main frame, menus, toolbar,
// status bar, accelerators and the About box.
#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QTest>

#include "gui/app/about_box.h"
#include "gui/app/command_line.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/document.h"
#include "gui/graph/graph_doc.h"
#include "core/graph/graph_stream.h"
#include "core/platform/file.h"
#include "samplegen/samplegen.h"
#include "support/modal_driver.h"
#include "support/test_app.h"

namespace {

// Starts the application inside the test with chosen arguments and compares what the user would
// see with literal expectations; one test runs the built program as a separate process to check
// its output and exit code. The helpers reduce menus and windows to string lists or counts, so
// that a whole menu is compared in one step, with "-" for a separator and hidden entries left out.
// The document template globals are read only after a CTestApp has been built, and a null image
// template marks a build without image documents. Modal dialogs block the call that opens them, so
// their handlers are set up before the command is triggered.
QStringList VisibleTexts(const QMenu* pMenu)
{
    QStringList texts;
    for (QAction* pAction : pMenu->actions())
        if (pAction->isVisible())
            texts << (pAction->isSeparator() ? QStringLiteral("-") : pAction->text());
    return texts;
}

// Hidden menus stay in the bar's action list, so visibility is what tells the menu set without a
// document from the one with a document.
QStringList VisibleMenus(const QMenuBar* pBar)
{
    QStringList titles;
    for (QAction* pAction : pBar->actions())
        if (pAction->isVisible())
            titles << pAction->text();
    return titles;
}

// The cast gives QCOMPARE an int on both sides, since it wants operands of the same type.
int OpenWindows(CMainFrame* pFrame)
{
    return int(pFrame->GetMdiArea()->subWindowList().size());
}

// Writes the stream of a freshly initialised graph. Commit comes last, once the whole stream has
// gone into the writer's file. The result is true whenever the end is reached, which lets callers
// wrap the call in QVERIFY.
bool WriteEmptyGraphFile(const QString& path)
{
    GRAPHDATA data;
    GraphDataInit(&data);
    CAtomicFileWriter writer(path.toStdString());
    GraphStreamWrite(data, writer.File());
    writer.Commit();
    return true;
}

// Expected both at start-up and after the last document closes. The tab splits an entry's label
// from its shortcut, and "Recent File" is the placeholder shown while the recent list is empty.
const QStringList kNoDocumentFileMenu = {"&New\tCtrl+N", "&Open...\tCtrl+O", "-", "P&rint Setup...", "-",
                                         "Recent File", "-", "E&xit"};

} // namespace

class AppStartTest : public QObject {
    Q_OBJECT
private slots:
    void commandLine_data();
    void commandLine();
    void helpVersionAndBadOptionsFromTheProgram_data();
    void helpVersionAndBadOptionsFromTheProgram();
    void noArgumentsShowsFrameWithoutDocument();
    void embeddingFlagOpensNothing_data();
    void embeddingFlagOpensNothing();
    void bitmapPathOpensImageDocument();
    void graphPathOpensGraphDocument();
    void unopenablePathIsReportedAndAppRuns();
    void documentMenusAndTitle();
    void toolbarButtonsInOrder();
    void statusBarIdleTextAndIndicators();
    void acceleratorTable();
    void aboutBoxTextsAndOk();
};

void AppStartTest::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("paths");
    // A row value must have exactly the type of its column, so the enumerators are turned into int
    // before they are streamed.
    const int run = CCommandLineInfo::Run;
    QTest::newRow("empty") << QStringList{} << run << QStringList{};
    QTest::newRow("-e") << QStringList{"-e"} << run << QStringList{};
    QTest::newRow("-E") << QStringList{"-E"} << run << QStringList{};
    // The embedding flag discards the path that follows it, so the expected list is empty although
    // the action is still Run.
    QTest::newRow("-Embedding with a path") << QStringList{"-Embedding", "a.bmp"} << run << QStringList{};
    QTest::newRow("absolute path") << QStringList{"/e/x.bmp"} << run << QStringList{"/e/x.bmp"};
    QTest::newRow("path with spaces") << QStringList{"my image.bmp"} << run << QStringList{"my image.bmp"};
    QTest::newRow("two paths") << QStringList{"a.bmp", "b.gra"} << run << QStringList{"a.bmp", "b.gra"};
    // After "--" a leading dash no longer marks an option, so "-e.bmp" is taken as a file and not
    // as the -e flag.
    QTest::newRow("-- then dash path") << QStringList{"--", "-e.bmp"} << run << QStringList{"-e.bmp"};
    // A path given ahead of --help is kept in the result; only the action changes.
    QTest::newRow("help") << QStringList{"a.bmp", "--help"} << int(CCommandLineInfo::ShowHelp) << QStringList{"a.bmp"};
    QTest::newRow("version") << QStringList{"--version"} << int(CCommandLineInfo::ShowVersion) << QStringList{};
    QTest::newRow("unknown option") << QStringList{"-x"} << int(CCommandLineInfo::Error) << QStringList{};
}

void AppStartTest::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, action);
    QFETCH(QStringList, paths);
    const CCommandLineInfo info = ParseCommandLine(args);
    QCOMPARE(int(info.m_nAction), action);
    QCOMPARE(info.m_paths, paths);
    // Error text and the Error action go together: "-x" must leave a message, and the other rows
    // must leave none.
    QCOMPARE(info.m_strError.isEmpty(), action != CCommandLineInfo::Error);
}

void AppStartTest::helpVersionAndBadOptionsFromTheProgram_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "zandry 1.0.001\n" << "";
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: zandry [FILE...]" << "";
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << ""
                                    << "zandry: unknown option '--frobnicate'";
}

void AppStartTest::helpVersionAndBadOptionsFromTheProgram()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // Running the real executable covers what a call to ParseCommandLine can't: the exit status
    // and which stream the text goes to. The wait is limited to 30 seconds so that a hanging
    // program fails the test.
    QProcess program;
    program.start(ZANDRY_APP_PATH, args);
    QVERIFY(program.waitForFinished(30000));
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    const QString stdOut = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(program.readAllStandardError());
    // Every string starts with the empty string, so an empty expectation is tested as "no output
    // at all". Otherwise a prefix is enough: the help row gives only the usage line, and more help
    // text may follow it.
    QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.startsWith(out), qPrintable(stdOut));
    QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
}

void AppStartTest::noArgumentsShowsFrameWithoutDocument()
{
    CTestApp app;
    QVERIFY(app.Started());
    CMainFrame* pFrame = app.Frame();
    QVERIFY(pFrame->isVisible());
    QCOMPARE(OpenWindows(pFrame), 0);
    QVERIFY(app.App().GetDocManager().GetDocuments().empty());
    QCOMPARE(pFrame->windowTitle(), QStringLiteral("ZANDRY Windows Application"));
    // Menu 2: File, View, Help only.
    QCOMPARE(VisibleMenus(pFrame->menuBar()), (QStringList{"&File", "&View", "&Help"}));
    QCOMPARE(VisibleTexts(pFrame->GetFileMenu()), kNoDocumentFileMenu);
    // The placeholder is visible but disabled, as there is no recent file to open.
    QVERIFY(!pFrame->GetAction(ID_FILE_MRU_FILE1)->isEnabled());
    QVERIFY(app.Boxes().Texts().isEmpty());
    QVERIFY(g_pGraphTemplate != nullptr);
}

void AppStartTest::embeddingFlagOpensNothing_data()
{
    QTest::addColumn<QString>("flag");
    QTest::newRow("-e") << "-e";
    QTest::newRow("-E") << "-E";
}

void AppStartTest::embeddingFlagOpensNothing()
{
    QFETCH(QString, flag);
    QTemporaryDir dir;
    const QString gra = dir.filePath("x.gra");
    QVERIFY(WriteEmptyGraphFile(gra));
    // The graph file exists and is complete, so a count of zero windows comes from the flag and
    // not from a file that failed to load.
    CTestApp app({flag, gra});
    QVERIFY(app.Started());
    QCOMPARE(OpenWindows(app.Frame()), 0);
    QVERIFY(app.App().GetDocManager().GetDocuments().empty());
}

void AppStartTest::bitmapPathOpensImageDocument()
{
    QTemporaryDir dir;
    const QString bmp = dir.filePath("koch.bmp");
    QVERIFY(WriteSampleBmp(MakeKochSnowflake(2, 64), bmp.toStdString()));
    CTestApp app({bmp});
    QVERIFY(app.Started());
    // The template is looked at after start-up, and without image documents the remaining checks
    // have no subject.
    if (!g_pImageTemplate)
        QSKIP("this build has no image documents");
    const auto docs = app.App().GetDocManager().GetDocuments();
    QCOMPARE(int(docs.size()), 1);
    QCOMPARE(docs.front()->GetDocTemplate(), g_pImageTemplate);
    // The document stores an absolute path, so the expected value is made absolute too.
    QCOMPARE(docs.front()->GetPathName(), QFileInfo(bmp).absoluteFilePath());
    QVERIFY(!docs.front()->IsModified());
    QCOMPARE(app.Frame()->windowTitle(), QStringLiteral("ZANDRY Windows Application - koch.bmp"));
    QVERIFY(app.Boxes().Texts().isEmpty());
}

void AppStartTest::graphPathOpensGraphDocument()
{
    QTemporaryDir dir;
    const QString gra = dir.filePath("result.gra");
    QVERIFY(WriteEmptyGraphFile(gra));
    CTestApp app({gra});
    const auto docs = app.App().GetDocManager().GetDocuments();
    QCOMPARE(int(docs.size()), 1);
    QCOMPARE(docs.front()->GetDocTemplate(), g_pGraphTemplate);
    // Matching the template alone would not show which class its factory made, so the object's
    // type is checked as well.
    QVERIFY(dynamic_cast<CGraphDoc*>(docs.front()) != nullptr);
    QCOMPARE(docs.front()->GetTitle(), QStringLiteral("result.gra"));
    QCOMPARE(OpenWindows(app.Frame()), 1);
    QCOMPARE(app.Frame()->GetMdiArea()->subWindowList().front()->windowTitle(), QStringLiteral("result.gra"));
    QVERIFY(app.Boxes().Texts().isEmpty());
}

void AppStartTest::unopenablePathIsReportedAndAppRuns()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.gra");
    CTestApp app({missing});
    QVERIFY(app.Started());
    QVERIFY(app.Frame()->isVisible());
    QCOMPARE(OpenWindows(app.Frame()), 0);
    QVERIFY(app.App().GetDocManager().GetDocuments().empty());
    QCOMPARE(app.Boxes().Texts(), QStringList{missing + " was not found."});
    // The type value combines button and icon bits. The icon constant can span several bits, so
    // the masked result is compared with the whole constant and not just with zero.
    QVERIFY((app.Boxes().Requests().front().nType & MB_ICONEXCLAMATION) == MB_ICONEXCLAMATION);
}

void AppStartTest::documentMenusAndTitle()
{
    CTestApp app;
    // An empty path asks the template for a new untitled document, which becomes Graph1 and brings
    // in the fuller menu set.
    QVERIFY(g_pGraphTemplate->OpenDocumentFile(QString()) != nullptr);
    CTestApp::Settle();
    CMainFrame* pFrame = app.Frame();
    QCOMPARE(pFrame->windowTitle(), QStringLiteral("ZANDRY Windows Application - Graph1"));
    QCOMPARE(VisibleMenus(pFrame->menuBar()), (QStringList{"&File", "&Edit", "&View", "&Window", "&Help"}));
    QCOMPARE(VisibleTexts(pFrame->GetFileMenu()),
             (QStringList{"&New\tCtrl+N", "&Open...\tCtrl+O", "&Close", "&Save\tCtrl+S", "Save &As...",
                          "&Export...", "-", "&Print...\tCtrl+P", "Print Pre&view", "P&rint Setup...", "-",
                          "Recent File", "-", "E&xit"}));
    // The indexes below rely on the menu order just checked: 1 is Edit, 2 View, 3 Window and 4
    // Help.
    const QList<QAction*> menus = pFrame->menuBar()->actions();
    QCOMPARE(VisibleTexts(menus[1]->menu()),
             (QStringList{"&Undo\tCtrl+Z", "-", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V"}));
    QCOMPARE(VisibleTexts(menus[2]->menu()), (QStringList{"&Toolbar", "&Status Bar", "-", "&Options..."}));
    // Only the first four entries are fixed commands to compare here; the Window menu also lists
    // the open windows.
    QCOMPARE(VisibleTexts(menus[3]->menu()).mid(0, 4),
             (QStringList{"&New Window", "&Cascade", "&Tile", "&Arrange Icons"}));
    QCOMPARE(VisibleTexts(menus[4]->menu()), (QStringList{"&Index", "&Using Help", "-", "&About ZANDRY..."}));
    QVERIFY(!pFrame->GetAction(ID_EDIT_UNDO)->isEnabled());
    QVERIFY(!pFrame->GetAction(ID_EDIT_CUT)->isEnabled());

    // Closing the last document window brings menu 2 back.
    pFrame->GetAction(ID_FILE_CLOSE)->trigger();
    CTestApp::Settle();
    QCOMPARE(VisibleMenus(pFrame->menuBar()), (QStringList{"&File", "&View", "&Help"}));
    QCOMPARE(VisibleTexts(pFrame->GetFileMenu()), kNoDocumentFileMenu);
    QCOMPARE(pFrame->windowTitle(), QStringLiteral("ZANDRY Windows Application"));
}

void AppStartTest::toolbarButtonsInOrder()
{
    CTestApp app;
    QToolBar* pBar = app.Frame()->GetToolBar();
    QList<unsigned> ids;
    // Each button's action carries its command ID as data. A separator is recorded as 0, so the
    // zeros in the expected list mark the gaps between button groups.
    for (QAction* pAction : pBar->actions())
        ids << (pAction->isSeparator() ? 0u : pAction->data().toUInt());
    const QList<unsigned> expected = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_EDIT_CUT, ID_EDIT_COPY,
                                      ID_EDIT_PASTE, 0, ID_FILE_PRINT, ID_APP_ABOUT, ID_CONTEXT_HELP};
    QCOMPARE(ids, expected);
    // An icon object can exist without a picture behind it, so a 16 x 16 pixmap is requested to
    // prove that something can be drawn.
    for (QAction* pAction : pBar->actions())
        QVERIFY(pAction->isSeparator() || !pAction->icon().pixmap(16, 16).isNull());
    QVERIFY(!pBar->isMovable());
    QVERIFY(!app.Frame()->GetAction(ID_EDIT_CUT)->isEnabled());
    QVERIFY(!app.Frame()->GetAction(ID_EDIT_UNDO)->isEnabled());
    QVERIFY(app.Frame()->GetAction(ID_FILE_NEW)->isEnabled());

    // View > Toolbar hides and shows it.
    QAction* pToggle = app.Frame()->GetAction(ID_VIEW_TOOLBAR);
    QVERIFY(pToggle->isChecked());
    pToggle->trigger();
    // isHidden reports the bar's own hidden state, whereas isVisible would also depend on the
    // windows around it.
    QVERIFY(pBar->isHidden());
    pToggle->trigger();
    QVERIFY(!pBar->isHidden());
}

void AppStartTest::statusBarIdleTextAndIndicators()
{
    CTestApp app;
    QStatusBar* pBar = app.Frame()->GetStatusBar();
    auto* pIdle = pBar->findChild<QLabel*>("IdleMessage");
    QVERIFY(pIdle);
    QCOMPARE(pIdle->text(), QStringLiteral("For Help, press F1"));
    for (const char* name : {"CAP", "NUM", "SCRL"}) {
        auto* pPane = pBar->findChild<QLabel*>(name);
        QVERIFY2(pPane, name);
        // The pane has to be wide enough for its own indicator text in the font it really uses.
        QVERIFY(pPane->minimumWidth() >= pPane->fontMetrics().horizontalAdvance(name));
    }
    // Each command's prompt shows while its menu item is highlighted.
    QCOMPARE(app.Frame()->GetAction(ID_EDIT_COPY)->statusTip(),
             QStringLiteral("Copy the selection and put it on the Clipboard"));
    QCOMPARE(app.Frame()->GetAction(ID_EDIT_PASTE)->statusTip(), QStringLiteral("Insert Clipboard contents"));
    QMenu* pFile = app.Frame()->GetFileMenu();
    // popup returns at once, unlike exec, so the test can go on to highlight an item while the
    // menu is open.
    pFile->popup(app.Frame()->mapToGlobal(QPoint(10, 10)));
    // Making an item active sends its status tip to the status bar, as moving the mouse over it
    // would.
    pFile->setActiveAction(app.Frame()->GetAction(ID_FILE_OPEN));
    QCOMPARE(pBar->currentMessage(), QStringLiteral("Open an existing document"));
    // The idle label must give way while a temporary message is shown; closing the menu clears the
    // message and brings the label back.
    QVERIFY(pIdle->isHidden() || !pIdle->isVisible());
    pFile->close();
    CTestApp::Settle();
    QCOMPARE(pBar->currentMessage(), QString());
    QVERIFY(pIdle->isVisible());
}

void AppStartTest::acceleratorTable()
{
    CTestApp app;
    // The order inside keys matters, because the lists are compared element by element and Qt
    // treats the first shortcut as the primary one. Undo therefore needs Ctrl+Z ahead of
    // Alt+Backspace, and its menu entry shows Ctrl+Z.
    struct Key {
        unsigned nID;
        QList<QKeySequence> keys;
    };
    const Key table[] = {
        {ID_FILE_NEW, {QKeySequence("Ctrl+N")}},
        {ID_FILE_OPEN, {QKeySequence("Ctrl+O")}},
        {ID_FILE_SAVE, {QKeySequence("Ctrl+S")}},
        {ID_FILE_PRINT, {QKeySequence("Ctrl+P")}},
        {ID_EDIT_UNDO, {QKeySequence("Ctrl+Z"), QKeySequence("Alt+Backspace")}},
        {ID_EDIT_CUT, {QKeySequence("Ctrl+X"), QKeySequence("Shift+Del")}},
        {ID_EDIT_COPY, {QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")}},
        {ID_EDIT_PASTE, {QKeySequence("Ctrl+V"), QKeySequence("Shift+Ins")}},
        {ID_NEXT_PANE, {QKeySequence("F6")}},
        {ID_PREV_PANE, {QKeySequence("Shift+F6")}},
        {ID_CONTEXT_HELP, {QKeySequence("Shift+F1")}},
        {ID_HELP, {QKeySequence("F1")}},
    };
    for (const Key& key : table)
        QCOMPARE(app.Frame()->GetAction(key.nID)->shortcuts(), key.keys);

    // Ctrl+N reaches File New: with two kinds the chooser comes up.
    bool chooserShown = false;
    // Set up before the key press, because the chooser runs its own event loop and keyClick does
    // not return until it is closed. Rejecting it ends that loop and creates no document.
    PollForModal([&](QWidget* pModal) {
        chooserShown = pModal->windowTitle() == QStringLiteral("New");
        static_cast<QDialog*>(pModal)->reject();
        return true;
    });
    app.Frame()->activateWindow();
    QTest::keyClick(app.Frame(), Qt::Key_N, Qt::ControlModifier);
    // In a build with graph documents only there is nothing to choose between, so a missing
    // chooser is accepted there.
    QVERIFY(chooserShown || !g_pImageTemplate);
}

void AppStartTest::aboutBoxTextsAndOk()
{
    CTestApp app;
    QStringList texts;
    // The starting values are the opposite of what is expected below, so the test fails if the box
    // never appears and the handler never runs.
    bool closeBox = true;
    QString title = "unset";
    WhenModal<CAboutBox>([&](CAboutBox* pBox) {
        // Labels without text are left out; the rest are compared in the order findChildren
        // returns them.
        for (QLabel* pLabel : pBox->findChildren<QLabel*>())
            if (!pLabel->text().isEmpty())
                texts << pLabel->text();
        closeBox = pBox->windowFlags().testFlag(Qt::WindowCloseButtonHint);
        title = pBox->windowTitle();
        auto* pOk = pBox->findChild<QPushButton*>();
        QCOMPARE(pOk->text(), QStringLiteral("OK"));
        pOk->click();
    });
    app.Frame()->GetAction(ID_APP_ABOUT)->trigger();
    QCOMPARE(texts, (QStringList{"Zandry (ver. 1.0)", kAboutNoticeText, kAboutDisclaimerText}));
    QVERIFY(!closeBox);
    QVERIFY(title.isEmpty());
    // The click on OK must really have ended the box, leaving no modal window behind.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

QTEST_MAIN(AppStartTest)
#include "app_start_test.moc"
