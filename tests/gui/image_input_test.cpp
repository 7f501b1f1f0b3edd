// Images as users have them in the desktop: every indexed bitmap opens and
// draws like its uncompressed 8-bit twin; any other image opens, after the
// "Threshold" dialog, as a new untitled two-valued image that Save writes
// under a new name.
#include <QCheckBox>
#include <QFile>
#include <QPainter>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include "core/image/dib.h"
#include "core/image/grey_threshold.h"
#include "gui/image/dib_image.h"
#include "gui/image/threshold_dlg.h"
#include "gui/image/zandry_doc.h"
#include "import/image_import.h"
#include "support/file_prompt_log.h"
#include "support/image_app.h"
#include "support/modal_driver.h"

namespace {

QString Fixture(const QString& name)
{
    return QStringLiteral(ZANDRY_SOURCE_DIR "/tests/fixtures/inputs/") + name;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray BlockBytes(HGLOBAL hDib)
{
    CGlobalLock lock(hDib);
    return QByteArray(reinterpret_cast<const char*>(lock.get()), qsizetype(lock.size()));
}

// The document's image as the view draws it, pixel for pixel.
QImage Drawn(const CZandryDoc* pDoc)
{
    QImage out(pDoc->GetImageSize(), QImage::Format_RGB32);
    out.fill(Qt::magenta);
    QPainter painter(&out);
    DibDraw(painter, out.rect(), pDoc->GetDibBlock(), pDoc->GetDecodedImage());
    return out;
}

int WhitePixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == Qt::white;
    return n;
}

} // namespace

class ImageInputTest : public QObject {
    Q_OBJECT

private slots:
    void indexedBitmapsDrawLikeTheirTwin_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"one_bit", "four_bit", "four_bit_rle4", "eight_bit_rle8", "eight_bit_top_down",
                                 "eight_bit_2_colours", "eight_bit_16_colours", "header_108", "header_124",
                                 "core_header"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void indexedBitmapsDrawLikeTheirTwin()
    {
        QFETCH(QString, name);
        CImageApp a;
        CZandryDoc* pDoc = a.Open(Fixture(name + ".bmp"));
        CZandryDoc* pTwin = a.Open(Fixture(name + ".twin.bmp"));
        QVERIFY(pDoc && pTwin);
        QVERIFY(a.messages.isEmpty());
        QCOMPARE(pDoc->GetImageSize(), QSize(37, 29));
        QVERIFY(!pDoc->IsModified());
        QCOMPARE(pDoc->GetPathName(), QFileInfo(Fixture(name + ".bmp")).absoluteFilePath());
        const QImage drawn = Drawn(pDoc);
        QCOMPARE(drawn, Drawn(pTwin));
        QVERIFY(WhitePixels(drawn) > 100); // the ring is there, not a blank
    }

    // Otsu's level is preselected; the slider chooses a level of one's own
    // and the preview follows; the invert box swaps the two colours and the
    // rule the dialog states.
    void thresholdDialogPreviewsLive()
    {
        CGreyImage grey;
        std::string why;
        QVERIFY(ImportGreyImage(Fixture("shapes_grey8.png").toStdString(), &grey, &why));
        CThresholdDlg dlg(grey);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Threshold"));
        QVERIFY(dlg.GetAutomaticButton()->isChecked());
        QCOMPARE(dlg.GetLevel(), 90u);
        QCOMPARE(dlg.GetSlider()->value(), 90);
        QCOMPARE(dlg.GetSlider()->maximum(), 255);
        const int atOtsu = WhitePixels(dlg.GetPreview());
        QVERIFY(atOtsu > 0);

        dlg.GetSlider()->setValue(200);
        QVERIFY(dlg.GetLevelButton()->isChecked());
        QCOMPARE(dlg.GetLevel(), 200u);
        const int at200 = WhitePixels(dlg.GetPreview());
        QVERIFY(at200 > 0 && at200 < atOtsu); // the ring (255) stays, the quadrilateral (160) goes

        QCOMPARE(dlg.GetRuleText(), QStringLiteral("Particle pixels are those brighter than the level."));
        dlg.GetInvertBox()->setChecked(true);
        QVERIFY(dlg.GetDarkParticles());
        QCOMPARE(dlg.GetRuleText(), QStringLiteral("Particle pixels are those at or below the level."));
        const QImage inverted = dlg.GetPreview();
        QCOMPARE(WhitePixels(inverted), inverted.width() * inverted.height() - at200);

        dlg.GetAutomaticButton()->setChecked(true);
        QCOMPARE(dlg.GetLevel(), 90u);
        QCOMPARE(dlg.GetSlider()->value(), 90);
    }

    // OK makes a new untitled, modified image of particle 255 and ground 0;
    // the original file is never written, and Save asks for a new name.
    void otherImagesOpenThresholdedAndUntitled()
    {
        CImageApp a;
        CFilePromptLog prompts;
        const QString source = Fixture("shapes_rgb24.bmp");
        const QByteArray before = ReadAll(source);
        WhenModal<CThresholdDlg>([](CThresholdDlg* d) {
            d->GetSlider()->setValue(159);
            d->accept();
        });
        CZandryDoc* pDoc = a.Open(source);
        QVERIFY(pDoc);
        QVERIFY(a.messages.isEmpty());
        QVERIFY(pDoc->GetPathName().isEmpty());
        QCOMPARE(pDoc->GetTitle(), QStringLiteral("Image1"));
        QVERIFY(pDoc->IsModified());
        CGreyImage grey;
        std::string why;
        QVERIFY(ImportGreyImage(source.toStdString(), &grey, &why));
        CGlobalHandle expected(DibFromThreshold(grey, 159, false));
        QCOMPARE(BlockBytes(pDoc->GetDibBlock()), BlockBytes(expected.get()));
        QVERIFY(a.app->GetRecentFileList()->Paths().isEmpty() ||
                a.app->GetRecentFileList()->Paths().value(0) != QFileInfo(source).absoluteFilePath());

        const QString saved = a.dir.filePath("particles.bmp");
        prompts.QueueAnswer(saved);
        QVERIFY(pDoc->DoFileSave());
        QCOMPARE(int(prompts.Requests().size()), 1);
        QVERIFY(!prompts.Requests().front().bOpen);
        QCOMPARE(prompts.Requests().front().initialName, QStringLiteral("Image1.bmp"));
        QCOMPARE(pDoc->GetPathName(), QFileInfo(saved).absoluteFilePath());
        QVERIFY(!pDoc->IsModified());
        QCOMPARE(ReadAll(source), before);
        // The saved bitmap opens as an indexed image, as it is.
        CZandryDoc* pAgain = a.Open(a.Write("again.bmp", ReadAll(saved)));
        QVERIFY(pAgain);
        QCOMPARE(BlockBytes(pAgain->GetDibBlock()).left(40 + 1024 + 40 * 29),
                 BlockBytes(pDoc->GetDibBlock()).left(40 + 1024 + 40 * 29));
    }

    // Cancel opens nothing and says nothing; an image that cannot be read says why.
    void cancelledOrUnreadableImagesOpenNothing()
    {
        CImageApp a;
        WhenModal<CThresholdDlg>([](CThresholdDlg* d) { d->reject(); });
        QVERIFY(!a.Open(Fixture("shapes_grey16.tif")));
        QVERIFY(a.messages.isEmpty());
        QCOMPARE(a.OpenWindows(), 0);
        QVERIFY(!a.Open(Fixture("hostile_huge.png")));
        QCOMPARE(a.messages.size(), 1);
        QVERIFY2(a.messages.front().contains("100000 x 100000"), qPrintable(a.messages.front()));
        QCOMPARE(a.OpenWindows(), 0);
    }
};

QTEST_MAIN(ImageInputTest)
#include "image_input_test.moc"
