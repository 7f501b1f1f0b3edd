/*
 * Lays a graph page out once as a list of primitives and turns that list into SVG, PNG or PDF.
 * GraphSheet comes first and fixes the canvas size; the writers then work from the sheet alone and
 * need neither record nor window. All of them share the canvas unit, a 96th of an inch, so a sheet
 * has the same nominal size as a picture and as a PDF page.
 */
#include "gui/graph/graph_sheet.h"

#include <QBuffer>
#include <QDate>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "core/render/graph_page.h"
#include "core/render/page_frame.h"
#include "core/render/sheet_footer.h"
#include "core/render/svg_writer.h"
#include "gui/graph/graph_doc.h"
#include "gui/render/page_painter.h"

namespace {

// A screen's logical resolution: the canvas's unit.
constexpr int kCanvasDpi = 96;
constexpr double kInchPerMetre = 39.37007874;

} // namespace

CGraphSheet GraphSheet(const GRAPHDATA& data, int nPage, QSize window, const QString& footer)
{
    const PAGESOURCE source{window.width(), window.height(), false};
    CGraphSheet sheet{DrawGraphPage(data, nPage, source), window};
    // A page that draws nothing gets no footer either, so an empty list still tells the caller
    // there is nothing to export.
    if (sheet.prims.empty() || footer.isEmpty())
        return sheet;
    const PAGERECT frame = PageRect(source);
    DrawSheetFooter(frame, footer.toStdString(), &sheet.prims);
    // The canvas only ever grows: a footer that ends inside the window leaves the height alone.
    sheet.canvas.setHeight(std::max(window.height(), SheetFooterBottom(frame)));
    return sheet;
}

QString SheetFooter(const CGraphDoc& doc)
{
    return QString::fromStdString(SheetFooterText(doc.m_graphData, doc.GetTitle().toStdString(),
                                                  doc.GetSourceImage().toStdString(),
                                                  QDate::currentDate().toString(Qt::ISODate).toStdString()));
}

QByteArray SheetSvg(const CGraphSheet& sheet)
{
    return QByteArray::fromStdString(SvgDocument(sheet.prims, sheet.canvas.width(), sheet.canvas.height()));
}

QImage SheetImage(const CGraphSheet& sheet, int scale)
{
    QImage image(sheet.canvas * scale, QImage::Format_RGB32);
    // QImage is null when its size is empty or its memory cannot be had; SheetPng passes that on
    // as empty bytes.
    if (image.isNull())
        return image;
    // A new QImage holds uninitialised pixels, so the background has to be filled before painting.
    image.fill(Qt::white);
    // Twice the pixels of the window show at the window's size.
    const int dpm = int(kCanvasDpi * scale * kInchPerMetre + 0.5);
    // At scale 2 this is 96 * 2 * 39.37007874 + 0.5, cut to 7559 dots per metre.
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    QPainter painter(&image);
    // The primitives stay in canvas units; the painter enlarges them to the image's pixels.
    painter.scale(scale, scale);
    PaintPage(&painter, sheet.prims);
    return image;
}

QByteArray SheetPng(const CGraphSheet& sheet, int scale)
{
    const QImage image = SheetImage(sheet, scale);
    QByteArray bytes;
    if (image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        bytes.clear();
    // A failed save may have written part of the picture, hence the clearing above.
    return bytes;
}

QByteArray SheetPdf(const CGraphSheet& sheet, const QString& title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Zandry"));
        // Makes one painter unit equal one canvas unit, so the primitives need no scaling.
        writer.setResolution(kCanvasDpi);
        // A canvas of 720 by 540 becomes 540 by 405 points. ExactMatch below keeps Qt from
        // swapping in a standard paper size close to it.
        const QSizeF points = QSizeF(sheet.canvas) * 72.0 / kCanvasDpi;
        writer.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&writer))
            return QByteArray();
        PaintPage(&painter, sheet.prims);
        if (!painter.end())
            return QByteArray();
    }
    // The block above has ended the painter and destroyed the writer, so the PDF is complete here.
    return bytes;
}
