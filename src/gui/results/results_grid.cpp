/*
 * Draws the grid of the visible cells over a table already painted. Each rectangle of the region
 * is clipped to where rows and columns end, its corners are turned into ranges of visual indexes
 * by the headers, and a line is filled for each row and column in them.
 */
#include "gui/results/results_grid.h"

#include <QHeaderView>
#include <QPainter>
#include <QRegion>
#include <QTableView>
#include <algorithm>

void PaintTableGrid(const QTableView& table, QPainter& painter, const QRegion& region, const QColor& color)
{
    const QHeaderView& columns = *table.horizontalHeader();
    // Three rows of 20 pixels scrolled by 10 give a lastY of 60 - 10 - 1 = 49.
    const QHeaderView& rows = *table.verticalHeader();
    // The last pixel of the rows and of the columns: no line beyond them.
    const int lastX = columns.length() - columns.offset() - 1;
    const int lastY = rows.length() - rows.offset() - 1;
    for (QRect area : region) {
        area.setBottom(std::min(area.bottom(), lastY));
        area.setRight(std::min(area.right(), lastX));
        int left = columns.visualIndexAt(area.left());
        int right = columns.visualIndexAt(area.right());
        if (left == -1)
            left = 0;
        if (right == -1)
            right = columns.count() - 1;
        int bottom = rows.visualIndexAt(area.bottom());
        if (bottom == -1)
            bottom = rows.count() - 1;
        // A rectangle wholly below the last row finds no row at its top and is skipped.
        const int top = rows.visualIndexAt(area.top());
        if (top == -1 || top > bottom)
            continue;
        // Each row's line at its last pixel, each column's likewise.
        for (int v = top; v <= bottom; ++v) {
            // The headers count by place on screen, the table's position and size calls by logical
            // index.
            const int row = rows.logicalIndex(v);
            const int y = table.rowViewportPosition(row) + table.rowHeight(row) - 1;
            painter.fillRect(QRect(QPoint(area.left(), y), QPoint(area.right(), y)), color);
        }
        for (int h = left; h <= right; ++h) {
            const int column = columns.logicalIndex(h);
            const int x = table.columnViewportPosition(column) + table.columnWidth(column) - 1;
            painter.fillRect(QRect(QPoint(x, area.top()), QPoint(x, area.bottom())), color);
        }
    }
}
