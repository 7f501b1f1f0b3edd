// The graph document: open and save of *.gra files, the analysis hand-over,
// and what a failed open or save leaves behind.
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <csignal>
#include <functional>
#include <cstring>
#include <sys/resource.h>

#include "gui/framework/command_ids.h"
#include "gui/graph/graph_doc.h"
#include "gui/graph/graph_view.h"
#include "core/graph/graph_stream.h"
#include "core/platform/file.h"
#include "support/graph_records.h"
#include "support/test_app.h"

namespace {

// A measurement as an analysis leaves it: contour, steps and all three methods.
GRAPHDATA SampleResult()
{
    GRAPHDATA data;
    GraphDataInit(&data);
    data.bHybrid = data.bBoxCount = data.bMass = 1;
    // The counts have to match the arrays filled below, 5 points and 3 steps: TakeGraphData
    // refuses a result whose nContourPts disagrees with pContour, as
    // takeGraphDataRefusesDisagreeingCounts shows.
    data.nContourPts = 5;
    data.nWidth = 40;
    data.nHeight = 30;
    data.lPerimeter = 123;
    data.lParticlePts = 456;
    data.fMinStep = 0.05f;
    data.fMaxStep = 0.5f;
    data.nSteps = 3;
    data.nFeret = 37;
    // In the stream this record takes 74 header bytes, 5 points of 8 bytes, 3 steps of 4 and three
    // method arrays of 12: 162 bytes.
    data.pContour = std::vector<CONTOURPOINT>{{1, 2}, {2, 2}, {3, 3}, {2, 4}, {1, 3}};
    data.pSteps = std::vector<float>{1.5f, 2.25f, 3.125f};
    data.pHybrid = std::vector<float>{100.5f, 90.25f, 80.125f};
    data.pBoxes = std::vector<float>{50.f, 30.f, 20.f};
    data.pMass = std::vector<float>{7.f, 6.f, 5.f};
    return data;
}

// A file that cannot be opened reads as empty, so a comparison with expected bytes fails there
// without a separate check.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True when QFile took the whole block. The file closes as the function returns, so the bytes are
// written out before the caller opens the path.
bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Files may grow to `bytes` only while it lives (root ignores permissions,
// but not this limit); writes beyond fail as on a full disk.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t bytes)
    {
        // SIGXFSZ ends the process by default. With the signal ignored, a write past the limit
        // returns the error EFBIG instead, which the save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Starting from the old limits keeps rlim_max as it was. With just the soft value lowered,
        // a process without privileges may raise it again in the destructor.
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Restoring here ties the limit to a scope, so it is also lifted when a QVERIFY leaves the
    // test early.
    ~CFileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }
    // Callers check this first: had the limit not been set, the save would go through and the
    // failure would be blamed on the document.
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    bool m_ok = false;
};

} // namespace

// Qt Test runs the private slots in order of declaration and feeds a slot from its namesake ending
// in _data. Each test builds its own CTestApp, which supplies the paths and records the message
// boxes.
class GraphDocumentTest : public QObject {
    Q_OBJECT
private slots:
    void emptyDocumentSavesHeaderOfZeros();
    void saveOpenSaveRoundTripIsByteExact();
    void takeGraphDataMovesTheResult();
    void failedWriteKeepsOldFileAndModifiedFlag();
    void uncreatablePathKeepsDocumentModified();
    void takeGraphDataRefusesDisagreeingCounts();
    void faultAtEveryByte();
    void refusedStreamsOpenNoDocument_data();
    void refusedStreamsOpenNoDocument();
    void modifiedFlagFollowsItsEvents();
};

// A new document holds no arrays and counts as no measurement, yet it saves the same 74 zero bytes
// as a measurement of size zero. After reopening, the record therefore does count as a
// measurement.
void GraphDocumentTest::emptyDocumentSavesHeaderOfZeros()
{
    CTestApp app;
    CGraphDoc* pDoc = NewGraphDoc();
    QVERIFY(pDoc);
    QVERIFY(!GraphHoldsMeasurement(pDoc->m_graphData));
    const QString path = app.Path("empty.gra");
    QVERIFY(pDoc->DoSave(path, false));
    QCOMPARE(ReadAll(path), QByteArray(74, '\0'));

    pDoc->OnCloseDocument();
    auto* pOpened = static_cast<CGraphDoc*>(app.App().OpenDocumentFile(path));
    QVERIFY(pOpened);
    // A header of zeros is a measurement with no contour points and no steps.
    QVERIFY(GraphHoldsMeasurement(pOpened->m_graphData));
    QCOMPARE(pOpened->m_graphData.pContour->size(), size_t(0));
    QCOMPARE(pOpened->m_graphData.pSteps->size(), size_t(0));
    // The contour and the steps have no flag and come back as present but empty. A method array
    // depends on its flag, which is zero here, so it stays absent.
    QVERIFY(!pOpened->m_graphData.pHybrid.has_value());
    QVERIFY(!pOpened->IsModified());
    QCOMPARE(app.App().GetRecentFileList()->Paths().value(0), path);
    QVERIFY(app.Boxes().Texts().isEmpty());
}

void GraphDocumentTest::saveOpenSaveRoundTripIsByteExact()
{
    CTestApp app;
    GRAPHDATA result = SampleResult();
    // Taken before TakeGraphData, which moves the arrays out of result and would leave nothing to
    // compare with.
    const QByteArray expected = GraphBytes(result);
    CGraphDoc* pDoc = NewGraphDoc();
    QVERIFY(pDoc->TakeGraphData(&result));
    const QString first = app.Path("first.gra");
    QVERIFY(pDoc->DoSave(first, true));
    QCOMPARE(ReadAll(first), expected);
    QVERIFY(!pDoc->IsModified());
    // Closed first, because opening a path that is still open would only activate that document
    // instead of reading the file.
    pDoc->OnCloseDocument();

    auto* pOpened = static_cast<CGraphDoc*>(app.App().OpenDocumentFile(first));
    QVERIFY(pOpened);
    const GRAPHDATA& d = pOpened->m_graphData;
    const GRAPHDATA original = SampleResult();
    // Raw memory can be compared for the first 74 bytes, the length of the stream's header. The
    // arrays sit in optionals and are compared by value below.
    QCOMPARE(std::memcmp(&d, &original, 74), 0);
    QCOMPARE(d.pContour->size(), size_t(5));
    QCOMPARE(d.pContour->at(3).y, 4);
    QCOMPARE(*d.pSteps, *original.pSteps);
    QCOMPARE(*d.pHybrid, *original.pHybrid);
    QCOMPARE(*d.pBoxes, *original.pBoxes);
    QCOMPARE(*d.pMass, *original.pMass);
    QVERIFY(!pOpened->IsModified());
    QCOMPARE(pOpened->GetPathName(), first);

    const QString second = app.Path("second.gra");
    QVERIFY(pOpened->DoSave(second, true));
    QCOMPARE(ReadAll(second), expected);
    QCOMPARE(pOpened->GetPathName(), second);
    QVERIFY(app.Boxes().Texts().isEmpty());
}

void GraphDocumentTest::takeGraphDataMovesTheResult()
{
    CTestApp app;
    CGraphDoc* pDoc = NewGraphDoc();
    // These settings belong to the document. They differ from the result's on purpose, 2 here
    // against 9 below, so the check can tell which side survived.
    pDoc->m_graphData.nLines[1] = 2;
    pDoc->m_graphData.xLine1From[1] = -17;
    GRAPHDATA result = SampleResult();
    result.nLines[1] = 9; // per-page settings are not taken over
    QVERIFY(pDoc->TakeGraphData(&result));
    QVERIFY(pDoc->IsModified());
    QCOMPARE(pDoc->m_graphData.nSteps, 3);
    QCOMPARE(pDoc->m_graphData.nFeret, 37);
    QCOMPARE(pDoc->m_graphData.pMass->size(), size_t(3));
    QCOMPARE(pDoc->m_graphData.nLines[1], 2);
    QCOMPARE(pDoc->m_graphData.xLine1From[1], -17);
    // The optionals themselves are reset, not just emptied, so the caller's record no longer
    // claims to hold a measurement.
    QVERIFY(!result.pContour.has_value() && !result.pSteps.has_value() && !result.pMass.has_value());

    // Modified before the user did anything: closing asks.
    app.Boxes().QueueAnswer(IDCANCEL);
    // The answer has to be queued before this, since the question comes up while the close runs.
    // Cancel then leaves the document open.
    app.Frame()->GetAction(ID_FILE_CLOSE)->trigger();
    QCOMPARE(app.Boxes().Texts(), QStringList{"Save changes to Graph1?"});
    QCOMPARE(int(app.App().GetDocManager().GetDocuments().size()), 1);
}

void GraphDocumentTest::failedWriteKeepsOldFileAndModifiedFlag()
{
    CTestApp app;
    const QString path = app.Path("kept.gra");
    GRAPHDATA oldData;
    GraphDataInit(&oldData);
    oldData.nWidth = 99;
    const QByteArray old = GraphBytes(oldData);
    QVERIFY(WriteBytes(path, old));
    // Opening the file gives the document its path, so DoFileSave below writes to kept.gra without
    // asking for a name.
    CGraphDoc* pDoc = static_cast<CGraphDoc*>(app.App().OpenDocumentFile(path));
    QVERIFY(pDoc);
    GRAPHDATA result = SampleResult();
    pDoc->TakeGraphData(&result);
    bool saved = true;
    {
        CFileSizeLimit limit(100); // the stream is longer than that
        QVERIFY(limit.ok());
        // The result is checked after the block, so that little more than the save itself runs
        // under the limit. The 162 bytes cannot fit into 100.
        saved = pDoc->DoFileSave();
    }
    QVERIFY(!saved);
    // "File too large" is the system's text for EFBIG, which arrives here because CFileSizeLimit
    // ignores the signal.
    QCOMPARE(app.Boxes().Texts(), QStringList{"Failed to save document.\n\nkept.gra: File too large."});
    QVERIFY(pDoc->IsModified());
    QCOMPARE(ReadAll(path), old);
    // No temporary is left beside the file.
    QCOMPARE(QDir(app.Path(QString())).entryList({"kept.gra*"}, QDir::Files), QStringList{"kept.gra"});

    // With room again the same save goes through.
    QVERIFY(pDoc->DoFileSave());
    QCOMPARE(ReadAll(path), GraphBytes(SampleResult()));
    QVERIFY(!pDoc->IsModified());
}

// A result whose counts and arrays disagree never becomes the record.
void GraphDocumentTest::takeGraphDataRefusesDisagreeingCounts()
{
    CTestApp app;
    CGraphDoc* pDoc = NewGraphDoc();
    GRAPHDATA result = SampleResult();
    // Had this been accepted, a reader going by the count would run four points past the end of
    // the array.
    result.nContourPts = 9; // five points
    QVERIFY(!pDoc->TakeGraphData(&result));
    QVERIFY(!pDoc->m_graphData.pContour.has_value());
    QCOMPARE(pDoc->m_graphData.nContourPts, 0);
    QVERIFY(!pDoc->IsModified());
    QCOMPARE(result.pContour->size(), size_t(5)); // nothing was moved
}

// With the file failing after N bytes, for every N short of the whole
// stream: a save keeps the old file byte for byte and the document modified,
// and says the disk is full; an open opens nothing and says the device
// failed. At the whole length both go through.
void GraphDocumentTest::faultAtEveryByte()
{
    CTestApp app;
    const QByteArray stream = GraphBytes(SampleResult());
    const QString source = app.Path("copy.gra"); // an open file would only be activated
    QVERIFY(WriteBytes(source, stream));
    QVERIFY(WriteBytes(app.Path("in.gra"), stream));
    const QString target = app.Path("out.gra");
    GRAPHDATA oldData;
    GraphDataInit(&oldData);
    oldData.nWidth = 99;
    const QByteArray old = GraphBytes(oldData);
    QVERIFY(WriteBytes(target, old));
    CGraphDoc* pDoc = static_cast<CGraphDoc*>(app.App().OpenDocumentFile(app.Path("in.gra")));
    QVERIFY(pDoc);
    // Opening leaves the flag clear. It is set here so that the loop can see a failed save that
    // wrongly clears it.
    pDoc->SetModifiedFlag(true);
    const size_t documents = app.App().GetDocManager().GetDocuments().size();
    // The file names and the document count are the baseline for each round: a leftover temporary
    // or a half-opened document would change one of them.
    const QStringList files = QDir(app.Path(QString())).entryList(QDir::Files);
    // The stream has 162 bytes, so n runs from 0, where nothing gets through, to 161, where just
    // the last byte is missing.
    for (long n = 0; n < long(stream.size()); ++n) {
        CDocument::SetFileFailAfter(n);
        const bool saved = pDoc->OnSaveDocument(target);
        CDocument* pOpened = app.App().OpenDocumentFile(source);
        // The setting is static and outlives this test. It is reset before the checks because a
        // failing QVERIFY returns at once and would leave it on for the tests that follow.
        CDocument::SetFileFailAfter(-1);
        QVERIFY2(!saved && !pOpened, qPrintable(QString("at byte %1").arg(n)));
        QCOMPARE(app.Boxes().Texts(), (QStringList{"Disk full while accessing " + target + ".",
                                                   "A hardware I/O error was reported while accessing " + source + "."}));
        // Emptied in each round, so that the comparison above sees exactly one message from the
        // save and one from the open.
        app.Boxes().Clear();
        QCOMPARE(ReadAll(target), old);
        QVERIFY(pDoc->IsModified());
        QCOMPARE(app.App().GetDocManager().GetDocuments().size(), documents);
        QCOMPARE(QDir(app.Path(QString())).entryList(QDir::Files), files);
    }
    // The boundary case: 162 bytes allowed for 162 bytes to write. It shows that the last failing
    // value is 161 and not one more.
    CDocument::SetFileFailAfter(long(stream.size()));
    const bool saved = pDoc->OnSaveDocument(target);
    CDocument::SetFileFailAfter(-1);
    QVERIFY(saved);
    QCOMPARE(ReadAll(target), stream);
    QVERIFY(app.Boxes().Texts().isEmpty());
}

void GraphDocumentTest::uncreatablePathKeepsDocumentModified()
{
    CTestApp app;
    CGraphDoc* pDoc = NewGraphDoc();
    pDoc->SetModifiedFlag(true);
    const QString path = app.Path("no/such/dir/x.gra");
    QVERIFY(!pDoc->DoSave(path, false));
    QCOMPARE(app.Boxes().Texts(), QStringList{path + " was not found."});
    QVERIFY(pDoc->IsModified());
    // The failed save must not hand its path to the document, which stays untitled under its first
    // name.
    QVERIFY(pDoc->GetPathName().isEmpty());
    QCOMPARE(pDoc->GetTitle(), QStringLiteral("Graph1"));
}

void GraphDocumentTest::refusedStreamsOpenNoDocument_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why"); // after the file's name
    // A header of 74 zeros opens without complaint, as emptyDocumentSavesHeaderOfZeros shows, so
    // the one field changed in each copy is what causes the refusal.
    QByteArray negative(74, '\0');
    const int32_t minusOne = -1;
    std::memcpy(negative.data() + 12, &minusOne, 4); // nContourPts
    QByteArray stepsBeyondEnd(74, '\0');
    const int32_t many = 1000;
    // 1000 steps of 4 bytes would need 4000 bytes after the header, but the stream ends at byte
    // 74.
    std::memcpy(stepsBeyondEnd.data() + 40, &many, 4); // nSteps, no step bytes follow
    QTest::newRow("shorter than the header") << QByteArray(10, '\0')
                                             << ": the graph data is shorter than its header.";
    QTest::newRow("negative contour count") << negative << ": the graph data has a negative count.";
    QTest::newRow("steps beyond the end") << stepsBeyondEnd << ": the graph data is shorter than its counts call for.";
    QTest::newRow("empty file") << QByteArray() << ": the graph data is shorter than its header.";
}

void GraphDocumentTest::refusedStreamsOpenNoDocument()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    CTestApp app;
    const QString path = app.Path("bad.gra");
    QVERIFY(WriteBytes(path, bytes));
    QVERIFY(app.App().OpenDocumentFile(path) == nullptr);
    CTestApp::Settle();
    QCOMPARE(app.Boxes().Texts(), QStringList{"Failed to open document.\n\nbad.gra" + why});
    // A refused open must leave no trace: no document, no child window and no entry in the recent
    // files.
    QVERIFY(app.App().GetDocManager().GetDocuments().empty());
    QCOMPARE(int(app.Frame()->GetMdiArea()->subWindowList().size()), 0);
    QVERIFY(app.App().GetRecentFileList()->Paths().isEmpty());
}

// The document's events in turn, the flag after each. Drawing turns the
// clicks stored as pending ends into step indices without touching it.
void GraphDocumentTest::modifiedFlagFollowsItsEvents()
{
    CTestApp app;
    CGraphDoc* pDoc = NewGraphDoc();
    QVERIFY(pDoc);
    CTestApp::Settle();
    CGraphView* pView = GraphViewOf(pDoc);
    QVERIFY(pView);
    // The page on show has to be the one whose line ends are set below, index 2, or drawing would
    // not resolve them.
    pView->m_nPage = 2;
    const QString path = app.Path("flag.gra");
    GRAPHDATA result = SampleResult();

    // Writes the clicks straight into the record, so a change of the flag could come only from the
    // drawing. Succeeds when both ends have turned from negative to a step index.
    auto drawWithClicks = [&] {
        GRAPHDATA& d = pDoc->m_graphData;
        d.nLines[2] = 1;
        // A pending end is the negated pixel position: in a view 600 wide the two clicks are
        // stored as -200 and -400.
        d.xLine1From[2] = -(pView->width() / 3);
        d.xLine1To[2] = -(pView->width() * 2 / 3);
        // grab() paints synchronously, so the ends are resolved by the time the next line reads
        // them.
        pView->viewport()->grab();
        return d.xLine1From[2] >= 0 && d.xLine1To[2] >= 0;
    };
    auto failedSave = [&] {
        CFileSizeLimit limit(100); // the stream is longer than that
        return limit.ok() && !pDoc->DoSave(path, true);
    };
    struct Event {
        const char* what;
        std::function<bool()> happen; // false when the event itself went wrong
        bool modified;
    };
    // The order matters. Drawing and the failed save run once with the flag set and once after the
    // successful save has cleared it, which shows that they neither clear nor set it.
    const Event events[] = {
        {"new document", [] { return true; }, false},
        {"TakeGraphData", [&] { return pDoc->TakeGraphData(&result); }, true},
        {"drawing resolves pending ends", drawWithClicks, true},
        {"failed save", failedSave, true},
        {"successful save", [&] { return pDoc->DoSave(path, true); }, false},
        {"drawing resolves pending ends", drawWithClicks, false},
        {"failed save", failedSave, false},
    };
    for (const Event& e : events) {
        QVERIFY2(e.happen(), e.what);
        QVERIFY2(pDoc->IsModified() == e.modified, e.what);
    }
    const QString tooLarge = "Failed to save document.\n\n" + QFileInfo(path).fileName() + ": File too large.";
    QCOMPARE(app.Boxes().Texts(), (QStringList{tooLarge, tooLarge}));

    pDoc->OnCloseDocument();
    // This reads what the successful save wrote; the failed save after it must have left that file
    // whole.
    auto* pOpened = static_cast<CGraphDoc*>(app.App().OpenDocumentFile(path));
    QVERIFY(pOpened);
    QVERIFY2(!pOpened->IsModified(), "successful open");
}

QTEST_MAIN(GraphDocumentTest)
#include "graph_document_test.moc"
