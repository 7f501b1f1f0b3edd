// How a cell of a results table is drawn: its text on one line, numbers
// right-aligned, on the row's tint or the selection, elided when the column
// is too narrow. Plain text drawn at a point, without the style's text
// layout, so that a screen of thousands of cells paints within a frame.
#pragma once

#include <QStyledItemDelegate>

class CResultsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
