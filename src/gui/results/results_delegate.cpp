#include "gui/results/results_delegate.h"

#include <QGlyphRun>
#include <QPainter>
#include <cstring>

namespace {

// The characters of a plain number: fonts set figures side by side
// without kerning, so their glyphs at their advances are what the text's
// layout gives (letters, as in a path, may be kerned).
constexpr char kNumberChars[] = "0123456789.-+";

// Looks up the glyphs of a number's text in the cache, laid out side by
// side from x = 0; false for any other text or a character the font has no
// glyph for.
bool NumberGlyphs(const QRawFont& font, const QFont& qfont, std::array<quint32, 128>& glyphs,
                  std::array<qreal, 128>& advances, const QString& text, QList<quint32>* pGlyphs,
                  QList<QPointF>* pPositions, qreal* pWidth)
{
    if (text.isEmpty())
        return false;
    pGlyphs->clear();
    pPositions->clear();
    qreal x = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0 || u >= 128 || !std::strchr(kNumberChars, char(u)))
            return false;
        const size_t i = u;
        if (glyphs[i] == quint32(-1)) {
            const QList<quint32> one = font.glyphIndexesForString(QString(c));
            glyphs[i] = one.size() == 1 ? one.front() : 0;
            advances[i] = QFontMetricsF(qfont).horizontalAdvance(c);
        }
        if (glyphs[i] == 0)
            return false;
        pGlyphs->push_back(glyphs[i]);
        pPositions->push_back(QPointF(x, 0));
        x += advances[i];
    }
    *pWidth = x;
    return true;
}

} // namespace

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
    const bool right = index.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight;
    const int y = area.top() + (area.height() - fm.height()) / 2 + fm.ascent();
    QString text = index.data(Qt::DisplayRole).toString();

    // Numbers, most of the cells: their glyphs from the cache, drawn as
    // they are (shaping every cell's text would take most of a frame).
    if (m_font != option.font || !m_rawFont.isValid()) {
        m_font = option.font;
        m_rawFont = QRawFont::fromFont(option.font);
        m_glyphs.fill(quint32(-1));
    }
    qreal width = 0;
    if (m_rawFont.isValid() && NumberGlyphs(m_rawFont, option.font, m_glyphs, m_advances, text, &m_runGlyphs, &m_runPositions, &width) &&
        width <= area.width()) {
        QGlyphRun run;
        run.setRawFont(m_rawFont);
        run.setGlyphIndexes(m_runGlyphs);
        run.setPositions(m_runPositions);
        const int x = right ? area.right() + 1 - qRound(width) : area.left();
        pPainter->drawGlyphRun(QPointF(x, y), run);
    } else {
        int textWidth = fm.horizontalAdvance(text);
        if (textWidth > area.width()) {
            text = fm.elidedText(text, Qt::ElideMiddle, area.width());
            textWidth = fm.horizontalAdvance(text);
        }
        const int x = right ? area.right() + 1 - textWidth : area.left();
        pPainter->drawText(QPoint(x, y), text);
    }
    if (option.state & QStyle::State_HasFocus) {
        pPainter->setPen(QPen(option.palette.color(QPalette::Text), 1, Qt::DotLine));
        pPainter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
}
