// Where a printed image goes: the full printable width, and the height that
// keeps the image's proportions on the printer's own pixel aspect.
#include <QtTest>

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
        QTest::addColumn<QRect>("want");
        // bottom = trunc(cyInch * cxPage * H / (cxInch * W))
        QTest::newRow("square pixels") << 4800 << 600 << 600 << 300 << 200 << QRect(0, 0, 4800, 3200);
        QTest::newRow("half as many rows per inch") << 4800 << 600 << 300 << 300 << 200 << QRect(0, 0, 4800, 1600);
        QTest::newRow("truncated, not rounded") << 1000 << 300 << 300 << 7 << 3 << QRect(0, 0, 1000, 428);
        QTest::newRow("products beyond 32 bits") << 60000 << 1200 << 2400 << 5 << 60000 << QRect(0, 0, 60000, 1440000000);
        QTest::newRow("too tall for a device") << 60000 << 1200 << 2400 << 1 << 60000 << QRect(0, 0, 60000, INT_MAX);
        QTest::newRow("very wide image, no height") << 100 << 600 << 600 << 1000 << 1 << QRect(0, 0, 100, 0);
        QTest::newRow("0 x 0 image") << 4800 << 600 << 600 << 0 << 0 << QRect();
        QTest::newRow("no resolution") << 4800 << 0 << 600 << 300 << 200 << QRect();
    }
    void rect()
    {
        QFETCH(int, cxPage);
        QFETCH(int, cxInch);
        QFETCH(int, cyInch);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QRect, want);
        QCOMPARE(ImagePrintRect(ImagePageMetrics{cxPage, cxInch, cyInch}, width, height), want);
    }
};

QTEST_MAIN(ImagePrintTest)
#include "image_print_test.moc"
