/*
 * Fits the table to the page once, then prints any page from that result. The constructor measures
 * every text, picks the font size, keeps the columns that fit and counts the pages. PrintPage only
 * reads those values, so the model it gets should have the rows and order it had at layout.
 */
#include "gui/results/results_print.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

// The text size aimed at, and the smallest the table is shrunk to, in points.
constexpr double kPoints = 8.0;
constexpr double kSmallestPoints = 4.5;

QFont PrintFont(double points, int dpi)
{
    QFont font(QStringLiteral("Liberation Sans"));
    // A point is 1/72 inch: 8 points at 600 dpi are 66.7, rounded to 67 pixels. A pixel size must
    // be above 0.
    font.setPixelSize(std::max(1, int(points * dpi / 72.0 + 0.5)));
    return font;
}

} // namespace

CResultsPrintLayout::CResultsPrintLayout(const QAbstractItemModel& shown, const QRect& page, int dpi)
    : m_page(page)
{
    const int columns = shown.columnCount();
    const int rows = shown.rowCount();
    // The columns' widths at the aimed size, from every row's text.
    m_font = PrintFont(kPoints, dpi);
    const QFontMetrics fm(m_font);
    QFont bold = m_font;
    bold.setBold(true);
    const QFontMetrics header(bold); // the header is bold
    // Three spaces' width is added to each column, so that neighbouring texts don't run together.
    const int gap = fm.horizontalAdvance(QStringLiteral("   "));
    std::vector<int> widths(size_t(columns), 0);
    for (int c = 0; c < columns; ++c) {
        int w = header.horizontalAdvance(shown.headerData(c, Qt::Horizontal).toString());
        for (int r = 0; r < rows; ++r)
            w = std::max(w, fm.horizontalAdvance(shown.index(r, c).data().toString()));
        widths[size_t(c)] = w + gap;
    }
    int total = 0;
    for (int w : widths)
        total += w;
    // Shrunk to the page's width, down to the smallest size.
    double scale = total > page.width() ? double(page.width()) / double(total) : 1.0;
    // A total of 6000 on a page 4800 wide gives 0.8, or 6.4 points. A total of 12000 gives 0.4,
    // raised to 0.5625, which is 4.5 points.
    scale = std::max(scale, kSmallestPoints / kPoints);
    if (scale < 1.0) {
        m_font = PrintFont(kPoints * scale, dpi);
        for (int& w : widths)
            w = int(w * scale) + 1;
    }
    int x = 0;
    for (int w : widths) {
        // The first column too wide ends the list, even if a narrower one after it would fit.
        if (x + w > page.width())
            break;
        m_widths.push_back(w);
        x += w;
    }
    m_nLine = QFontMetrics(m_font).height() * 6 / 5;
    // The header on every page, then the rows.
    m_nRowsPerPage = std::max(1, page.height() / m_nLine - 1);
    // Rounded up: 81 rows at 40 a page take 3 pages. An empty table still gets one, with its
    // header.
    m_nPages = unsigned(std::max(1, (rows + m_nRowsPerPage - 1) / m_nRowsPerPage));
}

void CResultsPrintLayout::PrintPage(QPainter* pDC, const QAbstractItemModel& shown, unsigned page) const
{
    pDC->save();
    pDC->setFont(m_font);
    pDC->setPen(Qt::black);
    const QFontMetrics fm(m_font);
    auto drawRow = [&](int y, auto textOf) {
        int x = m_page.left();
        for (size_t c = 0; c < m_widths.size(); ++c) {
            const QRect cell(x, y, m_widths[c], m_nLine);
            pDC->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, textOf(int(c)));
            x += m_widths[c];
        }
    };
    int y = m_page.top();
    QFont bold = m_font;
    bold.setBold(true);
    pDC->setFont(bold);
    drawRow(y, [&](int c) { return shown.headerData(c, Qt::Horizontal).toString(); });
    pDC->setFont(m_font);
    y += m_nLine;
    pDC->drawLine(m_page.left(), y - 1, m_page.right(), y - 1);
    // Pages count from 1: page 3 at 40 rows a page starts at row 80, and with 81 rows stops after
    // it.
    const int first = int(page - 1) * m_nRowsPerPage;
    const int last = std::min(shown.rowCount(), first + m_nRowsPerPage);
    for (int r = first; r < last; ++r) {
        // A particle cut by the image's edge, shaded as its tinted row.
        if (shown.index(r, 0).data(Qt::BackgroundRole).isValid())
            pDC->fillRect(QRect(m_page.left(), y, m_page.width(), m_nLine), QColor(225, 225, 225));
        drawRow(y, [&](int c) { return shown.index(r, c).data().toString(); });
        y += m_nLine;
    }
    pDC->restore();
}
