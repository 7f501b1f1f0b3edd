// Images as users have them in the desktop: every indexed bitmap opens and
// draws like its uncompressed 8-bit twin; any other image opens as itself,
// and the "Threshold" dialog makes a two-valued image of it.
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
#include "gui/image/zandry_view.h"
#include "gui/framework/recent_file_list.h"
#include <QFileInfo>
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

    // A bitmap of any depth opens as itself, any other picture as an image
    // of its own: titled by its file, first in the recent files, unmodified,
    // drawn as Qt reads it, and with no threshold asked. Save writes a
    // bitmap back over a bitmap; any other file is never written, Save asks
    // for a bitmap name beside it.
    void imagesOpenAsThemselves_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bitmap");
        QTest::newRow("24-bit bitmap") << "shapes_rgb24.bmp" << true;
        QTest::newRow("colour PNG") << "shapes_rgb.png" << false;
        QTest::newRow("grey PNG") << "shapes_grey8.png" << false;
        QTest::newRow("16-bit TIFF") << "shapes_grey16.tif" << false;
        QTest::newRow("PGM") << "shapes.pgm" << false;
    }
    void imagesOpenAsThemselves()
    {
        QFETCH(QString, name);
        QFETCH(bool, bitmap);
        CImageApp a;
        CFilePromptLog prompts;
        const QByteArray bytes = ReadAll(Fixture(name));
        const QString path = a.Write(name, bytes);
        CZandryDoc* pDoc = a.Open(path);
        QVERIFY(pDoc);
        QVERIFY(a.messages.isEmpty());
        QCOMPARE(pDoc->GetTitle(), name);
        QCOMPARE(a.app->GetRecentFileList()->Paths().value(0), QFileInfo(path).absoluteFilePath());
        QVERIFY(!pDoc->IsModified());
        QVERIFY(!pDoc->GetImagePalette());
        const QImage expected = QImage(path).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!expected.isNull());
        QCOMPARE(Drawn(pDoc), expected);
        if (bitmap)
            QCOMPARE(BlockBytes(pDoc->GetDibBlock()).left(bytes.size() - 14), bytes.mid(14));

        const QString saved = a.dir.filePath(QFileInfo(name).completeBaseName() + ".bmp");
        if (!bitmap)
            prompts.QueueAnswer(saved);
        pDoc->SetModifiedFlag(true);
        QVERIFY(pDoc->DoFileSave());
        QCOMPARE(int(prompts.Requests().size()), bitmap ? 0 : 1);
        if (!bitmap) {
            QCOMPARE(prompts.Requests().front().initialName, saved);
            QCOMPARE(ReadAll(path), bytes);
            QCOMPARE(pDoc->GetPathName(), QFileInfo(saved).absoluteFilePath());
        }
        CZandryDoc* pAgain = a.Open(a.Write("again.bmp", ReadAll(saved)));
        QVERIFY(pAgain);
        QCOMPARE(Drawn(pAgain), expected);
    }

    // Threshold... in the menu: the grey levels zandry-measure reads, made
    // two-valued at the chosen level as a new, modified document named
    // after the image and the level; Cancel makes nothing.
    void thresholdMakesTheTwoValuedImage()
    {
        CImageApp a;
        const QString path = a.Write("shapes_rgb.png", ReadAll(Fixture("shapes_rgb.png")));
        CZandryDoc* pDoc = a.Open(path);
        QVERIFY(pDoc);
        CZandryView* pView = CImageApp::ViewOf(pDoc);
        WhenModal<CThresholdDlg>([](CThresholdDlg* d) { d->reject(); });
        QVERIFY(!pView->OnThreshold(nullptr));
        QCOMPARE(a.OpenWindows(), 1);

        WhenModal<CThresholdDlg>([](CThresholdDlg* d) {
            d->GetSlider()->setValue(159);
            d->accept();
        });
        CZandryView* pTwoValued = pView->OnThreshold(nullptr);
        QVERIFY(pTwoValued);
        QCOMPARE(a.OpenWindows(), 2);
        CZandryDoc* pNew = pTwoValued->GetDocument();
        QCOMPARE(pNew->GetTitle(), QStringLiteral("shapes_rgb.png (level 159)"));
        QVERIFY(pNew->IsModified());
        QVERIFY(pNew->GetPathName().isEmpty());
        CGreyImage grey;
        std::string why;
        QVERIFY(ImportGreyImage(path.toStdString(), &grey, &why));
        CGlobalHandle expected(DibFromThreshold(grey, 159, false));
        QCOMPARE(BlockBytes(pNew->GetDibBlock()), BlockBytes(expected.get()));
        QCOMPARE(pTwoValued->m_nParticleColor, 255);
        QCOMPARE(pTwoValued->GetTotalSize(), QSize(grey.width, grey.height));
    }

    // The two-valued window measures as its source does: the methods, the
    // area and every limit, log steps included, each set away from its
    // default in turn so that a setting left behind shows.
    void thresholdCarriesTheMeasuringSettings()
    {
        CImageApp a;
        CZandryDoc* pDoc = a.Open(a.Write("shapes_rgb.png", ReadAll(Fixture("shapes_rgb.png"))));
        QVERIFY(pDoc);
        CZandryView* pView = CImageApp::ViewOf(pDoc);
        for (const int32_t logSteps : {1, 0}) {
            pView->m_bHybrid = !logSteps;
            pView->m_bBoxCount = logSteps;
            pView->m_bMass = !logSteps;
            pView->m_bComputeArea = logSteps;
            pView->m_fMinStep = logSteps ? 0.01f : 0.1f;
            pView->m_fMaxStep = logSteps ? 0.25f : 0.4f;
            pView->m_nSteps = logSteps ? 60 : 20;
            pView->m_bLogSteps = logSteps;
            WhenModal<CThresholdDlg>([](CThresholdDlg* d) { d->accept(); });
            const CZandryView* pNew = pView->OnThreshold(nullptr);
            QVERIFY(pNew);
            QCOMPARE(pNew->m_bHybrid, pView->m_bHybrid);
            QCOMPARE(pNew->m_bBoxCount, pView->m_bBoxCount);
            QCOMPARE(pNew->m_bMass, pView->m_bMass);
            QCOMPARE(pNew->m_bComputeArea, pView->m_bComputeArea);
            QCOMPARE(pNew->m_fMinStep, pView->m_fMinStep);
            QCOMPARE(pNew->m_fMaxStep, pView->m_fMaxStep);
            QCOMPARE(pNew->m_nSteps, pView->m_nSteps);
            QCOMPARE(pNew->m_bLogSteps, logSteps);
        }
    }

    // The clicked pixel is marked red in the dialog's preview.
    void thresholdPreviewMarksTheClick()
    {
        CGreyImage grey;
        grey.width = 40;
        grey.height = 30;
        grey.values.assign(size_t(40 * 30), 0);
        CThresholdDlg dlg(grey);
        dlg.MarkPixel(QPoint(10, 20));
        const QImage preview = dlg.GetPreview().convertToFormat(QImage::Format_RGB32);
        const int sx = 10 * preview.width() / 40, sy = 20 * preview.height() / 30;
        QCOMPARE(preview.pixel(sx, sy), qRgb(255, 0, 0));
        QCOMPARE(preview.pixel(sx + 3, sy), qRgb(255, 0, 0));
        QCOMPARE(preview.pixel(sx + 3, sy + 3), qRgb(0, 0, 0));
    }

    // An image that cannot be read says why and opens nothing.
    void unreadableImagesOpenNothing()
    {
        CImageApp a;
        QVERIFY(!a.Open(Fixture("hostile_huge.png")));
        QCOMPARE(a.messages.size(), 1);
        QVERIFY2(a.messages.front().startsWith("Couldn't load DIB\n\nhostile_huge.png: "),
                 qPrintable(a.messages.front()));
        QVERIFY2(a.messages.front().contains("100000 x 100000"), qPrintable(a.messages.front()));
        QCOMPARE(a.OpenWindows(), 0);
    }
};

QTEST_MAIN(ImageInputTest)
#include "image_input_test.moc"
