#include "gui/results/results_delegate.h"

#include <QPainter>

void CResultsDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QVariant tint = index.data(Qt::BackgroundRole);
    if (selected)
        pPainter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
    else if (tint.isValid())
        pPainter->fillRect(option.rect, tint.value<QBrush>());
    pPainter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));

    const QFontMetrics& fm = option.fontMetrics;
    const QRect area = option.rect.adjusted(4, 0, -4, 0);
    QString text = index.data(Qt::DisplayRole).toString();
    int width = fm.horizontalAdvance(text);
    if (width > area.width()) {
        text = fm.elidedText(text, Qt::ElideMiddle, area.width());
        width = fm.horizontalAdvance(text);
    }
    const bool right = index.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight;
    const int x = right ? area.right() + 1 - width : area.left();
    const int y = area.top() + (area.height() - fm.height()) / 2 + fm.ascent();
    pPainter->drawText(QPoint(x, y), text);
    if (option.state & QStyle::State_HasFocus) {
        pPainter->setPen(QPen(option.palette.color(QPalette::Text), 1, Qt::DotLine));
        pPainter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
}
