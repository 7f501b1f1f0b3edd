// The image scale in the desktop: the attributes dialog's scale row, filled
// from the file, kept per window, refused when it cannot be a scale, and
// handed to the graph document of a click without changing its record.
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "core/graph/graph_stream.h"
#include "core/image/dib.h"
#include "core/platform/file.h"
#include "gui/analysis/attributes_dlg.h"
#include "gui/analysis/limits_dlg.h"
#include "gui/app/zandry_app.h"
#include "gui/framework/doc_template.h"
#include "gui/framework/mdi_child_wnd.h"
#include "gui/graph/graph_doc.h"
#include "gui/image/threshold_dlg.h"
#include "gui/image/zandry_doc.h"
#include "gui/image/zandry_view.h"
#include "samplegen/samplegen.h"
#include "support/analysis_driver.h"
#include "support/modal_driver.h"
#include "support/test_app.h"

namespace {

// Drives the running desktop to follow an image scale from the file into the document, through the
// attributes dialog of each view, and on to threshold images and graph documents. A fresh CTestApp
// is started before each test function or data row, and its raw view and document pointers are
// good only until cleanup. Dialogs run modally inside the call that opens them, so a test
// registers its WhenModal handler first and reads the results once that call has returned. Lengths
// are stated in pixels per metre in the files and come back as pixels per unit.
const QPoint kParticle(40, 40); // inside the disc

struct ScaleRow {
    QString pxPerUnit, unit, note;
};

// What the dialog showed, after `type` changed it and OK or Cancel closed it.
ScaleRow RunAttributes(CZandryView* pView, std::function<void(CAttributesDlg*)> type, bool bOk = true)
{
    // Filled by reference from inside the modal loop. If no dialog opens, the three strings stay
    // empty.
    ScaleRow shown;
    WhenModal<CAttributesDlg>([&](CAttributesDlg* p) {
        // Read before `type` runs, so the caller gets what the dialog opened with and not what was
        // typed into it.
        shown = {p->m_editPxPerUnit->text(), p->m_editUnit->text(), p->m_lblScaleNote->text()};
        // Callers pass {} to confirm or cancel the dialog unchanged; calling an empty
        // std::function would throw.
        if (type)
            type(p);
        if (bOk)
            p->accept();
        else
            p->reject();
    });
    pView->OnImageAttributes();
    return shown;
}

// Flattens a graph record to the bytes GraphStreamWrite produces, so that two records can be
// compared as a whole with one ==.
std::vector<uint8_t> GraphStream(const GRAPHDATA& data)
{
    CMemFile file;
    GraphStreamWrite(data, file);
    return file.Data();
}

} // namespace

class AnalysisScaleTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CTestApp> m_app;

    // A disc bitmap stating dpm pixels per metre both ways, opened.
    CZandryView* Open(const QString& name, int32_t dpm)
    {
        std::vector<uint8_t> file = SampleToBmpFile(MakeDisc(80, 25));
        // The file header takes 14 bytes, and the horizontal and vertical pixels per metre sit at
        // offsets 24 and 28 of the info header that follows it.
        DibWriteU32(&file[14 + 24], uint32_t(dpm));
        DibWriteU32(&file[14 + 28], uint32_t(dpm));
        const QString path = m_app->Path(name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) ||
            out.write(reinterpret_cast<const char*>(file.data()), qint64(file.size())) != qint64(file.size()))
            return nullptr;
        // Closing flushes QFile's buffer; without it the application could read a bitmap that is
        // cut short.
        out.close();
        auto* pDoc = static_cast<CZandryDoc*>(m_app->App().OpenDocumentFile(path));
        if (!pDoc)
            return nullptr;
        auto* pView = static_cast<CZandryView*>(pDoc->GetViews().back());
        // Clicks and dialogs need a window that is really on screen. A failure here, as at the
        // steps before, comes back as null, and the tests check for it with QVERIFY.
        return QTest::qWaitForWindowExposed(pView->window()) ? pView : nullptr;
    }

private slots:
    void init()
    {
        // A new application for each run keeps windows, message boxes and view settings of one
        // test out of the next.
        m_app = std::make_unique<CTestApp>(QStringList{QStringLiteral("-e")});
        QVERIFY(m_app->Started());
    }

    void cleanup() { m_app.reset(); }

    void theRowShowsTheFilesScaleAndEachWindowKeepsItsOwn()
    {
        // 2500000 pixels per metre over 1000000 um per metre gives 2.5 pixels per um. The second
        // file's 3780 per metre times 0.0254 m per inch is about 96 dpi, which is treated as no
        // scale.
        CZandryView* pStated = Open(QStringLiteral("stated.bmp"), 2500000);
        CZandryView* pDefault = Open(QStringLiteral("default.bmp"), 3780);
        QVERIFY(pStated && pDefault);

        // The number is typed with a decimal comma, which has to be read as 0.75.
        ScaleRow shown = RunAttributes(pStated, [](CAttributesDlg* p) {
            p->m_editPxPerUnit->setText(QStringLiteral("0,75"));
            p->m_editUnit->setText(QStringLiteral("µm"));
        });
        QCOMPARE(shown.pxPerUnit, QStringLiteral("2.5"));
        QCOMPARE(shown.unit, QStringLiteral("um"));
        QVERIFY2(shown.note.contains(QStringLiteral("file states")), qPrintable(shown.note));
        QCOMPARE(pStated->GetImageScale().pxPerUnit, 0.75);
        QCOMPARE(pStated->GetImageScale().unit, std::string("µm"));

        // The other image's file states 96 dpi: no scale, and why; Cancel
        // keeps it so.
        shown = RunAttributes(
            pDefault, [](CAttributesDlg* p) { p->m_editPxPerUnit->setText(QStringLiteral("9")); }, false);
        QCOMPARE(shown.pxPerUnit, QString());
        QCOMPARE(shown.unit, QString());
        QVERIFY2(shown.note.contains(QStringLiteral("96 dpi")), qPrintable(shown.note));
        // The 9 typed before Cancel must not have reached the view.
        QVERIFY(!pDefault->GetImageScale().Known());

        // A second window on the first image starts from the file, as the
        // first window's other settings are its own too.
        auto* pDoc = pStated->GetDocument();
        CDocTemplate* pTemplate = pDoc->GetDocTemplate();
        // The template builds another frame and view on the same document, and InitialUpdateFrame
        // completes it. The new view is then the last in the document's list.
        CMDIChildWnd* pFrame = pTemplate->CreateNewFrame(pDoc);
        pTemplate->InitialUpdateFrame(pFrame, pDoc, true);
        auto* pSecond = static_cast<CZandryView*>(pDoc->GetViews().back());
        QVERIFY(pSecond != pStated);
        // 2.5 and not 0.75: a new view takes its scale from the document, not from the view next
        // to it.
        QCOMPARE(pSecond->GetImageScale().pxPerUnit, 2.5);
        shown = RunAttributes(pStated, {});
        QCOMPARE(shown.pxPerUnit, QStringLiteral("0.75"));
        QCOMPARE(shown.unit, QStringLiteral("µm"));

        // Both fields emptied: no scale for this window, whatever the file says.
        RunAttributes(pStated, [](CAttributesDlg* p) {
            // Two empty fields together are a valid answer meaning no scale, whereas one empty
            // field beside a filled one is refused.
            p->m_editPxPerUnit->clear();
            p->m_editUnit->clear();
        });
        QVERIFY(!pStated->GetImageScale().Known());
        QCOMPARE(pSecond->GetImageScale().pxPerUnit, 2.5);
    }

    // Reopened and confirmed as it is shown, a typed scale is the same
    // number: the row shows every digit that tells it apart.
    void aTypedScaleShownAgainIsTheSameNumber()
    {
        CZandryView* pView = Open(QStringLiteral("stated.bmp"), 2500000);
        QVERIFY(pView);
        // Seventeen significant digits are enough to tell any double from its neighbours. A row
        // showing fewer would make a plain OK store a slightly different number.
        const double typed = 0.12345678901234568;
        RunAttributes(pView, [](CAttributesDlg* p) {
            p->m_editPxPerUnit->setText(QStringLiteral("0.12345678901234568"));
            p->m_editUnit->setText(QStringLiteral("mm"));
        });
        // Compared with == on purpose: QCOMPARE on doubles is a fuzzy comparison and would let a
        // change in the last digits pass.
        QVERIFY(pView->GetImageScale().pxPerUnit == typed);
        // OK is pressed on the untouched dialog, so the shown text is parsed back into the view;
        // that round trip is what the next line checks.
        const ScaleRow shown = RunAttributes(pView, {});
        QVERIFY2(pView->GetImageScale().pxPerUnit == typed, qPrintable(shown.pxPerUnit));
        QCOMPARE(shown.pxPerUnit, QStringLiteral("0.12345678901234568"));
    }

    void aScaleThatCannotBeOneKeepsTheDialogOpen_data()
    {
        QTest::addColumn<QString>("pxPerUnit");
        QTest::addColumn<QString>("unit");
        QTest::newRow("zero") << "0" << "um";
        QTest::newRow("negative") << "-3" << "um";
        QTest::newRow("letters") << "abc" << "um";
        // This is a well-formed number that is refused for its size alone; in the rows before it
        // the text or the sign is at fault.
        QTest::newRow("beyond the scales taken") << "2e9" << "um";
        QTest::newRow("no unit") << "2" << "";
        QTest::newRow("no number") << "" << "um";
        QTest::newRow("a space in the unit") << "2" << "u m";
        QTest::newRow("a comma in the unit") << "2" << "u,m";
    }
    void aScaleThatCannotBeOneKeepsTheDialogOpen()
    {
        QFETCH(QString, pxPerUnit);
        QFETCH(QString, unit);
        CZandryView* pView = Open(QStringLiteral("stated.bmp"), 2500000);
        QVERIFY(pView);
        pView->m_nParticleColor = 0; // OK writes nothing while the scale is refused
        bool bOpenAfterOk = false;
        WhenModal<CAttributesDlg>([&](CAttributesDlg* p) {
            p->m_editPxPerUnit->setText(pxPerUnit);
            p->m_editUnit->setText(unit);
            // OnOK is called directly so that the handler keeps control after the refusal and can
            // see whether the dialog is still visible.
            p->OnOK();
            bOpenAfterOk = p->isVisible();
            // The second attempt is valid, which lets the dialog close; otherwise
            // OnImageAttributes would not return to the test.
            p->m_editPxPerUnit->setText(QStringLiteral("3"));
            p->m_editUnit->setText(QStringLiteral("mm"));
            p->OnOK();
        });
        pView->OnImageAttributes();
        QVERIFY(bOpenAfterOk);
        // One box in total: the first OK was answered with a message and the second was accepted
        // silently.
        QCOMPARE(m_app->Boxes().Requests().size(), size_t(1));
        QVERIFY(m_app->Boxes().Texts().front().startsWith(QStringLiteral("The scale")));
        QCOMPARE(pView->GetImageScale().pxPerUnit, 3.0);
        QCOMPARE(pView->GetImageScale().unit, std::string("mm"));
    }

    // A picture's resolution is its scale, and the two-valued image made
    // from it keeps it, with the window's own choice; a picture that states
    // none has none whatever Qt's default for the screen is.
    void aPictureStatesItsResolutionAndItsThresholdKeepsIt()
    {
        QImage picture(60, 40, QImage::Format_RGB32);
        picture.fill(qRgb(0, 0, 0));
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 40; ++x)
                picture.setPixel(x, y, qRgb(250, 250, 250));
        const QString plainPath = m_app->Path(QStringLiteral("plain.png"));
        // Saved before the resolution is set below, so the two files hold the same pixels and
        // differ in what they state.
        QVERIFY(picture.save(plainPath));
        // 1250000 dots per metre is 1.25 per um, the value expected from the document further
        // down.
        picture.setDotsPerMeterX(1250000);
        picture.setDotsPerMeterY(1250000);
        const QString statedPath = m_app->Path(QStringLiteral("stated.png"));
        QVERIFY(picture.save(statedPath));

        auto* pPlain = static_cast<CZandryDoc*>(m_app->App().OpenDocumentFile(plainPath));
        QVERIFY(pPlain);
        QVERIFY(!pPlain->GetFileScale().Known());
        auto* pDoc = static_cast<CZandryDoc*>(m_app->App().OpenDocumentFile(statedPath));
        QVERIFY(pDoc);
        QCOMPARE(pDoc->GetFileScale().pxPerUnit, 1.25);
        QCOMPARE(pDoc->GetFileScale().unit, std::string("um"));

        auto* pView = static_cast<CZandryView*>(pDoc->GetViews().front());
        QVERIFY(QTest::qWaitForWindowExposed(pView->window()));
        WhenModal<CThresholdDlg>([](CThresholdDlg* d) { d->accept(); });
        // Thresholding returns the view of a new document, so both the file scale of that document
        // and the scale of its view are checked.
        CZandryView* pTwoValued = pView->OnThreshold(nullptr);
        QVERIFY(pTwoValued && pTwoValued != pView);
        QCOMPARE(pTwoValued->GetDocument()->GetFileScale().pxPerUnit, 1.25);
        QCOMPARE(pTwoValued->GetImageScale().pxPerUnit, 1.25);

        RunAttributes(pView, [](CAttributesDlg* p) {
            p->m_editPxPerUnit->setText(QStringLiteral("7"));
            p->m_editUnit->setText(QStringLiteral("mm"));
        });
        WhenModal<CThresholdDlg>([](CThresholdDlg* d) { d->accept(); });
        pTwoValued = pView->OnThreshold(nullptr);
        QVERIFY(pTwoValued);
        // The 7 per mm typed into the source window wins over the 1.25 per um its file states.
        QCOMPARE(pTwoValued->GetImageScale().pxPerUnit, 7.0);
        QCOMPARE(pTwoValued->GetImageScale().unit, std::string("mm"));
    }

    // The graph document of a click gets the window's scale; its record is
    // the one a window without a scale gives.
    void theClickHandsTheScaleToTheGraph()
    {
        CZandryView* pStated = Open(QStringLiteral("stated.bmp"), 2500000);
        QVERIFY(pStated);
        // Measures with both dialogs switched off by their default flags, so one click runs
        // straight through to the graph. Returns null unless the click added exactly one graph
        // document, which is then the last in the list.
        auto measure = [&](CZandryView* pView) -> CGraphDoc* {
            pView->m_bAttributesDefault = 1;
            pView->m_bLimitsDefault = 1;
            pView->m_nParticleColor = 255;
            const std::vector<CGraphDoc*> before = GraphDocuments();
            Arm(pView);
            ClickPixel(pView, kParticle);
            const std::vector<CGraphDoc*> after = GraphDocuments();
            return after.size() == before.size() + 1 ? after.back() : nullptr;
        };
        CGraphDoc* pFromFile = measure(pStated);
        QVERIFY(pFromFile);
        QCOMPARE(pFromFile->GetImageScale().pxPerUnit, 2.5);
        QCOMPARE(pFromFile->GetImageScale().unit, std::string("um"));

        RunAttributes(pStated, [](CAttributesDlg* p) {
            p->m_editPxPerUnit->setText(QStringLiteral("12.5"));
            p->m_editUnit->setText(QStringLiteral("mm"));
        });
        CGraphDoc* pGiven = measure(pStated);
        QVERIFY(pGiven);
        QCOMPARE(pGiven->GetImageScale().pxPerUnit, 12.5);
        QCOMPARE(pGiven->GetImageScale().unit, std::string("mm"));

        // Zero pixels per metre is how a bitmap states no resolution.
        CZandryView* pNone = Open(QStringLiteral("none.bmp"), 0);
        QVERIFY(pNone);
        CGraphDoc* pWithout = measure(pNone);
        QVERIFY(pWithout);
        QVERIFY(!pWithout->GetImageScale().Known());
        // The same disc was measured with no scale, with 12.5 per mm and with 2.5 per um. Equal
        // bytes show that the scale travels beside the record and is not written into it.
        QVERIFY(GraphStream(pWithout->m_graphData) == GraphStream(pGiven->m_graphData));
        QVERIFY(GraphStream(pWithout->m_graphData) == GraphStream(pFromFile->m_graphData));
    }
};

QTEST_MAIN(AnalysisScaleTest)
#include "analysis_scale_test.moc"
