// Printing glue: what a view learns about the page it prints or previews.
// OnDraw(QPainter*) draws screen, printer and preview alike; it asks
// IsPrinting(pDC) and GetDeviceCaps(pDC, HORZRES / VERTRES / LOGPIXELSX /
// LOGPIXELSY) to size its output for the page.
#pragma once

#include <QRect>

class QPainter;
class QPrinter;

enum : int { HORZRES = 8, VERTRES = 10, LOGPIXELSX = 88, LOGPIXELSY = 90 };

// True when the painter paints on a printer (print or print preview).
bool IsPrinting(const QPainter* pDC);

// On a printer: HORZRES x VERTRES is the page rectangle in device pixels,
// LOGPIXELSX/Y its resolution. On any other device: its size in pixels and
// logical resolution. 0 for an unknown index or a painter without a device.
int GetDeviceCaps(const QPainter* pDC, int nIndex);

struct CPrintInfo {
    QPrinter* m_pPrinter = nullptr; // the printer being printed or previewed
    bool m_bPreview = false;        // print preview: no print dialog
    bool m_bDirect = false;         // print at once, without the print dialog
    bool m_bContinuePrinting = true;
    unsigned m_nCurPage = 1;
    QRect m_rectDraw;               // the page's printable area in device pixels

    // Pages are numbered from 1; a view that sets no page count prints one.
    void SetMaxPage(unsigned n) { m_nMaxPage = n; }
    unsigned GetMinPage() const { return 1; }
    unsigned GetMaxPage() const { return m_nMaxPage; }

private:
    unsigned m_nMaxPage = 1;
};
