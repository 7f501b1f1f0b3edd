// Results out of a graph window: Copy offers the page and the numbers to
// other programs beside the graph block, which alone is pasted; File Export
// writes the page or the table, whole or not at all; a printed or exported
// sheet says below the page what it shows, the screen does not.
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QTest>
#include <optional>

#include "core/analysis/analysis_request.h"
#include "core/graph/method_table.h"
#include "core/numerics/line_fit.h"
#include "core/platform/file.h"
#include "core/render/local_dimension_page.h"
#include "core/render/measurement_table.h"
#include "gui/app/resource.h"
#include "gui/framework/command_ids.h"
#include "gui/graph/graph_clipboard.h"
#include "gui/graph/graph_doc.h"
#include "gui/graph/graph_sheet.h"
#include "gui/graph/graph_view.h"
#include "gui/image/zandry_doc.h"
#include "gui/image/zandry_view.h"
#include "samplegen/samplegen.h"
#include "support/analysis_driver.h"
#include "support/graph_fixture.h"
#include "support/graph_records.h"
#include "support/modal_driver.h"
#include "support/test_app.h"

namespace {

// A graph window on a measurement with two lines on every method page,
// showing page nPage.
CGraphView* OpenMeasuredGraph(int nPage)
{
    // The lines are set before the record is moved into the document, after which data no longer
    // holds it.
    GRAPHDATA data = MeasuredKoch(4, 400, 0.0f, 0.5f, 50);
    SetLines(&data, 2, 20, 25, 45);
    CGraphView* pView = GraphViewOf(NewGraphDocWith(std::move(data)));
    CTestApp::Settle();
    // A null view is passed on, because QVERIFY returns without a value and cannot be used in a
    // function that returns one. Callers check the pointer.
    if (pView)
        pView->m_nPage = nPage;
    return pView;
}

// Rows of cells of the tab-separated table's last block (the steps).
QList<QStringList> StepRows(const QString& table)
{
    // A blank line separates the blocks. Row 0 of the result is the heading, so step i is found in
    // row i + 1; skipping empty parts drops the piece behind the final newline.
    const QStringList blocks = table.split(QStringLiteral("\n\n"));
    QList<QStringList> rows;
    for (const QString& line : blocks.back().split('\n', Qt::SkipEmptyParts))
        rows << line.split('\t');
    return rows;
}

// The fd cell of a method's line in the table's block of lines.
std::optional<float> TableFd(const QString& table, const char* method, const char* line)
{
    // Searches the whole table for a row that starts with the method's name and the line's number
    // and returns its third cell. The size check comes first because other rows, blank ones among
    // them, have fewer cells.
    for (const QString& row : table.split('\n')) {
        const QStringList cells = row.split('\t');
        if (cells.size() > 2 && cells[0] == QLatin1String(method) && cells[1] == QLatin1String(line))
            return cells[2].toFloat();
    }
    // No such row gives an empty optional, which cannot be mistaken for a fitted value of 0.
    return std::nullopt;
}

// The words of a PDF and their tops in points, as pdftotext -bbox gives them.
struct PdfWords {
    // Stays 0 when no page was read.
    double height = 0;
    // The tops are measured downwards from the upper edge, so a larger value lies lower on the
    // sheet.
    QList<QPair<QString, double>> words;
    // pdftotext splits text into words; joining them with single spaces lets a test look for a
    // whole title or footer, provided its words come out one after another.
    QString Text() const
    {
        QStringList all;
        for (const auto& w : words)
            all << w.first;
        return all.join(' ');
    }
};

PdfWords ReadPdfWords(const QString& pdf)
{
    PdfWords out;
    QProcess p;
    p.start(QStandardPaths::findExecutable("pdftotext"), {"-bbox", pdf, "-"});
    // False on a timeout and also when the program did not start. The empty result then fails the
    // caller's search for text.
    if (!p.waitForFinished(30000))
        return out;
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // The delimiter "re" is needed because the pattern itself contains a parenthesis followed by a
    // quote, which would end a plain raw string early.
    static const QRegularExpression page(R"re(<page width="[\d.]+" height="([\d.]+)">)re");
    static const QRegularExpression word(R"re(<word xMin="[\d.]+" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re");
    // The height comes from the first page, while the words below are collected from the whole
    // output.
    if (const QRegularExpressionMatch m = page.match(html); m.hasMatch())
        out.height = m.captured(1).toDouble();
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The pattern captures the top first and the word second; the pair stores them the other
        // way round. The output is markup, so an ampersand in a word has to be turned back from
        // its entity.
        out.words.append({m.captured(2).replace("&amp;", "&"), m.captured(1).toDouble()});
    }
    return out;
}

// What a painter draws, as the texts of an SVG recording of it.
template <class Paint>
QString RecordedSvg(QSize size, Paint paint)
{
    // Text stays text in the recording, so a test can search for words a drawing contains without
    // reading pixels.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    QPainter painter(&svg);
    paint(&painter);
    // Ending the painter makes the generator write out the document; read before that, the bytes
    // would be incomplete.
    painter.end();
    return QString::fromUtf8(bytes);
}

int RedPixels(const QImage& image, int fromY)
{
    int n = 0;
    for (int y = fromY; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            // Red has to be strong and the other two weak: (255, 0, 0) counts, while (200, 100,
            // 100) does not. The comparison adds 0 or 1.
            n += qRed(px) > 180 && qGreen(px) < 90 && qBlue(px) < 90;
        }
    return n;
}

// Counts rows fromY up to but not including toY, which may be at most the image's height. Pure red
// has a gray value of 87 and counts as dark too.
int DarkPixels(const QImage& image, int fromY, int toY)
{
    int n = 0;
    for (int y = fromY; y < toY; ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

} // namespace

class GraphExportTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void copyOffersThePageAndTheTableAfterTheGraphBlock();
    void pasteTakesTheGraphBlockAlone();
    void exportsOpenAndShowThePage_data();
    void exportsOpenAndShowThePage();
    void clickedGraphPrintsItsImageBelowThePageNotOnScreen();
    void landscapeSheetKeepsItsFooterOnThePaper();
    void failedExportKeepsTheOldFile();
};

void GraphExportTest::initTestCase()
{
    // Qt Test skips the other tests when this one fails. Without the tool, ReadPdfWords would
    // return no words and the PDF tests would point at the wrong cause.
    QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext (poppler-utils) is needed");
}

void GraphExportTest::copyOffersThePageAndTheTableAfterTheGraphBlock()
{
    CTestApp app;
    CGraphView* pView = OpenMeasuredGraph(2);
    QVERIFY(pView);
    CGraphDoc* pDoc = pView->GetDocument();
    // Refreshes the enabled state of the commands for the active view; triggering a disabled
    // action does nothing.
    app.Frame()->UpdateCommandUI();
    app.Frame()->GetAction(ID_EDIT_COPY)->trigger();
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    QVERIFY(pData);
    const QStringList formats = pData->formats();
    QCOMPARE(formats.value(0), kGraphMimeType);
    for (const char* type : {"image/svg+xml", "image/png", "text/plain"})
        QVERIFY2(formats.contains(QLatin1String(type)), type);
    // The graph block is the record's stream, as before.
    QCOMPARE(pData->data(kGraphMimeType), GraphBytes(pDoc->m_graphData));

    // The picture is the page at twice the window's size, lines and all.
    QImage png;
    QVERIFY(png.loadFromData(pData->data(QStringLiteral("image/png")), "PNG"));
    QCOMPARE(png.size(), pView->size() * 2);
    QVERIFY(RedPixels(png, 0) > 0);
    // The drawing is the page alone, as --svg draws it.
    const QByteArray svg = pData->data(QStringLiteral("image/svg+xml"));
    QVERIFY(QSvgRenderer(svg).isValid());
    QVERIFY(svg.contains(">Number vs Step<"));
    // A footer starts with the document's title and " | ", so the absence of that text shows that
    // the copied drawing has none.
    QVERIFY(!svg.contains(pDoc->GetTitle().toUtf8() + " | "));

    // The text is the table: every step and value, and the lines' FD as fitted.
    const QString text = pData->text();
    const GRAPHDATA& d = pDoc->m_graphData;
    const QList<QStringList> rows = StepRows(text);
    // One row for each step and one for the heading.
    QCOMPARE(rows.size(), d.nSteps + 1);
    QCOMPARE(rows[0], (QStringList{"step", "step_feret", "step_px", "hybrid", "box counting", "covering set"}));
    for (int i = 0; i < d.nSteps; ++i) {
        // QCOMPARE treats two floats as equal within about one part in 100000, so the printed
        // decimals need not carry every bit.
        QCOMPARE(rows[i + 1][1].toFloat(), (*d.pSteps)[size_t(i)]);
        QCOMPARE(rows[i + 1][3].toFloat(), (*d.pHybrid)[size_t(i)]);
        QCOMPARE(rows[i + 1][4].toFloat(), (*d.pBoxes)[size_t(i)]);
        QCOMPARE(rows[i + 1][5].toFloat(), (*d.pMass)[size_t(i)]);
    }
    for (const MeasuringMethod& m : kMeasuringMethods)
        for (int line = 1; line <= 2; ++line) {
            const std::optional<LINEFIT> fit = FitLine(d, m.page, line);
            QVERIFY(fit);
            // Optionals are compared with plain ==, so here the printed number must read back as
            // exactly the fitted float. A missing row gives an empty optional and fails as well.
            QCOMPARE(TableFd(text, m.name, line == 1 ? "1" : "2"), std::optional<float>(fit->fFD));
        }
}

void GraphExportTest::pasteTakesTheGraphBlockAlone()
{
    CTestApp app;
    // Another program's page and table, without a graph block: no paste.
    auto* pForeign = new QMimeData;
    pForeign->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    pForeign->setData(QStringLiteral("image/svg+xml"), QByteArray("<svg/>"));
    pForeign->setText(QStringLiteral("step\tstep_feret\n0\t0.5\n"));
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(pForeign);
    CGraphDoc* pEmpty = NewGraphDoc();
    CGraphView* pEmptyView = GraphViewOf(pEmpty);
    QVERIFY(!pEmptyView->CanPaste());
    // Called although CanPaste says no: the handler itself has to cope with a clipboard that holds
    // no graph block.
    pEmptyView->OnEditPaste();
    QVERIFY(!GraphHoldsMeasurement(pEmpty->m_graphData));
    QVERIFY(!pEmpty->IsModified());

    // A copy's other formats beside the block change nothing of what is pasted.
    GRAPHDATA source = GraphRecord(40, 16, true, false, true);
    // Serialized before the record is moved into the source document.
    const QByteArray block = GraphBytes(source);
    CGraphDoc* pSource = NewGraphDocWith(std::move(source));
    GraphViewOf(pSource)->OnEditCopy();
    // Makes sure that the paste really has several formats to choose from.
    QVERIFY(QGuiApplication::clipboard()->mimeData()->formats().size() > 1);
    CGraphDoc* pTarget = NewGraphDocWith(GraphRecord(25, 9));
    // The target gets an image and a scale of its own, so that the checks below can see them
    // dropped.
    pTarget->SetSourceImage(QStringLiteral("/data/other.bmp"));
    pTarget->SetImageScale(CImageScale{2.0, "um"});
    GraphViewOf(pTarget)->OnEditPaste();
    // The whole record is replaced: 40 points and 16 steps with two methods make 74 + 320 + 64 +
    // 128 = 586 bytes, whatever the target held before.
    QCOMPARE(GraphBytes(pTarget->m_graphData), block);
    QVERIFY(pTarget->IsModified());
    // The record came from elsewhere: its image and scale are not known.
    QVERIFY(pTarget->GetSourceImage().isEmpty());
    QVERIFY(!pTarget->GetImageScale().Known());
    QVERIFY(app.Boxes().Texts().isEmpty());
}

void GraphExportTest::exportsOpenAndShowThePage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("title");
    QTest::newRow("svg") << "page.svg" << 2 << "Number vs Step";
    QTest::newRow("png") << "page.png" << 1 << "Perimeter vs Step";
    QTest::newRow("pdf") << "page.pdf" << 1 << "Perimeter vs Step";
    QTest::newRow("local dimensions svg") << "local.svg" << kLocalDimensionPage << "Local dimension vs Step";
    QTest::newRow("local dimensions pdf") << "local.pdf" << kLocalDimensionPage << "Local dimension vs Step";
    // The title stays empty because a table has none; the csv branch of the test does not look at
    // it.
    QTest::newRow("csv") << "table.csv" << 1 << "";
}

void GraphExportTest::exportsOpenAndShowThePage()
{
    QFETCH(QString, name);
    QFETCH(int, page);
    QFETCH(QString, title);
    CTestApp app;
    CGraphView* pView = OpenMeasuredGraph(page);
    QVERIFY(pView);
    CGraphDoc* pDoc = pView->GetDocument();
    // Set before the export, since the footer names the image and the table adds columns in the
    // scale's unit.
    pDoc->SetSourceImage(QStringLiteral("/data/koch4.bmp"));
    pDoc->SetImageScale(CImageScale{4.0, "um"});
    const QString path = app.Path(name);
    // Queued before the command runs, because the prompt is answered from this queue while the
    // export is under way.
    app.Prompts().QueueAnswer(path);
    app.Frame()->UpdateCommandUI();
    QAction* pExport = app.Frame()->GetAction(ID_FILE_EXPORT);
    QVERIFY(pExport->isVisible() && pExport->isEnabled());
    pExport->trigger();
    QCOMPARE(int(app.Prompts().Requests().size()), 1);
    const FilePromptRequest& request = app.Prompts().Requests().front();
    QVERIFY(!request.bOpen);
    // As many filters as the export has formats: .svg, .png, .pdf and .csv.
    QCOMPARE(request.filters.size(), 4);
    QVERIFY(app.Boxes().Texts().isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QString footer = SheetFooter(*pDoc);
    QVERIFY(footer.contains(QLatin1String("image: /data/koch4.bmp")));
    const QSize window = pView->size();

    if (name.endsWith(".csv")) {
        const CImageScale& scale = pDoc->GetImageScale();
        // The exported file has to equal the table built directly from the same record and scale,
        // byte for byte.
        QCOMPARE(bytes, QByteArray::fromStdString(MeasurementTable(pDoc->m_graphData, TableFormat::csv, &scale)));
        // Lengths in the image's unit beside pixels.
        QVERIFY(bytes.contains("\nperimeter_um,") && bytes.contains(",step_um,"));
    } else if (name.endsWith(".svg")) {
        QSvgRenderer svg(bytes);
        QVERIFY(svg.isValid());
        QCOMPARE(svg.defaultSize().width(), window.width());
        // The width is the window's and the sheet is taller, which leaves room for the footer
        // under the page.
        QVERIFY(svg.defaultSize().height() > window.height());
        QVERIFY(bytes.contains(">" + title.toUtf8() + "<"));
        // The brackets require the footer to be one unbroken text element. This works as long as
        // it holds no character that SVG has to escape.
        QVERIFY(bytes.contains(">" + footer.toUtf8() + "<"));
    } else if (name.endsWith(".png")) {
        QImage png;
        QVERIFY(png.loadFromData(bytes, "PNG"));
        QCOMPARE(png.width(), 2 * window.width());
        QVERIFY(png.height() > 2 * window.height());
        QVERIFY(RedPixels(png, 0) > 0);
        // The footer's ink lies below the page.
        QVERIFY(DarkPixels(png, 2 * window.height(), png.height()) > 0);
    } else {
        const PdfWords pdf = ReadPdfWords(path);
        const QString text = pdf.Text();
        QVERIFY2(text.contains(title), qPrintable(text));
        QVERIFY2(text.contains(footer), qPrintable(text));
        // The footer's words below the page's, on one sheet of the window's shape.
        double pageBottom = 0, footerTop = pdf.height;
        for (const auto& w : pdf.words)
            if (w.first.contains(QLatin1String("koch4.bmp")))
                footerTop = std::min(footerTop, w.second);
            else if (w.first == "Step")
                pageBottom = std::max(pageBottom, w.second);
        QVERIFY(footerTop > pageBottom);
        // For a window 400 high the sheet has to be taller than 300 points, the rest being the
        // footer's room.
        QVERIFY(pdf.height > window.height() * 0.75);
    }
}

void GraphExportTest::clickedGraphPrintsItsImageBelowThePageNotOnScreen()
{
    CTestApp app({QStringLiteral("-e")});
    QVERIFY(app.Started());
    const QString image = app.Path(QStringLiteral("koch.bmp"));
    const std::vector<uint8_t> bmp = SampleToBmpFile(MakeKochSnowflake(3, 200));
    QFile out(image);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(reinterpret_cast<const char*>(bmp.data()), qint64(bmp.size()));
    // Closing writes out what QFile still buffers, so that the application reads the complete
    // image.
    out.close();
    auto* pImage = static_cast<CZandryDoc*>(app.App().OpenDocumentFile(image));
    QVERIFY(pImage);
    auto* pImageView = static_cast<CZandryView*>(pImage->GetViews().front());
    // The click further down needs a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(pImageView->window()));
    pImageView->m_bAttributesDefault = 1;
    pImageView->m_nParticleColor = 255;
    pImageView->m_bLimitsDefault = 1;
    Arm(pImageView);
    ClickPixel(pImageView, QPoint(100, 100));
    // Checked before front() is used, which needs at least one document.
    QCOMPARE(int(GraphDocuments().size()), 1);
    CGraphDoc* pDoc = GraphDocuments().front();
    // The image it was measured on, by its path.
    QCOMPARE(pDoc->GetSourceImage(), image);
    CGraphView* pView = GraphViewOf(pDoc);
    CTestApp::Settle();
    const QString footer = SheetFooter(*pDoc);
    QVERIFY(footer.startsWith(pDoc->GetTitle() + " | image: " + image));

    // On the screen: the page alone.
    const QString screen = RecordedSvg(pView->size(), [&](QPainter* p) { pView->OnDraw(p); });
    // Shows that the recording really contains the page; without it, an empty drawing would pass
    // the next check.
    QVERIFY(screen.contains(QLatin1String("General Information")));
    QVERIFY(!screen.contains(QLatin1String("koch.bmp")));

    // On paper: the line below the page, on the lower half of the sheet.
    QPrinter* pPrinter = app.App().GetPrinter();
    // Printing into a PDF file lets ReadPdfWords read the sheet back with the positions of its
    // words.
    pPrinter->setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = app.Path("sheet.pdf");
    pPrinter->setOutputFileName(pdf);
    pPrinter->setResolution(600);
    pPrinter->setPageSize(QPageSize(QPageSize::A4));
    pPrinter->setPageOrientation(QPageLayout::Portrait);
    // Registered before the command is triggered: the print dialog is modal, so the trigger does
    // not return until something has accepted it.
    WhenModal<QPrintDialog>([](QPrintDialog* pDialog) { pDialog->accept(); });
    app.Frame()->GetAction(ID_FILE_PRINT)->trigger();
    const PdfWords words = ReadPdfWords(pdf);
    QVERIFY2(words.Text().contains(footer), qPrintable(words.Text()));
    // An A4 sheet upright is about 842 points high, so the title has to start below 421. The loop
    // would pass without any match, but the search for the footer above has already shown that the
    // title is there.
    for (const auto& w : words.words)
        if (w.first == pDoc->GetTitle())
            QVERIFY(w.second > words.height / 2);
}

void GraphExportTest::landscapeSheetKeepsItsFooterOnThePaper()
{
    CTestApp app;
    CGraphView* pView = OpenMeasuredGraph(3);
    QVERIFY(pView);
    QPrinter* pPrinter = app.App().GetPrinter();
    pPrinter->setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = app.Path("landscape.pdf");
    pPrinter->setOutputFileName(pdf);
    pPrinter->setResolution(600);
    pPrinter->setPageSize(QPageSize(QPageSize::A4));
    pPrinter->setPageOrientation(QPageLayout::Landscape);
    WhenModal<QPrintDialog>([](QPrintDialog* pDialog) { pDialog->accept(); });
    app.Frame()->GetAction(ID_FILE_PRINT)->trigger();
    const PdfWords words = ReadPdfWords(pdf);
    const QString footer = SheetFooter(*pView->GetDocument());
    QVERIFY2(words.Text().contains(footer), qPrintable(words.Text()));
    // Both start at 0, so if the title were missing from the sheet, the first comparison below
    // would fail.
    double footerTop = 0, pageBottom = 0;
    for (const auto& w : words.words)
        if (w.first == pView->GetDocument()->GetTitle())
            footerTop = w.second;
        else if (w.first == "Step")
            pageBottom = std::max(pageBottom, w.second);
    QVERIFY(footerTop > pageBottom);
    // Lying on its side, A4 is just about 595 points high; a footer placed below that would be cut
    // off.
    QVERIFY(footerTop < words.height);
}

void GraphExportTest::failedExportKeepsTheOldFile()
{
    CTestApp app;
    CGraphView* pView = OpenMeasuredGraph(1);
    QVERIFY(pView);
    QDir dir(app.Path(QString()));
    const QString path = app.Path("figure.svg");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the old figure");
    old.close();
    // Listed before the attempt, so that a temporary left behind would show up as an extra name.
    const QStringList before = dir.entryList(QDir::Files);

    // The write fails at its end: the old file stays whole, nothing is left beside it.
    AtomicFileSetFailPermissions(true);
    const bool bExported = pView->ExportTo(path);
    // Switched back before the first check, because a failing QVERIFY returns at once and the
    // setting would carry over.
    AtomicFileSetFailPermissions(false);
    QVERIFY(!bExported);
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("the old figure"));
    QCOMPARE(dir.entryList(QDir::Files), before);
    QCOMPARE(app.Boxes().Texts().size(), 1);
    QVERIFY2(app.Boxes().Texts().front().startsWith("Cannot export figure.svg: "),
             qPrintable(app.Boxes().Texts().front()));

    // A name of no format the export writes: refused, said so, nothing written.
    QVERIFY(!pView->ExportTo(app.Path("figure.txt")));
    QVERIFY(!QFile::exists(app.Path("figure.txt")));
    // The message of the failed write is still in the list, so the refusal makes two.
    QCOMPARE(app.Boxes().Texts().size(), 2);
    QVERIFY(app.Boxes().Texts().back().contains(".svg, .png, .pdf or .csv"));
}

// Supplies main() for this test. The .moc file is included below because a class with Q_OBJECT
// defined in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(GraphExportTest)
#include "graph_export_test.moc"
