// The desktop's pixel limit: images over it are refused from their header
// when opened or pasted, with the count and where the limit is set; View >
// Options sets it, and raising it lets the image in.
#include <QLineEdit>
#include <QTest>

#include "core/image/dib.h"
#include "core/image/dib_file.h"
#include "gui/app/options_dlg.h"
#include "gui/image/pixel_limit.h"
#include "samplegen/samplegen.h"
#include "support/image_app.h"
#include "support/modal_driver.h"

namespace {

QByteArray Bytes(const std::vector<uint8_t>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

// 1080 bytes declaring 46340 x 46340 pixels of RLE8 that end at once.
QByteArray RleBomb()
{
    QByteArray f(14 + 40 + 1024 + 2, '\0');
    auto* p = reinterpret_cast<uint8_t*>(f.data());
    DibWriteU16(p, kBitmapFileType);
    DibWriteU32(p + 2, uint32_t(f.size()));
    DibWriteU32(p + 10, 14 + 40 + 1024);
    DibWriteU32(p + 14, 40);
    DibWriteU32(p + 18, 46340);
    DibWriteU32(p + 22, 46340);
    DibWriteU16(p + 26, 1);
    DibWriteU16(p + 28, 8);
    DibWriteU32(p + 30, BI_RLE8);
    DibWriteU32(p + 34, 2);
    p[f.size() - 1] = 1; // end of bitmap
    return f;
}

QString Fixture(const char* name)
{
    return QStringLiteral(ZANDRY_SOURCE_DIR "/tests/fixtures/inputs/") + QLatin1String(name);
}

} // namespace

class ImagePixelLimitTest : public QObject {
    Q_OBJECT

private slots:
    void bombsAreRefusedFromTheirHeader()
    {
        CImageApp a;
        QVERIFY(!a.Open(a.Write("bomb.bmp", RleBomb())));
        QCOMPARE(a.messages,
                 (QStringList{"Couldn't load DIB\n\nbomb.bmp: the image has 46340 x 46340 = 2147395600 pixels, "
                              "more than the pixel limit (View > Options) of 1073741824 allows."}));
        QCOMPARE(a.OpenWindows(), 0);
        a.messages.clear();
        QVERIFY(!a.Open(Fixture("bomb_16384.gif")));
        QCOMPARE(a.messages.size(), 1);
        QVERIFY2(a.messages[0].startsWith("Couldn't load DIB\n\nbomb_16384.gif: the image has 16384 x 16383 = 268419072 pixels"),
                 qPrintable(a.messages[0]));
        QVERIFY(a.messages[0].contains("the pixel limit (View > Options) of 1073741824"));
        QCOMPARE(a.OpenWindows(), 0);
    }

    // 9 x 6 pixels: refused under a limit of 53, opened under 54; a paste
    // the same.
    void raisingTheLimitLetsTheImageIn()
    {
        CImageApp a;
        const QByteArray picture = Bytes(SampleToBmpFile(MakeBlankImage(9, 6)));
        SetDesktopMaxPixels(53);
        QVERIFY(!a.Open(a.Write("small.bmp", picture)));
        QCOMPARE(a.messages.value(0), QStringLiteral("Couldn't load DIB\n\nsmall.bmp: the image has 9 x 6 = 54 pixels, "
                                                     "more than the pixel limit (View > Options) of 53 allows."));
        a.messages.clear();
        CZandryDoc* pPasted = a.Pasted(picture);
        QVERIFY(!pPasted->GetDibBlock());
        QCOMPARE(a.messages.size(), 1);
        QVERIFY2(a.messages[0].contains("9 x 6 = 54 pixels, more than the pixel limit"), qPrintable(a.messages[0]));
        a.messages.clear();
        SetDesktopMaxPixels(54);
        QVERIFY(a.Open(a.Write("small.bmp", picture)));
        QVERIFY(a.Pasted(picture)->GetDibBlock());
        QVERIFY(a.messages.isEmpty());
    }

    // The dialog keeps a whole number from 1 on and refuses anything else
    // where it is typed; Cancel keeps the old limit.
    void optionsDialogSetsTheLimit()
    {
        CImageApp a;
        QCOMPARE(DesktopPixelBudget().maxPixels, kDefaultMaxPixels);
        bool sawError = false;
        WhenModal<COptionsDlg>([&](COptionsDlg* d) {
            auto* pEdit = d->findChild<QLineEdit*>(QStringLiteral("MaxPixels"));
            QCOMPARE(pEdit->text(), QStringLiteral("1073741824"));
            pEdit->setText(QStringLiteral("12x"));
            d->accept();
            sawError = d->isVisible();
            pEdit->setText(QStringLiteral("4294967296"));
            d->accept();
        });
        RunOptionsDialog(nullptr);
        QVERIFY(sawError);
        QCOMPARE(DesktopPixelBudget().maxPixels, uint64_t(1) << 32);
        WhenModal<COptionsDlg>([](COptionsDlg* d) {
            d->findChild<QLineEdit*>(QStringLiteral("MaxPixels"))->setText(QStringLiteral("7"));
            d->reject();
        });
        RunOptionsDialog(nullptr);
        QCOMPARE(DesktopPixelBudget().maxPixels, uint64_t(1) << 32);
    }
};

QTEST_MAIN(ImagePixelLimitTest)
#include "image_pixel_limit_test.moc"
