// "Analysis of all particles" against zandry-measure: the results table
// saved is the very CSV --all writes for the same image and settings, a
// double-clicked row opens the graph --seed writes for that particle, Cancel
// keeps the particles measured, and images added to a table make the one
// table --all makes of several files.
#include <QFile>
#include <QPointer>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <atomic>
#include <memory>
#include <set>
#include <thread>

#include "cli_options.h"
#include "gui/analysis/attributes_dlg.h"
#include "gui/graph/graph_doc.h"
#include "gui/image/threshold_dlg.h"
#include "gui/image/zandry_doc.h"
#include "gui/image/zandry_view.h"
#include "gui/results/add_image_dlg.h"
#include "gui/results/all_particles_options.h"
#include "gui/results/all_particles_run.h"
#include "gui/results/batch_progress_dlg.h"
#include "gui/results/results_doc.h"
#include "gui/results/results_model.h"
#include "gui/results/results_sort.h"
#include "gui/results/results_view.h"
#include "samplegen/samplegen.h"
#include "support/analysis_driver.h"
#include "support/modal_driver.h"
#include "support/results_driver.h"
#include "support/test_app.h"
#include "worker_pool.h"

namespace {

const QString kMeasure = QStringLiteral(ZANDRY_MEASURE_PATH);

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Four koch snowflakes: particles large enough for suggested ranges.
CSampleImage KochTiles()
{
    const CSampleImage tile = MakeKochSnowflake(6, 512);
    CSampleImage image = MakeBlankImage(2 * tile.width, 2 * tile.height);
    for (int t = 0; t < 4; ++t)
        for (int y = 0; y < tile.height; ++y)
            for (int x = 0; x < tile.width; ++x)
                image.at((t % 2) * tile.width + x, (t / 2) * tile.height + y) = tile.at(x, y);
    return image;
}

// An image document of the sample, opened from its file (stating the
// scale of pelsPerMetre, when given), and its view.
CZandryView* OpenSample(CTestApp& app, const CSampleImage& sample, const QString& name, int pelsPerMetre = 0)
{
    const QString path = app.Path(name);
    std::vector<uint8_t> bytes = SampleToBmpFile(sample);
    for (size_t at : {size_t(38), size_t(42)}) // biXPelsPerMeter, biYPelsPerMeter
        for (size_t i = 0; i < 4; ++i)
            bytes[at + i] = uint8_t(uint32_t(pelsPerMetre) >> (8 * i));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()))
        return nullptr;
    file.close();
    auto* pDoc = static_cast<CZandryDoc*>(app.App().OpenDocumentFile(path));
    if (!pDoc)
        return nullptr;
    auto* pView = static_cast<CZandryView*>(pDoc->GetViews().front());
    return QTest::qWaitForWindowExposed(pView->window()) ? pView : nullptr;
}

CResultsView* ViewOf(CResultsDoc* pResults)
{
    return static_cast<CResultsView*>(pResults->GetViews().front());
}

// The records after their particle numbers: what a particle measured
// alone or among others has in common.
std::set<std::string> Tails(const QByteArray& csv)
{
    std::set<std::string> tails;
    const QList<QByteArray> lines = csv.split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const int comma = line.indexOf(',', line.indexOf(',') + 1);
        if (comma > 0)
            tails.insert(line.mid(comma).toStdString());
    }
    return tails;
}

// A run of the view's image on one worker that, once a particle is done,
// waits until `resume` is set: it stands part way while the test acts.
struct CHeldRun {
    std::atomic<bool> paused{false};
    std::atomic<bool> resume{false};
};

CAllParticlesRun* PrepareHeldRun(CZandryView* pView, CHeldRun& held)
{
    CMeasureOptions options = AllParticlesOptions(pView->GetAnalysisSettings(), 10);
    options.jobs = 1;
    CAllParticlesRun* pRun = CAllParticlesRun::Prepare(pView->GetDocument(), pView->GetImageScale(), options,
                                                       pView->GetAnalysisSettings(), nullptr, nullptr);
    if (pRun)
        pRun->WatchProgress([&held](size_t done, size_t) {
            if (done == 0 || held.paused.exchange(true))
                return;
            while (!held.resume)
                std::this_thread::yield();
        });
    return pRun;
}

} // namespace

class ResultsCliMatchTest : public QObject {
    Q_OBJECT

private slots:
    void savedTableIsTheCommandLinesCsv_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QStringList>("limits");
        QTest::addColumn<QString>("minPixels");
        QTest::addColumn<bool>("area");
        QTest::addColumn<QStringList>("cliOptions");
        QTest::addColumn<bool>("modified"); // measured from the document's block, not its file
        QTest::addColumn<int>("pelsPerMetre");  // the scale the file states; 0: none
        QTest::addColumn<QStringList>("scale"); // typed into the attributes dialog
        QTest::newRow("powder, as offered")
            << "powder" << QStringList() << QString() << true << QStringList() << false << 0 << QStringList();
        QTest::newRow("powder, limits, no area, large only")
            << "powder" << QStringList{"0.02", "0.6", "300"} << "1500" << false
            << QStringList{"--limits", "0.02,0.6,300", "--no-area", "--min-pixels", "1500"} << false << 0
            << QStringList();
        QTest::newRow("powder, the document modified")
            << "powder" << QStringList{"0.01", "0.5", "80"} << "100" << true
            << QStringList{"--limits", "0.01,0.5,80", "--min-pixels", "100"} << true << 0 << QStringList();
        QTest::newRow("snowflakes with suggested ranges")
            << "koch" << QStringList{"0", "0.6", "400"} << QString() << true
            << QStringList{"--limits", "0,0.6,400"} << false << 0 << QStringList();
        QTest::newRow("powder, its file's scale") << "powder" << QStringList() << QString() << true << QStringList()
                                                  << false << 2000000 << QStringList();
        QTest::newRow("powder, its file's scale, the document modified")
            << "powder" << QStringList() << QString() << true << QStringList() << true << 2000000 << QStringList();
        QTest::newRow("powder, a scale typed") << "powder" << QStringList() << QString() << true
                                               << QStringList{"--scale", "2.5", "--unit", "um"} << false << 0
                                               << QStringList{"2.5", "um"};
    }
    void savedTableIsTheCommandLinesCsv()
    {
        QFETCH(QString, sample);
        QFETCH(QStringList, limits);
        QFETCH(QString, minPixels);
        QFETCH(bool, area);
        QFETCH(QStringList, cliOptions);
        QFETCH(bool, modified);
        QFETCH(int, pelsPerMetre);
        QFETCH(QStringList, scale);
        CTestApp app({QStringLiteral("-e")});
        CZandryView* pView = OpenSample(app, sample == "koch" ? KochTiles() : MakePowder(1024, 40, 5),
                                        sample + ".bmp", pelsPerMetre);
        QVERIFY(pView);
        pView->GetDocument()->SetModifiedFlag(modified);
        CResultsDoc* pResults = RunAllParticles(pView, {limits, minPixels, area, scale});
        QVERIFY(pResults);
        QCOMPARE(pResults->GetTitle(), QStringLiteral("Results1"));
        QVERIFY(pResults->IsModified());

        const QString saved = app.Path(QStringLiteral("table.csv"));
        QVERIFY(pResults->OnSaveDocument(saved));
        int exit = -1;
        const QByteArray cli =
            RunTool(kMeasure, QStringList{pView->GetDocument()->GetPathName(), "--all", "--format", "csv"} + cliOptions,
                    &exit);
        QCOMPARE(exit, 0);
        QVERIFY(cli.count('\n') >= 4); // the header and some rows
        QCOMPARE(ReadAll(saved), cli);
        // With a scale, the unit columns are there, and filled.
        if (pelsPerMetre > 0 || !scale.isEmpty()) {
            const int column = pResults->Model().Column("feret_um");
            QVERIFY(column > 0);
            QVERIFY(!pResults->Model().Fields(0).value(column).isEmpty());
        }
        if (sample == "koch") { // the suggested ranges are in the table, not only their columns
            const int column = pResults->Model().Column("hybrid_fd_auto");
            QVERIFY(column > 0);
            for (int r = 0; r < pResults->Model().rowCount(); ++r)
                QVERIFY(!pResults->Model().Fields(r).value(column).isEmpty());
        }
    }

    // The file rewritten by another program after it was opened: the
    // table is of the image the window shows, not of the file.
    void fileChangedSinceOpenedIsNotRead()
    {
        CTestApp app({QStringLiteral("-e")});
        CZandryView* pView = OpenSample(app, MakePowder(1024, 40, 5), "powder.bmp");
        QVERIFY(pView);
        const QString shown = app.Path(QStringLiteral("shown.bmp"));
        QVERIFY(WriteSampleBmp(MakePowder(1024, 40, 5), shown.toStdString()));
        QVERIFY(WriteSampleBmp(MakePowder(900, 30, 6), pView->GetDocument()->GetPathName().toStdString()));
        CResultsDoc* pResults = RunAllParticles(pView, {});
        QVERIFY(pResults);
        int exit = -1;
        const QByteArray cli = RunTool(kMeasure, {shown, "--all"}, &exit);
        QCOMPARE(exit, 0);
        QVERIFY(!Tails(cli).empty());
        QVERIFY(Tails(QByteArray::fromStdString(pResults->Model().CsvText())) == Tails(cli));
    }

    // An image without colour indexes: the threshold first (Otsu's level, as
    // offered), then every particle of the two-valued image, the rows of
    // zandry-measure --all --threshold otsu.
    void imageWithoutIndexesGoesThroughTheThreshold()
    {
        CTestApp app({QStringLiteral("-e")});
        const QString image = QStringLiteral(ZANDRY_SOURCE_DIR "/tests/fixtures/inputs/shapes_rgb.png");
        auto* pDoc = static_cast<CZandryDoc*>(app.App().OpenDocumentFile(image));
        QVERIFY(pDoc);
        auto* pView = static_cast<CZandryView*>(pDoc->GetViews().front());
        QVERIFY(QTest::qWaitForWindowExposed(pView->window()));
        bool bThresholdShown = false;
        WhenModal<CThresholdDlg>([&](CThresholdDlg* t) {
            bThresholdShown = true;
            t->accept();
        });
        CResultsDoc* pResults = RunAllParticles(pView, {});
        QVERIFY(bThresholdShown);
        QVERIFY(pResults);
        int exit = -1;
        const QByteArray cli = RunTool(kMeasure, {image, "--all", "--threshold", "otsu"}, &exit);
        QCOMPARE(exit, 0);
        QVERIFY(!Tails(cli).empty());
        QVERIFY(Tails(QByteArray::fromStdString(pResults->Model().CsvText())) == Tails(cli));
    }

    // Sorted by size, largest first, the top row's particle opens the graph
    // zandry-measure --seed writes for its seed.
    void doubleClickedRowOpensTheSeedsGraph()
    {
        CTestApp app({QStringLiteral("-e")});
        CZandryView* pView = OpenSample(app, MakePowder(1024, 40, 5), "powder.bmp");
        QVERIFY(pView);
        CResultsDoc* pResults = RunAllParticles(pView, {{"0.05", "0.5", "120"}, QString(), true, {}});
        QVERIFY(pResults);
        CResultsView* pResultsView = ViewOf(pResults);
        QTableView* pTable = pResultsView->Table();
        const CResultsModel& model = pResults->Model();
        pTable->sortByColumn(model.Column("pixels"), Qt::DescendingOrder);
        const QModelIndex top = pTable->model()->index(0, 0);
        const QString seed = QStringLiteral("%1,%2").arg(top.siblingAtColumn(model.Column("seed_x")).data().toString(),
                                                        top.siblingAtColumn(model.Column("seed_y")).data().toString());
        QVERIFY(QTest::qWaitForWindowExposed(pTable));
        pTable->scrollTo(top);
        // A double click: the first press, then the second.
        const QPoint centre = pTable->visualRect(top).center();
        QTest::mouseClick(pTable->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(pTable->viewport(), Qt::LeftButton, {}, centre);
        const std::vector<CGraphDoc*> graphs = GraphDocuments();
        QCOMPARE(int(graphs.size()), 1);
        const QString desktop = app.Path(QStringLiteral("desktop.gra"));
        QVERIFY(graphs.front()->OnSaveDocument(desktop));

        const QString cliFile = app.Path(QStringLiteral("cli.gra"));
        int exit = -1;
        RunTool(kMeasure,
                {pView->GetDocument()->GetPathName(), "--seed", seed, "--limits", "0.05,0.5,120", "-o", cliFile},
                &exit);
        QCOMPARE(exit, 0);
        const QByteArray bytes = ReadAll(desktop);
        QVERIFY(bytes.size() > 74);
        QCOMPARE(bytes, ReadAll(cliFile));
    }

    // With one worker the batch reports after every task; the first report
    // waits until Cancel is pressed, so that the run stops part way.
    void cancelKeepsTheParticlesMeasured()
    {
        CTestApp app({QStringLiteral("-e")});
        CZandryView* pView = OpenSample(app, MakePowder(1024, 40, 5), "powder.bmp");
        QVERIFY(pView);
        CHeldRun held;
        CAllParticlesRun* pRun = PrepareHeldRun(pView, held);
        QVERIFY(pRun);
        CResultsDoc* pResults = nullptr;
        connect(pRun, &CAllParticlesRun::ended, this, [&](CResultsDoc* p) { pResults = p; });
        pRun->Begin();
        QVERIFY(QTest::qWaitFor([&] { return held.paused.load() && pRun->ProgressDialog(); }, 60000));
        QVERIFY(pRun->ProgressDialog()->isVisible());
        QTest::mouseClick(pRun->ProgressDialog()->m_btnCancel, Qt::LeftButton);
        held.resume = true;
        QTRY_VERIFY_WITH_TIMEOUT(pResults, 60000);

        int exit = -1;
        const QByteArray whole =
            RunTool(kMeasure, {pView->GetDocument()->GetPathName(), "--all", "--format", "csv"}, &exit);
        QCOMPARE(exit, 0);
        const std::set<std::string> all = Tails(whole);
        const std::set<std::string> kept = Tails(QByteArray::fromStdString(pResults->Model().CsvText()));
        QVERIFY(!kept.empty());
        QVERIFY2(kept.size() < all.size(), qPrintable(QString::number(kept.size())));
        for (const std::string& tail : kept)
            QVERIFY2(all.count(tail) == 1, tail.c_str());
    }

    // From four cores on one is left to the user interface and the display,
    // from eight two (the tables above are the command line's all the same).
    void coresAreLeftToTheUserInterface()
    {
        const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {3, 3}, {4, 3}, {7, 6}, {8, 6}, {15, 13}};
        for (const auto& [cores, workers] : cases)
            QCOMPARE(DesktopBatchWorkers(cores), workers);
        QCOMPARE(AllParticlesOptions(CAnalysisSettings(), 10).jobs, DesktopBatchWorkers(AvailableCores()));
    }

    // The application closed while a run goes on: the run stops with it,
    // and nothing is left to come back to the closed windows.
    void closingTheApplicationStopsTheRun()
    {
        auto pApp = std::make_unique<CTestApp>(QStringList{QStringLiteral("-e")});
        CZandryView* pView = OpenSample(*pApp, MakePowder(1024, 40, 5), "powder.bmp");
        QVERIFY(pView);
        CHeldRun held;
        QPointer<CAllParticlesRun> pRun = PrepareHeldRun(pView, held);
        QVERIFY(pRun);
        bool bEnded = false;
        connect(pRun, &CAllParticlesRun::ended, this, [&] { bEnded = true; });
        pRun->Begin();
        QVERIFY(QTest::qWaitFor([&] { return held.paused.load(); }, 60000));
        QVERIFY(!ResultsDocuments().empty()); // the table's window, empty for now
        pApp->Frame()->close();
        held.resume = true;
        pApp.reset();
        CTestApp::Settle();
        QVERIFY(!pRun);
        QVERIFY(!bEnded);
    }

    // A second image through Add Image, a third from a file: the table
    // --all writes of the three files in that order.
    void addedImagesMakeOneTable()
    {
        CTestApp app({QStringLiteral("-e")});
        CZandryView* pFirst = OpenSample(app, MakePowder(400, 12, 7), "a.bmp");
        CZandryView* pSecond = OpenSample(app, MakePowder(300, 6, 8), "b.bmp");
        QVERIFY(pFirst && pSecond);
        const QString third = app.Path(QStringLiteral("c.bmp"));
        QVERIFY(WriteSampleBmp(MakePowder(350, 9, 9), third.toStdString()));
        CResultsDoc* pResults = RunAllParticles(pFirst, {{"0", "0.5", "40"}, QString(), true, {}});
        QVERIFY(pResults);
        CResultsView* pResultsView = ViewOf(pResults);

        auto add = [&](const std::function<void(CAddImageDlg*)>& choose) {
            const size_t before = pResults->Model().Rows().size();
            WhenModal<CAddImageDlg>(choose);
            pResultsView->OnAddImage();
            return QTest::qWaitFor([&] { return !app.Frame()->findChild<CAllParticlesRun*>(); }, 60000) &&
                   pResults->Model().Rows().size() > before;
        };
        // Offered first: the open image not yet in the table (the list: a.bmp, b.bmp).
        int offered = -1;
        QVERIFY(add([&](CAddImageDlg* d) {
            offered = d->m_pList->currentRow();
            QTest::mouseClick(d->m_btnOK, Qt::LeftButton);
        }));
        QCOMPARE(offered, 1);
        app.Prompts().QueueAnswer(third);
        QVERIFY(add([&](CAddImageDlg* d) { QTest::mouseClick(d->m_btnFile, Qt::LeftButton); }));
        QCOMPARE(int(pResults->Images().size()), 3);

        int exit = -1;
        const QByteArray cli = RunTool(kMeasure,
                                       {pFirst->GetDocument()->GetPathName(), pSecond->GetDocument()->GetPathName(),
                                        third, "--all", "--limits", "0,0.5,40"},
                                       &exit);
        QCOMPARE(exit, 0);
        QCOMPARE(QByteArray::fromStdString(pResults->Model().CsvText()), cli);
    }
};

QTEST_MAIN(ResultsCliMatchTest)
#include "results_cli_match_test.moc"
