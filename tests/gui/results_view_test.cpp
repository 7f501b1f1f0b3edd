// The results table as the user sees it: particles touching the border
// tinted, numbers sorted by value, selected rows outlined in their image
// (and the outlines gone with the selection or the table), Copy as
// tab-separated text with the header; File New without a results kind,
// File Open of several images at once.
#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QPrinter>
#include <QPaintEvent>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <algorithm>

#include "gui/framework/command_ids.h"
#include "gui/framework/new_type_dialog.h"
#include "gui/image/zandry_doc.h"
#include "gui/image/zandry_view.h"
#include "gui/results/results_delegate.h"
#include "gui/results/results_doc.h"
#include "gui/results/results_grid.h"
#include "gui/results/results_model.h"
#include "gui/results/results_view.h"
#include "samplegen/samplegen.h"
#include "support/modal_driver.h"
#include "support/results_driver.h"
#include "support/test_app.h"

namespace {

// Two squares, the first cut by the left edge, and a speck under the size cut.
CSampleImage SquaresImage()
{
    CSampleImage image = MakeBlankImage(200, 100);
    // Both ranges are half-open, so a fill covers exactly w by h pixels, and nothing clips it: the
    // rectangle has to lie inside the 200 by 100 image. The value 255 is the one measured as a
    // particle, as the message in imageWithoutParticlesOpensNoTable states.
    auto fill = [&](int x0, int y0, int w, int h) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                image.at(x, y) = 255;
    };
    // Columns 0 to 11 and rows 40 to 59, 240 pixels. It touches the left edge and no other, which
    // particleOnTheBorderIsMarked relies on.
    fill(0, 40, 12, 20);
    // Columns 80 to 109 and rows 30 to 54, 750 pixels, clear of every edge.
    fill(80, 30, 30, 25);
    // 4 pixels, below the cut of 10, so the table gets two rows and not three.
    fill(150, 10, 2, 2);
    return image;
}

// What MeasureSample reached. The pointers are borrowed from the running application, and one that
// stays null tells at which step it stopped.
struct CTable {
    CZandryView* pImageView = nullptr;
    CResultsDoc* pResults = nullptr;
    CResultsView* pView = nullptr;
};

// Writes the sample to a file, opens it and measures all its particles. It asserts nothing itself
// but returns early with the later pointers null, so a caller checks pView when it needs a table,
// or pImageView when it expects none.
CTable MeasureSample(CTestApp& app, const CSampleImage& sample)
{
    CTable t;
    const QString path = app.Path(QStringLiteral("sample.bmp"));
    if (!WriteSampleBmp(sample, path.toStdString()))
        return t;
    auto* pDoc = static_cast<CZandryDoc*>(app.App().OpenDocumentFile(path));
    if (!pDoc)
        return t;
    t.pImageView = static_cast<CZandryView*>(pDoc->GetViews().front());
    if (!QTest::qWaitForWindowExposed(t.pImageView->window()))
        return t;
    // Null when no table came of the run. That is a valid outcome for a blank image, so pImageView
    // stays set and only pView is left null.
    t.pResults = RunAllParticles(t.pImageView, {});
    if (t.pResults)
        t.pView = static_cast<CResultsView*>(t.pResults->GetViews().front());
    return t;
}

// The column's numbers in the order the view shows them.
std::vector<double> ShownColumn(QTableView* pTable, int column)
{
    // Read through the view's own model, whose row numbers follow the sorting, and not through
    // CResultsModel, whose rows keep their order. Text that is no number would count as 0.
    std::vector<double> values;
    for (int r = 0; r < pTable->model()->rowCount(); ++r)
        values.push_back(pTable->model()->index(r, column).data().toDouble());
    return values;
}

} // namespace

// Each test builds its own CTestApp first, so documents, queued answers and message boxes do not
// carry over from one test to the next.
class ResultsViewTest : public QObject {
    Q_OBJECT

private slots:
    void particleOnTheBorderIsMarked()
    {
        CTestApp app({QStringLiteral("-e")});
        const CTable t = MeasureSample(app, SquaresImage());
        QVERIFY(t.pView);
        const CResultsModel& model = t.pResults->Model();
        QCOMPARE(int(model.Rows().size()), 2); // the speck is under 10 pixels
        const int border = model.Column("touches_border");
        for (int r = 0; r < 2; ++r) {
            const QModelIndex index = model.index(r, 0);
            const bool touches = model.index(r, border).data().toString() == "1";
            // The left edge is the only one the sample touches, so "touches the border" and "left
            // is 0" must agree: true for the square at column 0, false for the one at column 80.
            QCOMPARE(touches, model.index(r, model.Column("left")).data().toInt() == 0);
            // An untinted row has to give no background at all, not a white one, hence the test
            // for a valid value.
            QCOMPARE(index.data(Qt::BackgroundRole).isValid(), touches);
        }
    }

    // Nothing to measure: a message, and no table left behind.
    void imageWithoutParticlesOpensNoTable()
    {
        CTestApp app({QStringLiteral("-e")});
        const CTable t = MeasureSample(app, MakeBlankImage(64, 64));
        // The image did open, so the missing table comes from the measuring and not from an
        // earlier step of MeasureSample.
        QVERIFY(t.pImageView);
        QVERIFY(!t.pResults);
        QVERIFY(ResultsDocuments().empty());
        // The whole list is compared, so a second message box would fail the test as well.
        QCOMPARE(app.Boxes().Texts(),
                 QStringList{"No particle of value 255 with at least 10 pixels was found"});
    }

    void numbersSortByValue()
    {
        CTestApp app({QStringLiteral("-e")});
        const CTable t = MeasureSample(app, MakePowder(1024, 40, 5));
        QVERIFY(t.pView);
        QTableView* pTable = t.pView->Table();
        const int pixels = t.pResults->Model().Column("pixels");
        // Sizes of three and four digits: their texts sort otherwise.
        std::vector<QString> texts;
        for (int r = 0; r < t.pResults->Model().rowCount(); ++r)
            texts.push_back(t.pResults->Model().Fields(r)[pixels]);
        std::vector<QString> byText = texts;
        std::sort(byText.begin(), byText.end());
        std::vector<double> byTextValues;
        for (const QString& s : byText)
            byTextValues.push_back(s.toDouble());
        // Checks the sample, not the table: if text order and number order were the same, a table
        // sorting by text would pass below. As text "1408" comes before "300", by value after it.
        QVERIFY(!std::is_sorted(byTextValues.begin(), byTextValues.end()));

        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            pTable->sortByColumn(pixels, order);
            std::vector<double> shown = ShownColumn(pTable, pixels);
            // Turned round, a descending column must be ascending, so one check serves both
            // orders. Equal sizes next to each other are allowed.
            if (order == Qt::DescendingOrder)
                std::reverse(shown.begin(), shown.end());
            QVERIFY(std::is_sorted(shown.begin(), shown.end()));
            // An empty or shortened column could be sorted too, so the number of rows is checked
            // with the order.
            QCOMPARE(shown.size(), texts.size());
        }
    }

    // The outline of a selected particle is its contour: the pixel centres
    // of its box's edges bound it.
    void selectedRowsAreOutlinedInTheirImage()
    {
        CTestApp app({QStringLiteral("-e")});
        CTable t = MeasureSample(app, SquaresImage());
        QVERIFY(t.pView);
        QTableView* pTable = t.pView->Table();
        const CResultsModel& model = t.pResults->Model();
        // Outlines are kept in a map, and with a single table open its first entry is that
        // table's. The polygons are returned by value, so each call gives the state of that
        // moment; no entry at all counts as no outlines.
        auto outlines = [&] {
            const auto& all = t.pImageView->GetParticleOutlines();
            return all.empty() ? std::vector<QPolygonF>() : all.begin()->second;
        };
        QVERIFY(outlines().empty());
        pTable->selectRow(1);
        // selectRow takes a row of the view, SelectedRows gives rows of the model. Only the latter
        // may index Rows().
        const CResultRow& row = model.Rows()[size_t(t.pView->SelectedRows().front())];
        QCOMPARE(int(outlines().size()), 1);
        // For the square at column 80, row 30, 30 wide and 25 high, this is (80.5, 30.5) with size
        // 29 by 24: the centre of the first column is 80.5, that of the last 109.5.
        QCOMPARE(outlines().front().boundingRect(),
                 QRectF(row.left + 0.5, row.top + 0.5, row.width - 1, row.height - 1));
        pTable->selectAll();
        QCOMPARE(int(outlines().size()), 2);
        pTable->clearSelection();
        QVERIFY(outlines().empty());
        // Selected once more so that there are outlines for the closing to take away; after
        // clearSelection the last check would prove nothing.
        pTable->selectAll();
        QCOMPARE(int(outlines().size()), 2);
        // From here on only the image view is used; the table, the model and row belong to the
        // closed document.
        t.pResults->OnCloseDocument();
        CTestApp::Settle();
        QVERIFY(outlines().empty());
    }

    void copyGivesTheSelectedRowsTabSeparated()
    {
        CTestApp app({QStringLiteral("-e")});
        const CTable t = MeasureSample(app, SquaresImage());
        QVERIFY(t.pView);
        QVERIFY(!t.pView->CanCopy());
        t.pView->Table()->selectRow(1);
        QVERIFY(t.pView->CanCopy());
        CTestApp::Settle();
        QVERIFY(app.Frame()->GetAction(ID_EDIT_COPY)->isEnabled());
        app.Frame()->GetAction(ID_EDIT_COPY)->trigger();
        const QStringList lines = QApplication::clipboard()->text().split('\n');
        // Every line ends in a line feed, so splitting the header and one row gives three parts,
        // the last of them empty.
        QCOMPARE(lines.size(), 3); // the header, the row, the last line's end
        const std::vector<int> selected = t.pView->SelectedRows();
        // The model's header is a CSV line with its line end. Trimming drops the end, and commas
        // become tabs, which is enough as long as no column name contains a comma.
        QCOMPARE(lines[0], QString::fromStdString(t.pResults->Model().Header()).trimmed().replace(',', '\t'));
        // The expected fields are looked up by the model's row, since row 1 of the view need not
        // be row 1 of the model.
        QCOMPARE(lines[1].split('\t'), t.pResults->Model().Fields(selected.front()));
        QVERIFY(lines[2].isEmpty());
    }

    // Printed as shown: every row, in the view's order, over several pages.
    void printGivesTheRowsInTheOrderShown()
    {
        // Looked up before anything is opened. Without the tool the test fails with this message
        // and is not skipped.
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is needed");
        CTestApp app({QStringLiteral("-e")});
        const CTable t = MeasureSample(app, MakePowder(2048, 200, 3));
        QVERIFY(t.pView);
        QTableView* pTable = t.pView->Table();
        const int particle = t.pResults->Model().Column("particle");
        pTable->sortByColumn(t.pResults->Model().Column("pixels"), Qt::DescendingOrder);
        // The particle numbers in the sorted order. They identify the rows, so comparing them with
        // the printed ones shows both a missing row and a wrong order.
        QStringList shown;
        for (int r = 0; r < pTable->model()->rowCount(); ++r)
            shown << pTable->model()->index(r, particle).data().toString();
        // Enough rows to need more than one page, which the form feed count below depends on.
        QVERIFY(shown.size() > 150);

        const QString pdf = app.Path(QStringLiteral("table.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QVERIFY(t.pView->PrintTo(printer));
        QProcess text;
        // With -layout a table row stays on one line of text, and "-" sends the text to standard
        // output.
        text.start(pdftotext, {"-layout", pdf, "-"});
        QVERIFY(text.waitForFinished(30000));
        const QStringList lines = QString::fromUtf8(text.readAllStandardOutput()).split('\n');
        // A page per form feed; each row a line beginning with its file.
        QVERIFY(lines.join('\n').count('\f') > 1);
        QVERIFY(lines.join('\n').contains("touches_border"));
        const QString file = t.pImageView->GetDocument()->GetPathName();
        QStringList printed;
        for (const QString& line : lines) {
            // simplified() also strips the form feed that precedes the first line of a new page,
            // so that line is recognised too. Splitting at spaces needs a file path without any;
            // the particle number is the word after it.
            const QStringList words = line.simplified().split(' ');
            if (words.size() > 1 && words[0] == file)
                printed << words[1];
        }
        QCOMPARE(printed, shown);
    }

    void fileNewOffersNoEmptyTable()
    {
        CTestApp app({QStringLiteral("-e")});
        QStringList kinds;
        // Registered before the command is triggered, because trigger() does not return until the
        // modal dialog is closed. Rejecting it creates no document.
        WhenModal<CNewTypeDialog>([&](CNewTypeDialog* d) {
            for (int i = 0; i < d->GetList()->count(); ++i)
                kinds << d->GetList()->item(i)->text();
            d->reject();
        });
        app.Frame()->GetAction(ID_FILE_NEW)->trigger();
        // If the dialog never came up, kinds would be empty and the comparison would fail.
        QCOMPARE(kinds, (QStringList{"IMAGE Document", "GRAPH Document"}));
    }

    // Numbers, paths and the rest drawn as Qt lays their text out in the
    // cell: right-aligned or left, on the line's middle, elided when wide.
    void cellsDrawAsTheirTextLays()
    {
        CTestApp app({QStringLiteral("-e")});
        QStandardItemModel model;
        const QStringList texts = {"1408", "-0.0123", "+3.5", "0.000", "1.5e-05", "nan",
                                   "/tmp/Wave To.bmp", "", "123456789012345678901234567890"};
        for (const QString& text : texts) {
            auto* pItem = new QStandardItem(text);
            // Only the path keeps the default left alignment. The empty text is right-aligned as
            // well and must draw nothing.
            if (!text.startsWith('/'))
                pItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            model.appendRow(pItem);
        }
        // One delegate for both passes, since what it looked up in the first is to be reused in
        // the second.
        CResultsDelegate delegate;
        QStyleOptionViewItem option;
        option.font = QApplication::font();
        option.fontMetrics = QFontMetrics(option.font);
        option.palette = QApplication::palette();
        option.state = QStyle::State_Enabled;
        // Six pixels higher than the font, so the centred text begins 3 pixels below the cell's
        // top.
        option.rect = QRect(0, 0, 120, option.fontMetrics.height() + 6);
        for (int pass = 0; pass < 2; ++pass) // the second from the glyphs looked up
            for (int r = 0; r < model.rowCount(); ++r) {
                const QString text = texts[r];
                QImage drawn(option.rect.size(), QImage::Format_RGB32), laid(drawn.size(), drawn.format());
                drawn.fill(Qt::white);
                laid.fill(Qt::white);
                {
                    QPainter painter(&drawn);
                    painter.setFont(option.font);
                    delegate.paint(&painter, option, model.index(r, 0));
                }
                {
                    QPainter painter(&laid);
                    painter.setFont(option.font);
                    painter.setPen(option.palette.color(QPalette::Text));
                    // The text laid out at the whole pixel where it ends
                    // (or begins), on the line's baseline.
                    const QFontMetrics& fm = option.fontMetrics;
                    // A margin of 4 pixels on either side leaves 112 of the 120 for the text, and
                    // wider text is elided in its middle.
                    const QRect area = option.rect.adjusted(4, 0, -4, 0);
                    const QString shown = fm.elidedText(text, Qt::ElideMiddle, area.width());
                    // QRect::right() is the last column inside, hence the + 1. The area covers
                    // columns 4 to 115, so a text 30 pixels wide starts at 116 - 30 = 86 and ends
                    // flush with the margin.
                    const int x = model.item(r)->textAlignment() & Qt::AlignRight
                                      ? area.right() + 1 - fm.horizontalAdvance(shown)
                                      : area.left();
                    painter.drawText(QPoint(x, area.top() + (area.height() - fm.height()) / 2 + fm.ascent()), shown);
                }
                // Every pixel must match, antialiasing included, so a text shifted by a fraction
                // of a pixel fails. The message names the text concerned.
                QVERIFY2(drawn == laid, qPrintable(text));
            }
    }

    // The rows come in laid out: the table's first paint with rows already
    // has the scroll bar, the rows' header and the columns where they stay,
    // and the headers are as large as Qt measures them itself.
    void firstPaintOfTheRowsIsFinal()
    {
        CTestApp app({QStringLiteral("-e")});
        // Records the table's measures at its first paint with rows. A filter on the application
        // is used because the table does not exist yet when the watching has to begin.
        struct CFirstPaint : QObject {
            bool seen = false;
            QSize viewport;
            int rowHeader = 0, columnHeader = 0;
            bool bar = false;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                // The filter sees the events of all objects, not only of widgets, so both casts
                // may give null and are tested before use.
                auto* pViewport = qobject_cast<QWidget*>(o);
                auto* pTable = pViewport ? qobject_cast<QTableView*>(pViewport->parentWidget()) : nullptr;
                // Paint events of a scroll area arrive at its viewport. Comparing it with
                // pTable->viewport() leaves out the table's other children, such as its headers,
                // and paints of the still empty table do not count.
                if (!seen && e->type() == QEvent::Paint && pTable && pTable->viewport() == pViewport &&
                    pTable->objectName() == QLatin1String("ResultsTable") && pTable->model()->rowCount() > 0) {
                    seen = true;
                    viewport = pViewport->size();
                    rowHeader = pTable->verticalHeader()->width();
                    columnHeader = pTable->horizontalHeader()->height();
                    bar = pTable->verticalScrollBar()->isVisible();
                }
                // The event always goes on to its receiver, so watching changes nothing in the
                // painting.
                return false;
            }
        } first;
        // Has to come before MeasureSample, which already opens and fills the table.
        qApp->installEventFilter(&first);
        const CTable t = MeasureSample(app, MakePowder(1024, 120, 7));
        QVERIFY(t.pView);
        CTestApp::Settle();
        qApp->removeEventFilter(&first);
        QTableView* pTable = t.pView->Table();
        QVERIFY(pTable->model()->rowCount() > 100);
        QVERIFY(first.seen);
        QVERIFY(first.bar);
        // A scroll bar or header that appeared or grew after the first paint would have changed
        // the viewport's size, so equal sizes mean nothing moved.
        QCOMPARE(first.viewport, pTable->viewport()->size());
        QCOMPARE(first.rowHeader, pTable->verticalHeader()->width());
        QCOMPARE(first.columnHeader, pTable->horizontalHeader()->height());

        // A plain table of as many rows and the same header texts, its
        // headers measured by Qt.
        QStandardItemModel plainModel(pTable->model()->rowCount(), pTable->model()->columnCount());
        QStringList names;
        for (int c = 0; c < pTable->model()->columnCount(); ++c)
            names << pTable->model()->headerData(c, Qt::Horizontal).toString();
        plainModel.setHorizontalHeaderLabels(names);
        // Never shown, so its headers have no final width or height; their size hints are compared
        // instead.
        QTableView plain;
        plain.setModel(&plainModel);
        plain.setFont(pTable->font());
        // The indicator adds to the size hint of a header section, so the plain header needs it to
        // be comparable.
        plain.horizontalHeader()->setSortIndicatorShown(true);
        QCOMPARE(pTable->verticalHeader()->width(), plain.verticalHeader()->sizeHint().width());
        QCOMPARE(pTable->horizontalHeader()->height(), plain.horizontalHeader()->sizeHint().height());
    }

    // The grid drawn as filled rectangles is pixel for pixel the table's
    // own, scrolled or not, with rows that end above the table's bottom.
    void gridIsTheTablesOwn()
    {
        CTestApp app({QStringLiteral("-e")});
        // A table that lets Qt paint the cells and then draws the grid over them with
        // PaintTableGrid. It is a subclass because paintEvent and initViewItemOption are
        // protected.
        struct CGridTable : QTableView {
            void paintEvent(QPaintEvent* event) override
            {
                QTableView::paintEvent(event);
                QStyleOptionViewItem option;
                initViewItemOption(&option);
                QPainter painter(viewport());
                // The style hint carries the colour as an int, negative when the alpha is 255. The
                // cast to QRgb gives the same bits back as unsigned.
                PaintTableGrid(*this, painter, event->region(),
                               QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this))));
            }
        };
        for (const int rows : {6, 200}) {
            // Declared before the two tables that show it, so that it outlives them. It owns its
            // items.
            QStandardItemModel model(rows, 9);
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < 9; ++c)
                    model.setItem(r, c, new QStandardItem(QString::number(r * 9 + c)));
            QTableView own;
            CGridTable drawn;
            // The pen is taken away and not the grid: with setShowGrid(false) Qt would no longer
            // leave the grid's pixel free in each cell, and the cells themselves would differ.
            drawn.setGridStyle(Qt::NoPen);
            for (QTableView* pTable : {&own, static_cast<QTableView*>(&drawn)}) {
                pTable->setModel(&model);
                pTable->resize(420, 300);
                // Widths from 40 to 96, together 612 pixels, more than the 420 of the table, so
                // there is something to scroll sideways.
                for (int c = 0; c < 9; ++c)
                    pTable->setColumnWidth(c, 40 + 7 * c);
                pTable->show();
            }
            QVERIFY(QTest::qWaitForWindowExposed(&drawn));
            // setValue keeps to the bar's range, so a larger value means scrolled to the end. Six
            // rows that all fit stay where they are vertically.
            for (const QPoint scroll : {QPoint(0, 0), QPoint(37, 11)}) {
                for (QTableView* pTable : {&own, static_cast<QTableView*>(&drawn)}) {
                    pTable->horizontalScrollBar()->setValue(scroll.x());
                    pTable->verticalScrollBar()->setValue(scroll.y());
                }
                QCoreApplication::processEvents();
                const QImage a = own.viewport()->grab().toImage();
                const QImage b = drawn.viewport()->grab().toImage();
                // Two null images would compare equal, so the grab itself is checked first.
                QVERIFY(!a.isNull());
                QVERIFY2(a == b, qPrintable(QStringLiteral("%1 rows, scrolled %2, %3").arg(rows).arg(scroll.x()).arg(scroll.y())));
            }
        }
    }

    void openTakesSeveralImages()
    {
        CTestApp app({QStringLiteral("-e")});
        QStringList paths;
        for (int i = 0; i < 3; ++i) {
            paths << app.Path(QStringLiteral("powder-%1.bmp").arg(i));
            QVERIFY(WriteSampleBmp(MakePowder(120, 3, uint32_t(i + 1)), paths.back().toStdString()));
        }
        // Queued before the command, which asks for its files while trigger() runs. Several files
        // are one answer, separated by line feeds.
        app.Prompts().QueueAnswer(paths.join('\n'));
        app.Frame()->GetAction(ID_FILE_OPEN)->trigger();
        CTestApp::Settle();
        // The prompt must have asked for several files, not merely have been given them.
        QVERIFY(app.Prompts().Requests().front().bMultiple);
        QStringList opened;
        for (CDocument* pDoc : app.App().GetDocManager().GetDocuments())
            opened << pDoc->GetPathName();
        // Also checks that the documents were opened in the order chosen and that no other
        // document is open.
        QCOMPARE(opened, paths);
    }
};

// The included moc output has to follow the class, because a Q_OBJECT class declared in a source
// file gets its meta-object code from there.
QTEST_MAIN(ResultsViewTest)
#include "results_view_test.moc"
