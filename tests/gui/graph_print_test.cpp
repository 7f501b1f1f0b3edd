// Printing and preview of a graph page: one sheet, the page shown, vector
// text and lines, a portrait sheet's upper half.
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include "core/numerics/line_fit.h"
#include "core/render/line_texts.h"
#include "gui/framework/command_ids.h"
#include "gui/graph/graph_doc.h"
#include "gui/graph/graph_sheet.h"
#include "gui/graph/graph_view.h"
#include "support/graph_fixture.h"
#include "support/graph_records.h"
#include "support/modal_driver.h"
#include "support/test_app.h"

namespace {

struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;
};

struct PdfText {
    double width = 0, height = 0;
    int pages = 0;
    std::vector<Word> words;
};

// The words of a PDF with their boxes in points, as pdftotext -bbox gives them.
PdfText ReadPdfText(const QString& pdf)
{
    PdfText out;
    QProcess p;
    p.start(QStandardPaths::findExecutable("pdftotext"), {"-bbox", pdf, "-"});
    if (!p.waitForFinished(30000))
        return out;
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression page(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = page.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.width = m.captured(1).toDouble();
        out.height = m.captured(2).toDouble();
        ++out.pages;
    }
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString text = m.captured(5);
        text.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
        out.words.push_back(Word{text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                                 m.captured(4).toDouble()});
    }
    return out;
}

// The words of one text row, in order, found as a run in the PDF's words.
bool HasRow(const PdfText& pdf, const QString& row)
{
    const QStringList want = row.split(' ', Qt::SkipEmptyParts);
    for (size_t i = 0; i + size_t(want.size()) <= pdf.words.size(); ++i) {
        bool all = true;
        for (int k = 0; k < want.size() && all; ++k)
            all = pdf.words[i + size_t(k)].text == want[k];
        if (all)
            return true;
    }
    return false;
}

const Word* FindWord(const PdfText& pdf, const QString& text)
{
    for (const Word& w : pdf.words)
        if (w.text == text)
            return &w;
    return nullptr;
}

// Images in a PDF, as pdfimages -list counts them.
int PdfImageCount(const QString& pdf)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable("pdfimages"), {"-list", pdf});
    if (!p.waitForFinished(30000))
        return -1;
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return int(lines.size()) - 2; // two header lines
}

// A graph window on a measurement with two lines on every method page.
CGraphView* OpenMeasuredGraph(int nPage)
{
    GRAPHDATA data = MeasuredKoch(4, 400, 0.0f, 0.5f, 50);
    SetLines(&data, 2, 20, 25, 45);
    CGraphView* pView = GraphViewOf(NewGraphDocWith(std::move(data)));
    CTestApp::Settle();
    if (pView)
        pView->m_nPage = nPage;
    return pView;
}

} // namespace

class GraphPrintTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void methodPagePrintsAsVectorTextOnTheUpperHalf();
    void previewShowsThePage();
    void paperLinesAreAQuarterMillimetreWide();
};

void GraphPrintTest::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext (poppler-utils) is needed");
}

void GraphPrintTest::methodPagePrintsAsVectorTextOnTheUpperHalf()
{
    CTestApp app;
    CGraphView* pView = OpenMeasuredGraph(1);
    QVERIFY(pView);
    QPrinter* pPrinter = app.App().GetPrinter();
    pPrinter->setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = app.Path("page.pdf");
    pPrinter->setOutputFileName(pdf);
    pPrinter->setResolution(600);
    pPrinter->setPageSize(QPageSize(QPageSize::A4));
    pPrinter->setPageOrientation(QPageLayout::Portrait);
    WhenModal<QPrintDialog>([](QPrintDialog* pDialog) { pDialog->accept(); });
    app.Frame()->GetAction(ID_FILE_PRINT)->trigger();
    QVERIFY(QFile::exists(pdf));

    const PdfText text = ReadPdfText(pdf);
    QCOMPARE(text.pages, 1);
    QVERIFY(text.height > text.width);
    QVERIFY(HasRow(text, "Perimeter vs Step"));
    const GRAPHDATA& data = pView->GetDocument()->m_graphData;
    for (int nLine = 1; nLine <= 2; ++nLine) {
        const std::optional<LINEFIT> fit = FitLine(data, 1, nLine);
        QVERIFY(fit);
        for (const TEXTROW& row : LineTexts(*fit, 1, nLine))
            QVERIFY2(HasRow(text, QString::fromStdString(row.text)), row.text.c_str());
    }
    QVERIFY(HasRow(text, QString("LINE 1")) && HasRow(text, QString("LINE 2")));
    QVERIFY(FindWord(text, QString::fromUtf8("\xC2\xB1")));

    // Every word of the page on the upper half, the page filling it: the
    // title at the top, the caption "Step" just above the middle. Below it
    // only the sheet's footer line.
    const QStringList footer = SheetFooter(*pView->GetDocument()).split(' ');
    for (const Word& w : text.words)
        QVERIFY2(w.yMax <= text.height / 2 || footer.contains(w.text), qPrintable(w.text));
    const Word* pTitle = FindWord(text, "Perimeter");
    const Word* pStep = nullptr;
    for (const Word& w : text.words)
        if (w.text == "Step" && (!pStep || w.yMin > pStep->yMin))
            pStep = &w;
    QVERIFY(pTitle && pStep);
    QVERIFY(pTitle->yMin < text.height * 0.05);
    QVERIFY(pStep->yMax > text.height * 0.45);
    // Lines and marks are drawn, not pasted in as a picture.
    QCOMPARE(PdfImageCount(pdf), 0);
}

void GraphPrintTest::previewShowsThePage()
{
    CTestApp app;
    CGraphView* pView = OpenMeasuredGraph(2);
    QVERIFY(pView);
    int inked = -1;
    WhenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* pDialog) {
        auto* pWidget = pDialog->findChild<QPrintPreviewWidget*>();
        if (pWidget) {
            pWidget->updatePreview();
            const QImage shot = pWidget->grab().toImage();
            inked = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x) {
                    const QRgb px = shot.pixel(x, y);
                    // Red or blue: the fitted lines, which only the page has.
                    inked += (qRed(px) > 180 && qGreen(px) < 90 && qBlue(px) < 90) ||
                             (qBlue(px) > 180 && qRed(px) < 90 && qGreen(px) < 90);
                }
        }
        pDialog->reject();
    });
    app.Frame()->GetAction(ID_FILE_PRINT_PREVIEW)->trigger();
    QVERIFY2(inked > 0, "the preview shows no fitted line");
}

// The x axis of a page printed at 600 dpi, read back at 300 dpi: at least
// 0.25 mm (about 3 pixels) of ink across, where one printer dot would be half
// a pixel.
void GraphPrintTest::paperLinesAreAQuarterMillimetreWide()
{
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty())
        QSKIP("pdftoppm is not installed");
    CTestApp app;
    QVERIFY(OpenMeasuredGraph(2));
    QPrinter* pPrinter = app.App().GetPrinter();
    pPrinter->setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = app.Path("lines.pdf");
    pPrinter->setOutputFileName(pdf);
    pPrinter->setResolution(600);
    pPrinter->setPageSize(QPageSize(QPageSize::A4));
    pPrinter->setPageOrientation(QPageLayout::Landscape);
    WhenModal<QPrintDialog>([](QPrintDialog* pDialog) { pDialog->accept(); });
    app.Frame()->GetAction(ID_FILE_PRINT)->trigger();
    QVERIFY(QFile::exists(pdf));
    QProcess p;
    p.start(pdftoppm, {"-r", "300", "-gray", "-png", "-singlefile", pdf, app.Path("lines")});
    QVERIFY(p.waitForFinished(60000));
    const QImage sheet(app.Path("lines.png"));
    QVERIFY(!sheet.isNull());
    // Right of the last mark and the figures, left of the axis's end: only
    // the x axis crosses this column.
    const int x = int(sheet.width() * 0.93);
    int inked = 0;
    for (int y = sheet.height() / 2; y < sheet.height() * 19 / 20; ++y)
        inked += qGray(sheet.pixel(x, y)) < 128;
    QVERIFY2(inked >= 2, qPrintable(QString::number(inked)));
    QVERIFY2(inked <= 6, qPrintable(QString::number(inked)));
}

QTEST_MAIN(GraphPrintTest)
#include "graph_print_test.moc"
