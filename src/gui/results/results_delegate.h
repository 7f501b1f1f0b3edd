// How a cell of a results table is drawn: its text on one line, numbers
// right-aligned, on the row's tint or the selection, elided when the column
// is too narrow. Plain text drawn at a point, without the style's text
// layout, so that a screen of thousands of cells paints within a frame:
// numbers as runs of glyphs looked up once per character.
#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QStyledItemDelegate>
#include <array>

class CResultsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The font the glyphs below belong to; by character code (-1: not
    // looked up yet, 0: none), and the run being drawn.
    mutable QFont m_font;
    mutable QRawFont m_rawFont;
    mutable std::array<quint32, 128> m_glyphs{};
    mutable std::array<qreal, 128> m_advances{};
    mutable QList<quint32> m_runGlyphs;
    mutable QList<QPointF> m_runPositions;
};
