// A results table on paper: the header and the rows in the order the view
// shows them, as many rows a page as fit, in a font small enough for every
// column to fit the page's width (but not below a legible size: columns
// past the edge are then left off). Rows of particles touching the border
// are shaded, as on screen.
#pragma once

#include <QFont>
#include <QRect>
#include <vector>

class CResultsModel;
class QAbstractItemModel;
class QPainter;

class CResultsPrintLayout {
public:
    // Lays out `shown` (the view's rows, header data from `model`) on a
    // page of `page` device pixels at `dpi`.
    CResultsPrintLayout(const QAbstractItemModel& shown, const QRect& page, int dpi);

    unsigned Pages() const { return m_nPages; }
    void PrintPage(QPainter* pDC, const QAbstractItemModel& shown, unsigned page) const;

private:
    QFont m_font;
    int m_nLine = 1;         // a row's height
    int m_nRowsPerPage = 1;
    unsigned m_nPages = 1;
    QRect m_page;
    std::vector<int> m_widths; // per column; columns that do not fit are left off
};
