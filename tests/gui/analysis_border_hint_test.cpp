// The status bar's hint after a measurement of a particle cut by the image
// border, or of the background frame.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "gui/analysis/border_hint.h"
#include "gui/app/main_frame.h"
#include "gui/app/zandry_app.h"
#include "gui/framework/status_text.h"
#include "gui/graph/graph_doc.h"
#include "gui/image/zandry_view.h"
#include "samplegen/samplegen.h"
#include "support/test_app.h"

namespace {

// 60 x 40: a square cut by the left border (rows 10-19 from the top), a
// square inside (columns 30-39), background 0 round them.
QByteArray TwoSquares()
{
    // The squares are drawn in 255, the particle value the clicks on them are measured with. The
    // first starts at column 0 and stays off the top, right and bottom borders, so the left border
    // is the one its hint may name.
    CSampleImage image = MakeBlankImage(60, 40);
    for (int y = 10; y < 20; ++y)
        for (int x = 0; x < 10; ++x)
            image.at(x, y) = 255;
    // Same rows as the first square, with columns 10-29 left at 0 between them, so the two are
    // separate particles and a click at height 15 hits either one.
    for (int y = 10; y < 20; ++y)
        for (int x = 30; x < 40; ++x)
            image.at(x, y) = 255;
    const std::vector<uint8_t> bytes = SampleToBmpFile(image);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// Compared letter for letter, both against BorderHint itself and against the status bar after a
// real measurement.
const QString kCutLeft = QStringLiteral(
    "The particle touches the image's left border: it is cut there, and its outline and dimension include the cut.");
const QString kFrame = QStringLiteral("The measured region touches all four borders: it is probably the background. "
                                      "Check the particle value (Image attributes).");

} // namespace

class AnalysisBorderHintTest : public QObject {
    Q_OBJECT
private slots:
    void hints_data()
    {
        // The two-point QRect constructor keeps both corners inclusive, so right() and bottom()
        // hand back exactly the maxX and maxY given here.
        QTest::addColumn<QRect>("box"); // minX, minY (stored rows), maxX, maxY as left, top, right, bottom
        QTest::addColumn<QString>("hint");
        QTest::newRow("inside") << QRect(QPoint(5, 5), QPoint(50, 30)) << QString();
        QTest::newRow("left") << QRect(QPoint(0, 5), QPoint(50, 30)) << kCutLeft;
        // In 60 x 40 the last column is 59 and the last stored row 39. Stored rows count from the
        // bottom, so maxY 39 is the top border and, in the next row, minY 0 the bottom one.
        QTest::newRow("top and right") << QRect(QPoint(5, 5), QPoint(59, 39))
                                       << "The particle touches the image's right and top border: it is cut there, "
                                          "and its outline and dimension include the cut.";
        QTest::newRow("bottom row") << QRect(QPoint(5, 0), QPoint(50, 30))
                                    << "The particle touches the image's bottom border: it is cut there, and its "
                                       "outline and dimension include the cut.";
        QTest::newRow("all four") << QRect(QPoint(0, 0), QPoint(59, 39)) << kFrame;
    }
    void hints()
    {
        QFETCH(QRect, box);
        QFETCH(QString, hint);
        QCOMPARE(BorderHint(box.left(), box.top(), box.right(), box.bottom(), QSize(60, 40)), hint);
    }

    // After the graph opens: a click on the cut square, on the background
    // (measured as the particle value 0), and on the square inside.
    void saidAfterTheGraphOpens_data()
    {
        QTest::addColumn<QPoint>("click");
        QTest::addColumn<int>("particle");
        QTest::addColumn<QString>("hint");
        QTest::newRow("cut by the left border") << QPoint(3, 15) << 255 << kCutLeft;
        // (20, 30) lies between the squares and below them. The region of value 0 runs round both
        // and reaches all four borders, hence the frame text instead of a list of borders.
        QTest::newRow("the background frame") << QPoint(20, 30) << 0 << kFrame;
        QTest::newRow("inside") << QPoint(35, 15) << 255 << QString();
    }
    void saidAfterTheGraphOpens()
    {
        QFETCH(QPoint, click);
        QFETCH(int, particle);
        QFETCH(QString, hint);
        CTestApp app;
        QFile file(app.Path("squares.bmp"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(TwoSquares());
        // Closing flushes the buffered bytes to disk before the application opens the file by
        // name.
        file.close();
        QVERIFY(app.App().OpenDocumentFile(file.fileName()));
        CTestApp::Settle();
        auto* pView = qobject_cast<CZandryView*>(app.Frame()->GetMdiArea()->activeSubWindow()->widget());
        QVERIFY(pView);
        // No handler for a modal dialog is installed here, so with both default flags set the
        // click has to reach the graph without a dialog to answer.
        pView->m_bAttributesDefault = 1;
        pView->m_bLimitsDefault = 1;
        pView->m_nParticleColor = particle;
        pView->m_nBackgroundColor = 255 - particle;
        // Arms the view, so it has to come before the click; the values set above are the ones
        // measured with.
        pView->OnSingleParticle();
        pView->OnLButtonDown(click);
        CTestApp::Settle();
        // Shows that the measurement ran. Without it the row that expects an empty hint would also
        // pass if the click did nothing.
        QVERIFY(dynamic_cast<CGraphDoc*>(app.Frame()->GetActiveDocument()));
        QCOMPARE(StatusText(), hint);
    }
};

QTEST_MAIN(AnalysisBorderHintTest)
#include "analysis_border_hint_test.moc"
