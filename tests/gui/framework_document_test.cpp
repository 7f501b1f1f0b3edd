// The document/view layer: File New, titles, windows, save prompts on
// Close and Exit, Save As for untitled documents, the recent-file list,
// dropped files and the load/save reports.
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QSettings>
#include <QTest>
#include <unistd.h>

#include "gui/framework/command_ids.h"
#include "gui/framework/doc_template.h"
#include "gui/framework/document.h"
#include "gui/framework/mdi_child_wnd.h"
#include "gui/framework/new_type_dialog.h"
#include "gui/framework/recent_file_list.h"
#include "gui/graph/graph_doc.h"
#include "core/graph/graph_stream.h"
#include "core/platform/file.h"
#include "support/modal_driver.h"
#include "support/test_app.h"

namespace {

// Drives documents through their life as a user would, from creation or opening through saving to
// closing, and checks the documents, the window titles and the questions asked on the way. Most
// tests build a CTestApp, which records message boxes and file prompts and replies from queues, so
// answers are queued before the command that asks for them. Commands go through the frame's
// actions or straight to the application and its templates. Settle is called before state that
// follows a command, such as titles and menus, is read. A pointer to a document must not be used
// once that document has closed.
QStringList WindowTitles(CMainFrame* pFrame)
{
    QStringList titles;
    for (QMdiSubWindow* pWindow : pFrame->GetMdiArea()->subWindowList(QMdiArea::CreationOrder))
        titles << pWindow->windowTitle();
    return titles;
}

// Produces a graph file that can be loaded again. The step array gets exactly nSteps values of
// 0.5, in agreement with the count stored beside it: nSteps = 3 gives three entries. The contour
// is present with default content.
void WriteGraphFile(const QString& path, int nSteps)
{
    GRAPHDATA data;
    GraphDataInit(&data);
    data.nSteps = nSteps;
    data.pContour.emplace();
    data.pSteps.emplace(size_t(nSteps), 0.5f);
    CAtomicFileWriter writer(path.toStdString());
    GraphStreamWrite(data, writer.File());
    writer.Commit();
}

// A file that can't be opened gives an empty array, which then fails a comparison with expected
// content instead of stopping the test.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A kind of document whose File New can be made to fail.
class CRefusingDoc : public CDocument {
public:
    // While the flag is set the && stops before the base class is reached, so the refusal happens
    // without any of the base set-up.
    bool OnNewDocument() override { return !s_bRefuse && CDocument::OnNewDocument(); }
    // Static, because the template creates the document itself and the test has no object to
    // configure beforehand. It is shared by all instances, so it has to be set back to false after
    // use.
    static inline bool s_bRefuse = false;
};

// A template needs a view class to go with its document; this one draws nothing because only
// titles and windows matter.
class CBlankView : public CView {
public:
    void OnDraw(QPainter*) override {}
};

} // namespace

class FrameworkDocumentTest : public QObject {
    Q_OBJECT
private slots:
    void fileNewChooserOffersBothKinds();
    void fileNewChooserMakesTheChosenKind();
    void untitledDocumentsAreNumberedPerKind();
    void failedNewDocumentGivesBackItsNumber();
    void newWindowTitlesCountWindows();
    void windowArrangements();
    void closePromptAnswers_data();
    void closePromptAnswers();
    void saveOfUntitledAsksForANameWithDefaultExtension();
    void openOffersEveryKind();
    void extensionPicksTheKindInAnyCase();
    void readOnlyFileIsSavedUnderANewName();
    void exitAsksForEveryModifiedDocument();
    void exitCancelledKeepsEverything();
    void recentFileListKeepsFourInProfile();
    void recentFileThatNoLongerOpensLeavesTheList();
    void recentFileNamesShowTheirAmpersands();
    void openingAnOpenFileActivatesIt();
    void droppedFilesOpen();
    void reportTexts_data();
    void reportTexts();
};

void FrameworkDocumentTest::fileNewChooserOffersBothKinds()
{
    CTestApp app;
    if (!g_pImageTemplate)
        QSKIP("this build has no image documents");
    QStringList kinds;
    QString selected;
    // The handler is in place before OnFileNew is called, since that call blocks until the dialog
    // is closed. Texts are copied out here because the dialog can't be counted on afterwards.
    WhenModal<CNewTypeDialog>([&](CNewTypeDialog* pDialog) {
        for (int i = 0; i < pDialog->GetList()->count(); ++i)
            kinds << pDialog->GetList()->item(i)->text();
        selected = pDialog->GetList()->currentItem()->text();
        pDialog->reject();
    });
    QVERIFY(app.App().OnFileNew() == nullptr); // cancelled: nothing made
    // The list follows the template order, images first, and its first entry is already selected
    // when the dialog opens.
    QCOMPARE(kinds, (QStringList{"IMAGE Document", "GRAPH Document"}));
    QCOMPARE(selected, QStringLiteral("IMAGE Document"));
    QVERIFY(app.App().GetDocManager().GetDocuments().empty());
}

void FrameworkDocumentTest::fileNewChooserMakesTheChosenKind()
{
    CTestApp app;
    if (!g_pImageTemplate)
        QSKIP("this build has no image documents");
    struct Choice {
        int row;
        CDocTemplate* pTemplate;
        const char* title;
    };
    // Built after the application has started, because the template pointers are copied into the
    // table. The rows match the order of kinds in the chooser: 0 for images, 1 for graphs.
    const Choice choices[] = {{0, g_pImageTemplate, "Image1"}, {1, g_pGraphTemplate, "Graph1"}};
    for (const Choice& choice : choices) {
        // Each pass sets up a handler of its own. Capturing choice by reference works because the
        // dialog opens and closes inside OnFileNew, within the same pass.
        WhenModal<CNewTypeDialog>([&](CNewTypeDialog* pDialog) {
            pDialog->GetList()->setCurrentRow(choice.row);
            pDialog->accept();
        });
        CDocument* pDoc = app.App().OnFileNew();
        QVERIFY(pDoc);
        QCOMPARE(pDoc->GetDocTemplate(), choice.pTemplate);
        QCOMPARE(pDoc->GetTitle(), QString(choice.title));
        // An untitled document has a title but no path, which is how a later Save knows to ask for
        // a name.
        QVERIFY(pDoc->GetPathName().isEmpty());
        QVERIFY(!pDoc->IsModified());
        CTestApp::Settle();
        QCOMPARE(app.Frame()->windowTitle(), QStringLiteral("ZANDRY Windows Application - ") + choice.title);
    }
    QVERIFY(app.Boxes().Texts().isEmpty());
}

void FrameworkDocumentTest::untitledDocumentsAreNumberedPerKind()
{
    CTestApp app;
    QCOMPARE(g_pGraphTemplate->OpenDocumentFile(QString())->GetTitle(), QStringLiteral("Graph1"));
    QCOMPARE(g_pGraphTemplate->OpenDocumentFile(QString())->GetTitle(), QStringLiteral("Graph2"));
    // Each template counts for itself: after Graph1 and Graph2 the first image is Image1, not
    // Image3.
    if (g_pImageTemplate)
        QCOMPARE(g_pImageTemplate->OpenDocumentFile(QString())->GetTitle(), QStringLiteral("Image1"));
    CTestApp::Settle();
    // Cut to two entries because builds with image documents have a third window here.
    QCOMPARE(WindowTitles(app.Frame()).mid(0, 2), (QStringList{"Graph1", "Graph2"}));
}

void FrameworkDocumentTest::failedNewDocumentGivesBackItsNumber()
{
    CTestApp app;
    // The template string is a list of fields split by newlines. The second, "Probe", is the base
    // of untitled titles and the fifth, ".probe", is the file extension.
    auto* pTemplate = new CMultiDocTemplate(99, "\nProbe\n\n\n.probe\n\n", CDocTemplate::FactoryAs<CRefusingDoc, CDocument>(),
                                            CDocTemplate::FactoryAs<CBlankView, CView>());
    app.App().AddDocTemplate(pTemplate);
    CRefusingDoc::s_bRefuse = true;
    // The refused attempt must return null and must not use up a number. If it did, the next
    // document would be Probe2 instead of the Probe1 expected below.
    QVERIFY(pTemplate->OpenDocumentFile(QString()) == nullptr);
    CRefusingDoc::s_bRefuse = false;
    CDocument* pDoc = pTemplate->OpenDocumentFile(QString());
    QVERIFY(pDoc);
    QCOMPARE(pDoc->GetTitle(), QStringLiteral("Probe1"));
    CTestApp::Settle();
    // A single title also shows that the refused attempt left no empty window behind.
    QCOMPARE(WindowTitles(app.Frame()), QStringList{"Probe1"});
}

void FrameworkDocumentTest::newWindowTitlesCountWindows()
{
    CTestApp app;
    CDocument* pDoc = g_pGraphTemplate->OpenDocumentFile(QString());
    CTestApp::Settle();
    // The second window adds a view to the same document. From then on the child titles carry a
    // window number, while the main title keeps the plain document name.
    app.Frame()->GetAction(ID_WINDOW_NEW)->trigger();
    CTestApp::Settle();
    QCOMPARE(int(pDoc->GetViews().size()), 2);
    QCOMPARE(WindowTitles(app.Frame()), (QStringList{"Graph1:1", "Graph1:2"}));
    QCOMPARE(app.Frame()->windowTitle(), QStringLiteral("ZANDRY Windows Application - Graph1"));
    app.Frame()->GetAction(ID_WINDOW_NEW)->trigger();
    CTestApp::Settle();
    QCOMPARE(WindowTitles(app.Frame()), (QStringList{"Graph1:1", "Graph1:2", "Graph1:3"}));

    // The Window menu lists them, the active one checked.
    QStringList listed;
    QString checked;
    for (QAction* pAction : app.Frame()->GetWindowMenu()->actions()) {
        // The menu's fixed commands also start with an ampersand, so the document name is needed
        // to pick out the window entries.
        if (pAction->text().startsWith('&') && pAction->text().contains("Graph1")) {
            listed << pAction->text();
            if (pAction->isChecked())
                checked = pAction->text();
        }
    }
    QCOMPARE(listed, (QStringList{"&1 Graph1:1", "&2 Graph1:2", "&3 Graph1:3"}));
    QCOMPARE(checked, QStringLiteral("&3 Graph1:3"));

    // Closing a window of a modified document asks nothing while another remains.
    pDoc->SetModifiedFlag(true);
    // Index 1 in creation order is Graph1:2. The window that was Graph1:3 moves up to take its
    // number, so the titles stay without gaps.
    app.Frame()->GetMdiArea()->subWindowList(QMdiArea::CreationOrder).at(1)->close();
    CTestApp::Settle();
    QCOMPARE(WindowTitles(app.Frame()), (QStringList{"Graph1:1", "Graph1:2"}));
    // With one window left the number disappears from the title again.
    app.Frame()->GetMdiArea()->subWindowList(QMdiArea::CreationOrder).at(1)->close();
    CTestApp::Settle();
    QCOMPARE(WindowTitles(app.Frame()), (QStringList{"Graph1"}));
    // The document is still modified, yet closing these windows lost nothing, because a view of it
    // remained each time.
    QVERIFY(app.Boxes().Texts().isEmpty());
    QCOMPARE(int(pDoc->GetViews().size()), 1);
}

void FrameworkDocumentTest::windowArrangements()
{
    CTestApp app;
    for (int i = 0; i < 3; ++i)
        g_pGraphTemplate->OpenDocumentFile(QString());
    // Geometry is only dependable once the frame is really on screen, so the arrangements wait for
    // that.
    QVERIFY(QTest::qWaitForWindowExposed(app.Frame()));
    QMdiArea* pArea = app.Frame()->GetMdiArea();
    // Taken once in creation order, so that each index keeps meaning the same window however the
    // commands restack them.
    const auto windows = pArea->subWindowList(QMdiArea::CreationOrder);
    const QRect area = pArea->viewport()->rect();

    app.Frame()->GetAction(ID_WINDOW_TILE_HORZ)->trigger();
    for (int i = 0; i < 3; ++i) {
        QVERIFY(area.contains(windows[i]->geometry()));
        // Starting at i + 1 compares each pair once: 0 with 1, 0 with 2, and 1 with 2.
        for (int j = i + 1; j < 3; ++j)
            QVERIFY(!windows[i]->geometry().intersects(windows[j]->geometry()));
    }

    app.Frame()->GetAction(ID_WINDOW_CASCADE)->trigger();
    QList<QPoint> corners;
    // Stacking order runs from the bottom window to the top one, so in a cascade each later corner
    // must lie further right and further down than the one before.
    for (QMdiSubWindow* pWindow : pArea->subWindowList(QMdiArea::StackingOrder))
        corners << pWindow->pos();
    for (int i = 1; i < 3; ++i) {
        QVERIFY(corners[i].x() > corners[i - 1].x() && corners[i].y() > corners[i - 1].y());
        QVERIFY(windows[0]->geometry().intersects(windows[i]->geometry()));
    }

    // Arrange Icons lines minimised windows up along the bottom.
    windows[0]->showMinimized();
    windows[2]->showMinimized();
    app.Frame()->GetAction(ID_WINDOW_ARRANGE)->trigger();
    QCOMPARE(windows[0]->geometry().bottom(), area.bottom());
    QCOMPARE(windows[2]->geometry().bottom(), area.bottom());
    QCOMPARE(windows[0]->x(), 0);
    // The second icon starts exactly where the first one ends, without a gap.
    QCOMPARE(windows[2]->x(), windows[0]->width());
}

void FrameworkDocumentTest::closePromptAnswers_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("stillOpen");
    // "No" closes the window and drops the changes, while "Cancel" stops the close, so both the
    // window and the document remain.
    QTest::newRow("No discards") << int(IDNO) << false;
    QTest::newRow("Cancel keeps") << int(IDCANCEL) << true;
}

void FrameworkDocumentTest::closePromptAnswers()
{
    QFETCH(int, answer);
    QFETCH(bool, stillOpen);
    CTestApp app;
    CDocument* pDoc = g_pGraphTemplate->OpenDocumentFile(QString());
    CTestApp::Settle();
    pDoc->SetModifiedFlag(true);
    // The question comes up during close(), so its answer has to be waiting beforehand.
    app.Boxes().QueueAnswer(answer);
    app.Frame()->GetMdiArea()->subWindowList().front()->close();
    CTestApp::Settle();
    QCOMPARE(app.Boxes().Texts(), QStringList{"Save changes to Graph1?"});
    // The low four bits of the type hold the button set; the mask removes the icon and other flags
    // before the comparison.
    QCOMPARE(app.Boxes().Requests().front().nType & 0x0F, unsigned(MB_YESNOCANCEL));
    QCOMPARE(int(app.Frame()->GetMdiArea()->subWindowList().size()), stillOpen ? 1 : 0);
    QCOMPARE(int(app.App().GetDocManager().GetDocuments().size()), stillOpen ? 1 : 0);
    // pDoc is used again only if the document survived; after "No" it has been closed and the
    // pointer must be left alone.
    if (stillOpen)
        QVERIFY(pDoc->IsModified());

    // An unmodified document closes without a question.
    app.Boxes().Clear();
    if (stillOpen) {
        pDoc->SetModifiedFlag(false);
        app.Frame()->GetAction(ID_FILE_CLOSE)->trigger();
        CTestApp::Settle();
        QVERIFY(app.Boxes().Texts().isEmpty());
        QVERIFY(app.App().GetDocManager().GetDocuments().empty());
    }
}

void FrameworkDocumentTest::saveOfUntitledAsksForANameWithDefaultExtension()
{
    CTestApp app;
    CDocument* pDoc = g_pGraphTemplate->OpenDocumentFile(QString());
    CTestApp::Settle();
    pDoc->SetModifiedFlag(true);

    // Cancelling the prompt saves nothing and keeps the document modified.
    app.Frame()->GetAction(ID_FILE_SAVE)->trigger();
    QVERIFY(pDoc->IsModified());
    QVERIFY(pDoc->GetPathName().isEmpty());
    QCOMPARE(int(app.Prompts().Requests().size()), 1);
    // The fields are read before another prompt is recorded, while the reference still points at
    // the first request.
    const FilePromptRequest& request = app.Prompts().Requests().front();
    QVERIFY(!request.bOpen);
    QCOMPARE(request.initialName, QStringLiteral("Graph1.gra"));
    QCOMPARE(request.defaultSuffix, QStringLiteral("gra"));
    QCOMPARE(request.filters.value(0), QStringLiteral("GRAPH Files (*.gra)"));

    // A name without an extension gets the document's.
    const QString target = app.Path("saved");
    app.Prompts().QueueAnswer(target);
    app.Frame()->GetAction(ID_FILE_SAVE)->trigger();
    CTestApp::Settle();
    QCOMPARE(pDoc->GetPathName(), target + ".gra");
    QCOMPARE(pDoc->GetTitle(), QStringLiteral("saved.gra"));
    QVERIFY(!pDoc->IsModified());
    // Pins the bytes written for an untouched graph: a change to how the stream stores an empty
    // document shows up here.
    QCOMPARE(ReadAll(target + ".gra"), QByteArray(74, '\0'));
    QCOMPARE(app.Frame()->GetMdiArea()->subWindowList().front()->windowTitle(), QStringLiteral("saved.gra"));

    // Save of a titled document asks nothing; Save As always asks.
    pDoc->SetModifiedFlag(true);
    // The path is known by now, so the number of prompts stays at 2 while the modified flag is
    // cleared.
    app.Frame()->GetAction(ID_FILE_SAVE)->trigger();
    QVERIFY(!pDoc->IsModified());
    QCOMPARE(int(app.Prompts().Requests().size()), 2);
    const QString other = app.Path("other.gra");
    app.Prompts().QueueAnswer(other);
    app.Frame()->GetAction(ID_FILE_SAVE_AS)->trigger();
    QCOMPARE(int(app.Prompts().Requests().size()), 3);
    // Save As on a saved document proposes its full current path; the untitled document earlier
    // had only a bare file name to propose.
    QCOMPARE(app.Prompts().Requests().back().initialName, target + ".gra");
    // After Save As the document belongs to the new file, so a later Save would go there and not
    // to the old one.
    QCOMPARE(pDoc->GetPathName(), other);
    QVERIFY(QFileInfo::exists(other));
    QVERIFY(app.Boxes().Texts().isEmpty());
}

void FrameworkDocumentTest::openOffersEveryKind()
{
    CTestApp app;
    const QString path = app.Path("picked.gra");
    WriteGraphFile(path, 2);
    app.Prompts().QueueAnswer(path);
    app.Frame()->GetAction(ID_FILE_OPEN)->trigger();
    CTestApp::Settle();
    QCOMPARE(int(app.Prompts().Requests().size()), 1);
    const FilePromptRequest& request = app.Prompts().Requests().front();
    QVERIFY(request.bOpen);
    // The expected filters follow the template order, with the image entry only in builds that
    // have that kind. The comparison covers just this leading part.
    QStringList expected;
    if (g_pImageTemplate)
        expected << "IMAGE Files (*.bmp)";
    expected << "GRAPH Files (*.gra)" << "RESULTS Files (*.csv)";
    QCOMPARE(request.filters.mid(0, expected.size()), expected);
    // Then every image Qt reads, and everything.
    QCOMPARE(request.filters.size(), expected.size() + 2);
    const QString images = request.filters.value(expected.size());
    QVERIFY2(images.startsWith("All images (") && images.contains("*.png") && images.contains("*.tiff") &&
                 images.contains("*.bmp"),
             qPrintable(images));
    QCOMPARE(request.filters.back(), QStringLiteral("All Files (*)"));
    QCOMPARE(app.Frame()->GetActiveDocument()->GetPathName(), path);

    // Cancelled: nothing more opens.
    app.Frame()->GetAction(ID_FILE_OPEN)->trigger();
    QCOMPARE(int(app.App().GetDocManager().GetDocuments().size()), 1);
}

void FrameworkDocumentTest::extensionPicksTheKindInAnyCase()
{
    CTestApp app;
    if (!g_pImageTemplate)
        QSKIP("this build has no image documents, the only other kind");
    // The image template comes first: a name it took for its own would fail
    // as a bitmap.
    const QString path = app.Path("UPPER.GRA");
    // The content is a valid graph and only the capitals in the name are unusual, so a failure
    // points to how the kind was picked.
    WriteGraphFile(path, 3);
    CDocument* pDoc = app.App().OpenDocumentFile(path);
    QVERIFY(pDoc);
    QCOMPARE(pDoc->GetDocTemplate(), g_pGraphTemplate);
    QVERIFY(app.Boxes().Texts().isEmpty());
}

void FrameworkDocumentTest::readOnlyFileIsSavedUnderANewName()
{
    // Permission bits don't stop root, so the save would go straight through and the prompt under
    // test would never appear.
    if (geteuid() == 0)
        QSKIP("root may write any file: run as an ordinary user");
    CTestApp app;
    const QString path = app.Path("locked.gra");
    WriteGraphFile(path, 2);
    const QByteArray before = ReadAll(path);
    CDocument* pDoc = app.App().OpenDocumentFile(path);
    QVERIFY(pDoc);
    // Write permission is taken away only after the file has been opened, and reading stays
    // allowed so that its content can be compared later.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    pDoc->SetModifiedFlag(true);
    const QString copy = app.Path("copy.gra");
    app.Prompts().QueueAnswer(copy);
    app.Frame()->GetAction(ID_FILE_SAVE)->trigger();
    CTestApp::Settle();
    QCOMPARE(int(app.Prompts().Requests().size()), 1);
    // Save turns into Save As here: one prompt, starting from the path that could not be written.
    QCOMPARE(app.Prompts().Requests().front().initialName, path);
    QCOMPARE(pDoc->GetPathName(), copy);
    QVERIFY(!pDoc->IsModified());
    QVERIFY(QFileInfo::exists(copy));
    // Replacing a file by rename needs rights on the directory, not on the file, so a locked file
    // could still be swapped out. Checking both the content and the missing write permission
    // covers that case.
    QCOMPARE(ReadAll(path), before);
    QVERIFY(!(QFileInfo(path).permissions() & QFileDevice::WriteOwner));
}

void FrameworkDocumentTest::exitAsksForEveryModifiedDocument()
{
    CTestApp app;
    CDocument* pFirst = g_pGraphTemplate->OpenDocumentFile(QString());
    g_pGraphTemplate->OpenDocumentFile(QString()); // Graph2, unmodified: no question
    CDocument* pThird = g_pGraphTemplate->OpenDocumentFile(QString());
    CTestApp::Settle();
    pFirst->SetModifiedFlag(true);
    pThird->SetModifiedFlag(true);
    // Answers are used in the order the questions come: No for Graph1, Yes for Graph3. Yes on an
    // untitled document then needs a file name, which the queued prompt answer supplies.
    app.Boxes().QueueAnswer(IDNO);
    app.Boxes().QueueAnswer(IDYES);
    const QString target = app.Path("third.gra");
    app.Prompts().QueueAnswer(target);
    app.Frame()->GetAction(ID_APP_EXIT)->trigger();
    CTestApp::Settle();
    // The order of the texts shows that documents are asked about in the order they were made,
    // with the unmodified Graph2 passed over.
    QCOMPARE(app.Boxes().Texts(), (QStringList{"Save changes to Graph1?", "Save changes to Graph3?"}));
    QVERIFY(QFileInfo::exists(target));
    QVERIFY(app.App().GetDocManager().GetDocuments().empty());
    QVERIFY(!app.Frame()->isVisible());
}

void FrameworkDocumentTest::exitCancelledKeepsEverything()
{
    CTestApp app;
    CDocument* pDoc = g_pGraphTemplate->OpenDocumentFile(QString());
    CTestApp::Settle();
    pDoc->SetModifiedFlag(true);
    // A single Cancel stops the whole exit: the frame stays visible, and the document stays open
    // with its changes.
    app.Boxes().QueueAnswer(IDCANCEL);
    app.Frame()->GetAction(ID_APP_EXIT)->trigger();
    CTestApp::Settle();
    QCOMPARE(app.Boxes().Texts(), QStringList{"Save changes to Graph1?"});
    QVERIFY(app.Frame()->isVisible());
    QCOMPARE(int(app.App().GetDocManager().GetDocuments().size()), 1);
    QVERIFY(pDoc->IsModified());
}

void FrameworkDocumentTest::recentFileListKeepsFourInProfile()
{
    CTestApp app;
    QStringList paths;
    // Five files are opened for a list of four, so g1 drops off the end and the list reads g5, g4,
    // g3, g2.
    for (int i = 1; i <= 5; ++i) {
        paths << app.Path(QStringLiteral("g%1.gra").arg(i));
        WriteGraphFile(paths.back(), i);
        QVERIFY(app.App().OpenDocumentFile(paths.back()));
    }
    // Opening the second again moves it to the front.
    app.App().GetDocManager().CloseAllDocuments();
    // Reopening g2 moves its entry instead of adding a second one, giving g2, g5, g4, g3. As paths
    // counts from 0, those are the indexes 1, 4, 3, 2.
    QVERIFY(app.App().OpenDocumentFile(paths[1]));
    CTestApp::Settle();
    const QStringList expected = {paths[1], paths[4], paths[3], paths[2]};
    QCOMPARE(app.App().GetRecentFileList()->Paths(), expected);

    auto profile = app.App().GetProfile();
    // Written out now because the settings file itself is read further down.
    profile->sync();
    profile->beginGroup("Recent File List");
    QCOMPARE(profile->childKeys(), (QStringList{"File1", "File2", "File3", "File4"}));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(profile->value(QStringLiteral("File%1").arg(i + 1)).toString(), expected[i]);
    profile->endGroup();
    // The INI format escapes the spaces in a group name, so the section is searched for in its
    // escaped form.
    QVERIFY(ReadAll(profile->fileName()).contains("[Recent%20File%20List]"));

    // The File menu shows them in order in place of the placeholder.
    QStringList menu;
    for (QAction* pAction : app.Frame()->GetRecentFileActions())
        menu << pAction->text();
    QCOMPARE(menu.size(), 4);
    QCOMPARE(menu.front(), "&1 " + paths[1]);
    QCOMPARE(menu.back(), "&4 " + paths[2]);
    // Real entries replace the placeholder, which is hidden instead of being shown beside them.
    QVERIFY(!app.Frame()->GetAction(ID_FILE_MRU_FILE1)->isVisible());

    // A new start reads the same list.
    app.App().GetDocManager().CloseAllDocuments();
    // This second application object only loads its profile settings, so whatever it lists must
    // come from storage and not from the first one's memory.
    CZandryApp second;
    second.LoadStdProfileSettings(4);
    QCOMPARE(second.GetRecentFileList()->Paths(), expected);
}

void FrameworkDocumentTest::recentFileThatNoLongerOpensLeavesTheList()
{
    CTestApp app;
    const QString keep = app.Path("keep.gra");
    const QString gone = app.Path("gone.gra");
    WriteGraphFile(keep, 1);
    WriteGraphFile(gone, 2);
    QVERIFY(app.App().OpenDocumentFile(keep));
    QVERIFY(app.App().OpenDocumentFile(gone));
    app.App().GetDocManager().CloseAllDocuments();
    // Removed only after the documents are closed, so that choosing the entry has to open the file
    // afresh and can't just activate an open document.
    QVERIFY(QFile::remove(gone));
    CTestApp::Settle();
    QCOMPARE(app.App().GetRecentFileList()->Paths(), (QStringList{gone, keep}));
    // The newest entry comes first, so this is the deleted file. The failed open gives one report
    // and takes the entry off the list.
    app.Frame()->GetRecentFileActions().front()->trigger();
    CTestApp::Settle();
    QCOMPARE(app.Boxes().Texts(), QStringList{gone + " was not found."});
    QCOMPARE(app.App().GetRecentFileList()->Paths(), QStringList{keep});
    // The actions are fetched again because the list has changed: the front entry now stands for
    // the file that still exists.
    app.Frame()->GetRecentFileActions().front()->trigger();
    QCOMPARE(app.App().GetDocManager().GetDocuments().front()->GetPathName(), keep);
}

void FrameworkDocumentTest::recentFileNamesShowTheirAmpersands()
{
    // A menu text takes "&&" for a shown "&"; the file's own name is kept.
    CRecentFileList list(QStringLiteral("Recent File List"), QStringLiteral("File%1"), 4);
    // "/data/" and 40 letters make 46 characters, and "/R&D.gra" brings the path to 54, long
    // enough to be shortened for display.
    const QString longDir = "/data/" + QString(40, QLatin1Char('d'));
    list.Add(longDir + "/R&D.gra");
    list.Add("/data/Q&A/a&b.gra");
    QCOMPARE(list.GetDisplayName(0), QStringLiteral("&1 /data/Q&&A/a&&b.gra"));
    // The shortened form keeps the first 37 characters and the whole file name: 37 + 4 for ".../"
    // + 7 for "R&D.gra" is 48, before the ampersand is doubled.
    QCOMPARE(list.GetDisplayName(1), "&2 " + longDir.left(37) + ".../R&&D.gra");
    QCOMPARE(list.Paths().front(), QStringLiteral("/data/Q&A/a&b.gra"));
}

void FrameworkDocumentTest::openingAnOpenFileActivatesIt()
{
    CTestApp app;
    const QString a = app.Path("a.gra");
    const QString b = app.Path("b.gra");
    WriteGraphFile(a, 1);
    WriteGraphFile(b, 1);
    CDocument* pA = app.App().OpenDocumentFile(a);
    app.App().OpenDocumentFile(b);
    CTestApp::Settle();
    // Opening a path that is already open must return the existing document, and since b was
    // active until now, a has to come to the front.
    QCOMPARE(app.App().OpenDocumentFile(a), pA);
    CTestApp::Settle();
    QCOMPARE(int(app.App().GetDocManager().GetDocuments().size()), 2);
    QCOMPARE(app.Frame()->GetActiveDocument(), pA);

    // Other paths to the same file find the same document.
    const QString link = app.Path("link.gra");
    QVERIFY(QFile::link(a, link));
    // The directory has to exist for "sub/../a.gra" to resolve to a real file.
    QVERIFY(QDir().mkdir(app.Path("sub")));
    for (const QString& path : {link, app.Path("sub/../a.gra")}) {
        // Activating b at the start of each pass makes the switch back to a a real change;
        // otherwise the last check would hold without any work.
        app.App().OpenDocumentFile(b);
        CTestApp::Settle();
        QCOMPARE(app.App().OpenDocumentFile(path), pA);
        CTestApp::Settle();
        QCOMPARE(int(app.App().GetDocManager().GetDocuments().size()), 2);
        QCOMPARE(app.Frame()->GetActiveDocument(), pA);
    }
}

void FrameworkDocumentTest::droppedFilesOpen()
{
    CTestApp app;
    const QString a = app.Path("drop1.gra");
    const QString b = app.Path("drop2.gra");
    WriteGraphFile(a, 1);
    WriteGraphFile(b, 3);
    QMimeData data;
    // Both files travel in one drop, so the handler has to go through the whole URL list.
    data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    // Dropped on the empty area, the drop reaches the main window.
    QWidget* pTarget = app.Frame()->GetMdiArea()->viewport();
    // In Qt a target that doesn't accept the enter event gets no drop, so acceptance is checked
    // first. sendEvent delivers at once, which is why events and data can live on the stack.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pTarget, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pTarget, &drop);
    CTestApp::Settle();
    QStringList opened;
    for (CDocument* pDoc : app.App().GetDocManager().GetDocuments())
        opened << pDoc->GetPathName();
    // The documents must be there in the order of the dropped URLs.
    QCOMPARE(opened, (QStringList{a, b}));
}

void FrameworkDocumentTest::reportTexts_data()
{
    QTest::addColumn<int>("cause");
    QTest::addColumn<unsigned>("prompt");
    QTest::addColumn<QString>("text");
    const QString p = "/data/x.gra";
    // A specific cause decides the text by itself and names the full path; the prompt is not used
    // for it.
    QTest::newRow("not found") << int(CFileException::fileNotFound) << unsigned(AFX_IDP_FAILED_TO_OPEN_DOC)
                               << p + " was not found.";
    QTest::newRow("access") << int(CFileException::accessDenied) << unsigned(AFX_IDP_INVALID_FILENAME)
                            << "Access to " + p + " was denied.";
    QTest::newRow("disk full") << int(CFileException::diskFull) << unsigned(AFX_IDP_FAILED_TO_SAVE_DOC)
                               << "Disk full while accessing " + p + ".";
    // A generic cause says nothing useful, so the prompt's text is shown, followed by the bare
    // file name instead of the full path.
    QTest::newRow("generic open") << int(CFileException::genericException) << unsigned(AFX_IDP_FAILED_TO_OPEN_DOC)
                                  << "Failed to open document.\n\nx.gra";
    QTest::newRow("generic save") << int(CFileException::genericException) << unsigned(AFX_IDP_FAILED_TO_SAVE_DOC)
                                  << "Failed to save document.\n\nx.gra";
    QTest::newRow("no cause") << int(CFileException::none) << unsigned(AFX_IDP_INVALID_FILENAME)
                              << "Invalid filename.\n\nx.gra";
}

void FrameworkDocumentTest::reportTexts()
{
    QFETCH(int, cause);
    QFETCH(unsigned, prompt);
    QFETCH(QString, text);
    // Created before anything is reported, so that it can record the boxes; there is no CTestApp
    // here to do so.
    CMessageBoxLog boxes;
    CGraphDoc doc;
    const CFileException e(CFileException::Cause(cause), 0, std::string());
    // The third argument says whether a save was under way. Here it follows from the prompt: false
    // for the failed-to-open one, true for the other two.
    doc.ReportSaveLoadException("/data/x.gra", &e, prompt != AFX_IDP_FAILED_TO_OPEN_DOC, prompt);
    // Out of memory and other failures fall back to the prompt as well,
    // followed by the file and the cause.
    const std::bad_alloc noMemory;
    doc.ReportSaveLoadException("/data/x.gra", &noMemory, false, prompt);
    // The second report has no file exception to draw on, so its text depends on the prompt alone,
    // whatever cause the row names.
    const QString fallback = prompt == AFX_IDP_INVALID_FILENAME ? "Invalid filename."
                             : prompt == AFX_IDP_FAILED_TO_SAVE_DOC ? "Failed to save document."
                                                                     : "Failed to open document.";
    // Both reports are compared in order. The "no cause" row, for example, expects "Invalid
    // filename." with x.gra below it, then the same again with ": out of memory." at the end.
    QCOMPARE(boxes.Texts(), (QStringList{text, fallback + "\n\nx.gra: out of memory."}));
}

QTEST_MAIN(FrameworkDocumentTest)
#include "framework_document_test.moc"
