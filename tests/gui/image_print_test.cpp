// Where a printed image goes: the full printable width and the height that
// keeps the image's proportions on the printer's own pixel aspect, or, where
// that height does not fit the page, the full height and the width that does.
#include <QTest>

#include <climits>

#include "gui/image/image_print.h"

class ImagePrintTest : public QObject {
    Q_OBJECT

private slots:
    void rect_data()
    {
        QTest::addColumn<int>("cxPage");
        QTest::addColumn<int>("cxInch");
        QTest::addColumn<int>("cyInch");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("cyPage");
        QTest::addColumn<QRect>("want");
        // bottom = trunc(cyInch * cxPage * H / (cxInch * W)) where it fits,
        // else right = trunc(cxInch * cyPage * W / (cyInch * H))
        QTest::newRow("square pixels") << 4800 << 600 << 600 << 300 << 200 << 6000 << QRect(0, 0, 4800, 3200);
        QTest::newRow("half as many rows per inch") << 4800 << 600 << 300 << 300 << 200 << 3000 << QRect(0, 0, 4800, 1600);
        QTest::newRow("truncated, not rounded") << 1000 << 300 << 300 << 7 << 3 << 1500 << QRect(0, 0, 1000, 428);
        QTest::newRow("just fits the height") << 4800 << 600 << 600 << 300 << 200 << 3200 << QRect(0, 0, 4800, 3200);
        QTest::newRow("products beyond 32 bits") << 60000 << 1200 << 2400 << 5 << 60000 << INT_MAX << QRect(0, 0, 60000, 1440000000);
        // Letter landscape at 600 dpi with quarter-inch margins: a square
        // image fills the height, not the width.
        QTest::newRow("landscape page") << 6300 << 600 << 600 << 400 << 400 << 4800 << QRect(0, 0, 4800, 4800);
        QTest::newRow("landscape, rows per inch halved") << 6300 << 600 << 300 << 400 << 400 << 2400 << QRect(0, 0, 4800, 2400);
        QTest::newRow("tall image on a portrait page") << 4800 << 600 << 600 << 100 << 300 << 6300 << QRect(0, 0, 2100, 6300);
        QTest::newRow("too tall for a device") << 60000 << 1200 << 2400 << 1 << 60000 << 100000 << QRect(0, 0, 0, 100000);
        QTest::newRow("very wide image, no height") << 100 << 600 << 600 << 1000 << 1 << 100 << QRect(0, 0, 100, 0);
        QTest::newRow("0 x 0 image") << 4800 << 600 << 600 << 0 << 0 << 6000 << QRect();
        QTest::newRow("no resolution") << 4800 << 0 << 600 << 300 << 200 << 6000 << QRect();
        QTest::newRow("no page height") << 4800 << 600 << 600 << 300 << 200 << 0 << QRect();
    }
    void rect()
    {
        QFETCH(int, cxPage);
        QFETCH(int, cxInch);
        QFETCH(int, cyInch);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, cyPage);
        QFETCH(QRect, want);
        QCOMPARE(ImagePrintRect(ImagePageMetrics{cxPage, cxInch, cyInch, cyPage}, width, height), want);
    }
};

QTEST_MAIN(ImagePrintTest)
#include "image_print_test.moc"
