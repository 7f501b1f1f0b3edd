// A graph page out of its window: as SVG, a PNG picture or a PDF page for
// the clipboard and File Export, painted as the window paints it. An
// exported sheet carries the line that says what it shows below the page;
// the clipboard's pictures are the page alone.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include "core/graph/graph_data.h"
#include "core/render/primitives.h"

class CGraphDoc;

struct CGraphSheet {
    CPrimitiveList prims; // the page, then the footer when there is one
    QSize canvas;         // the window's size, taller by the footer's strip
};

// Page nPage of the record laid out as in a window of `window`'s size, with
// `footer` under its frame unless empty. No primitives when the page draws
// nothing.
CGraphSheet GraphSheet(const GRAPHDATA& data, int nPage, QSize window, const QString& footer);

// The line under the document's exported and printed pages: its title, the
// image it came from, the limits and today's date.
QString SheetFooter(const CGraphDoc& doc);

QByteArray SheetSvg(const CGraphSheet& sheet);
// Painted at `scale` times the canvas on white, the resolution set so that
// it shows at the canvas's size.
QImage SheetImage(const CGraphSheet& sheet, int scale);
QByteArray SheetPng(const CGraphSheet& sheet, int scale);
// One vector page of the canvas's size (a unit a 96th of an inch); empty
// when the PDF could not be made.
QByteArray SheetPdf(const CGraphSheet& sheet, const QString& title);
