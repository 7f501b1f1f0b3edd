// Where windows open: the main window at four fifths of the screen and then
// where it was left; a graph window large enough to read; an image window at
// the image's size, within the main window's client area.
#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "gui/app/main_frame.h"
#include "gui/app/zandry_app.h"
#include "gui/graph/graph_view.h"
#include "samplegen/samplegen.h"
#include "support/graph_records.h"
#include "support/test_app.h"

namespace {

QByteArray BmpFile(int width, int height)
{
    const std::vector<uint8_t> bytes = SampleToBmpFile(MakeBlankImage(width, height));
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

QMdiSubWindow* ActiveChild(CTestApp& app)
{
    return app.Frame()->GetMdiArea()->activeSubWindow();
}

} // namespace

class AppWindowSizesTest : public QObject {
    Q_OBJECT
private slots:
    void firstPlacementIsFourFifthsCentred_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("1600 x 1000") << QRect(0, 0, 1600, 1000) << QRect(160, 100, 1280, 800);
        QTest::newRow("beside another screen") << QRect(1920, 24, 1280, 1000) << QRect(2048, 124, 1024, 800);
        QTest::newRow("800 x 600") << QRect(0, 0, 800, 600) << QRect(80, 60, 640, 480);
    }
    void firstPlacementIsFourFifthsCentred()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, placed);
        QCOMPARE(CMainFrame::FirstPlacement(available), placed);
    }

    // The first start takes the first place; the next start is where the
    // user left the window.
    void mainWindowIsRememberedAcrossStarts()
    {
        QTemporaryDir dir;
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath("config"));
        const QRect moved(37, 41, 612, 433);
        {
            CZandryApp app;
            QVERIFY(app.InitInstance({}));
            CMainFrame* pFrame = app.GetMainFrame();
            const QScreen* pScreen = QGuiApplication::primaryScreen();
            QVERIFY(pScreen);
            QCOMPARE(pFrame->geometry().size(), CMainFrame::FirstPlacement(pScreen->availableGeometry()).size());
            pFrame->setGeometry(moved);
            QVERIFY(pFrame->close());
        }
        CZandryApp app;
        QVERIFY(app.InitInstance({}));
        QCOMPARE(app.GetMainFrame()->geometry(), moved);
    }

    // In a roomy main window a graph window's page is at least 640 x 480; in
    // a small one the window takes the client area.
    void graphWindowIsLargeEnoughToRead()
    {
        CTestApp app;
        app.Frame()->resize(1400, 1000);
        CTestApp::Settle();
        CGraphView* pView = GraphViewOf(NewGraphDocWith(GraphRecord(40, 20)));
        QVERIFY(pView);
        CTestApp::Settle();
        QVERIFY2(pView->width() >= 640 && pView->height() >= 480,
                 qPrintable(QStringLiteral("%1 x %2").arg(pView->width()).arg(pView->height())));

        app.Frame()->resize(500, 400);
        CTestApp::Settle();
        const QSize client = app.Frame()->GetMdiArea()->viewport()->size();
        QVERIFY(GraphViewOf(NewGraphDocWith(GraphRecord(40, 20))));
        CTestApp::Settle();
        const QRect child = ActiveChild(app)->geometry();
        QCOMPARE(child.topLeft(), QPoint(0, 0));
        QCOMPARE(child.size(), client);
    }

    // A small image's window shows it whole; a large one's fills the area.
    void imageWindowIsTheImageWithinTheArea()
    {
        CTestApp app;
        app.Frame()->resize(1000, 800);
        CTestApp::Settle();
        const QString small = app.Path("small.bmp");
        const QString large = app.Path("large.bmp");
        {
            QFile f(small);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(BmpFile(120, 90));
        }
        {
            QFile f(large);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(BmpFile(3000, 2000));
        }
        QVERIFY(app.App().OpenDocumentFile(small));
        CTestApp::Settle();
        QMdiSubWindow* pSmall = ActiveChild(app);
        auto* pView = pSmall ? qobject_cast<QAbstractScrollArea*>(pSmall->widget()) : nullptr;
        QVERIFY(pView);
        // Whole, without scrolling, and no taller than the image and frames
        // (a window is never narrower than its title bar's buttons).
        QVERIFY(pView->viewport()->width() >= 120 && pView->viewport()->height() >= 90);
        QVERIFY2(pView->height() <= 90 + 4, qPrintable(QString::number(pView->height())));

        QVERIFY(app.App().OpenDocumentFile(large));
        CTestApp::Settle();
        const QSize client = app.Frame()->GetMdiArea()->viewport()->size();
        const QRect child = ActiveChild(app)->geometry();
        QVERIFY(child.right() < client.width() && child.bottom() < client.height());
        QVERIFY2(child.width() >= client.width() - 16 || child.height() >= client.height() - 16,
                 qPrintable(QStringLiteral("%1 x %2 in %3 x %4")
                                .arg(child.width()).arg(child.height()).arg(client.width()).arg(client.height())));
    }
};

QTEST_MAIN(AppWindowSizesTest)
#include "app_window_sizes_test.moc"
