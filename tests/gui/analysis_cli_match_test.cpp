// The desktop and the command line measure alike: a click on a sample's
// particle through the view, both dialogs accepted, the new graph document
// saved, gives the very bytes zandry-measure writes for the same pixel and
// settings.
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "gui/analysis/analysis_resource.h"
#include "gui/analysis/attributes_dlg.h"
#include "gui/analysis/limits_dlg.h"
#include "gui/image/threshold_dlg.h"
#include "core/image/grey_threshold.h"
#include "import/image_import.h"
#include "gui/graph/graph_doc.h"
#include "gui/image/zandry_doc.h"
#include "gui/image/zandry_view.h"
#include "support/analysis_driver.h"
#include "support/modal_driver.h"
#include "support/test_app.h"

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The one graph the click opened, saved, against zandry-measure on the same
// pixel with the given options: the same bytes.
void SavedGraphEqualsCli(CTestApp& app, const QString& image, const QPoint& pixel, const QStringList& cliOptions)
{
    const std::vector<CGraphDoc*> graphs = GraphDocuments();
    QCOMPARE(int(graphs.size()), 1);
    const QString desktopFile = app.Path(QStringLiteral("desktop.gra"));
    QVERIFY(graphs.front()->OnSaveDocument(desktopFile));

    const QString cliFile = app.Path(QStringLiteral("cli.gra"));
    QProcess cli;
    cli.start(QStringLiteral(ZANDRY_MEASURE_PATH),
              QStringList{image, QStringLiteral("--seed"), QStringLiteral("%1,%2").arg(pixel.x()).arg(pixel.y()),
                          QStringLiteral("-o"), cliFile} +
                  cliOptions);
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitCode(), 0);
    const QByteArray desktopBytes = ReadAll(desktopFile);
    QVERIFY(desktopBytes.size() > 74);
    QCOMPARE(desktopBytes, ReadAll(cliFile));
}

} // namespace

class AnalysisCliMatchTest : public QObject {
    Q_OBJECT

private slots:
    void clickAndCommandLineWriteTheSameFile_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QStringList>("limits"); // typed into the dialog; empty: as offered
        QTest::addColumn<bool>("area");
        QTest::addColumn<QList<unsigned>>("toggles"); // methods switched off in the menu
        QTest::addColumn<QStringList>("cliOptions");
        QTest::newRow("defaults") << "aggregate.bmp" << QPoint(150, 120) << QStringList() << true
                                  << QList<unsigned>() << QStringList();
        QTest::newRow("limits 0.1, 0.4, 200, no area")
            << "aggregate.bmp" << QPoint(60, 200) << QStringList{"0.1", "0.4", "200"} << false << QList<unsigned>()
            << QStringList{"--limits", "0.1,0.4,200", "--no-area"};
        QTest::newRow("box counting only")
            << "koch4.bmp" << QPoint(128, 128) << QStringList() << true << QList<unsigned>{ID_HYBRID, ID_COVERING_SET}
            << QStringList{"--methods", "box"};
    }
    void clickAndCommandLineWriteTheSameFile()
    {
        QFETCH(QString, sample);
        QFETCH(QPoint, pixel);
        QFETCH(QStringList, limits);
        QFETCH(bool, area);
        QFETCH(QList<unsigned>, toggles);
        QFETCH(QStringList, cliOptions);

        CTestApp app({QStringLiteral("-e")});
        QVERIFY(app.Started());
        const QString image = QStringLiteral(ZANDRY_SOURCE_DIR "/samples/") + sample;
        auto* pDoc = static_cast<CZandryDoc*>(app.App().OpenDocumentFile(image));
        QVERIFY(pDoc);
        auto* pView = static_cast<CZandryView*>(pDoc->GetViews().front());
        QVERIFY(QTest::qWaitForWindowExposed(pView->window()));

        // The methods switched off one after another in the reopening menu.
        std::vector<std::function<void(QMenu*)>> acts;
        for (unsigned nID : toggles)
            acts.push_back([nID](QMenu* p) { ClickMenuItem(p, nID); });
        acts.push_back([](QMenu* p) { ClickMenuItem(p, ID_SINGLE_PARTICLE); });
        WhenPopups(acts);
        RightClick(pView, QPoint(2, 2));
        QCOMPARE(pView->m_bArmed, 1);

        bool bLimitsShown = false;
        WhenModal<CAttributesDlg>([&](CAttributesDlg* p) {
            WhenModal<CLimitsDlg>([&](CLimitsDlg* q) {
                bLimitsShown = true;
                if (!limits.isEmpty()) {
                    q->m_editMin->setText(limits[0]);
                    q->m_editMax->setText(limits[1]);
                    q->m_editSteps->setText(limits[2]);
                }
                q->m_btnComputeArea->setChecked(area);
                QTest::mouseClick(q->m_btnOK, Qt::LeftButton);
            });
            QTest::mouseClick(p->m_btnOK, Qt::LeftButton);
        });
        ClickPixel(pView, pixel);
        QVERIFY(bLimitsShown);
        SavedGraphEqualsCli(app, image, pixel, cliOptions);
    }

    // An image without colour indexes: the armed click opens the threshold
    // (Otsu's level, as offered), the two-valued image opens and the same
    // pixel is measured in it, giving the bytes of zandry-measure
    // --threshold otsu on that pixel.
    void thresholdClickWritesWhatTheCommandLineWrites_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("colour PNG") << "shapes_rgb.png";
        QTest::newRow("16-bit TIFF") << "shapes_grey16.tif";
        QTest::newRow("24-bit bitmap") << "shapes_rgb24.bmp";
    }
    void thresholdClickWritesWhatTheCommandLineWrites()
    {
        QFETCH(QString, fixture);
        const QString image = QStringLiteral(ZANDRY_SOURCE_DIR "/tests/fixtures/inputs/") + fixture;
        // A pixel of a particle at Otsu's level: the first one brighter than it.
        CGreyImage grey;
        std::string why;
        QVERIFY(ImportGreyImage(image.toStdString(), &grey, &why));
        const uint32_t level = OtsuLevel(GreyHistogram(grey));
        QPoint pixel(-1, -1);
        for (size_t i = 0; i < grey.values.size() && pixel.x() < 0; ++i)
            if (grey.values[i] > level)
                pixel = QPoint(int(i % size_t(grey.width)), int(i / size_t(grey.width)));
        QVERIFY(pixel.x() >= 0);

        CTestApp app({QStringLiteral("-e")});
        auto* pDoc = static_cast<CZandryDoc*>(app.App().OpenDocumentFile(image));
        QVERIFY(pDoc);
        auto* pView = static_cast<CZandryView*>(pDoc->GetViews().front());
        QVERIFY(QTest::qWaitForWindowExposed(pView->window()));
        WhenPopups({[](QMenu* p) { ClickMenuItem(p, ID_SINGLE_PARTICLE); }});
        RightClick(pView, QPoint(2, 2));
        bool bThresholdShown = false;
        WhenModal<CThresholdDlg>([&](CThresholdDlg* t) {
            bThresholdShown = true;
            WhenModal<CAttributesDlg>([&](CAttributesDlg* p) {
                WhenModal<CLimitsDlg>([&](CLimitsDlg* q) { QTest::mouseClick(q->m_btnOK, Qt::LeftButton); });
                QTest::mouseClick(p->m_btnOK, Qt::LeftButton);
            });
            t->accept();
        });
        ClickPixel(pView, pixel);
        QVERIFY(bThresholdShown);
        SavedGraphEqualsCli(app, image, pixel, {QStringLiteral("--threshold"), QStringLiteral("otsu")});
    }
};

QTEST_MAIN(AnalysisCliMatchTest)
#include "analysis_cli_match_test.moc"
