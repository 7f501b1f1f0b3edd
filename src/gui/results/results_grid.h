// A table's grid lines where the table itself would draw them, as filled
// one-pixel rectangles: the style's lines are drawn a pixel at a time, and
// on a screen of results took a sixth of the frame. Left to right, without
// hidden sections or spans, as the results table is; the table's own grid
// is turned off by its pen (Qt::NoPen), which keeps its cells' places.
#pragma once

class QColor;
class QPainter;
class QRegion;
class QTableView;

void PaintTableGrid(const QTableView& table, QPainter& painter, const QRegion& region, const QColor& color);
