/*
 * Lets drawing code ask about its target through the painter alone, whether printer or screen.
 * Both functions look at the type of the painter's device and accept a null painter.
 */
#include "gui/framework/print_info.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>

bool IsPrinting(const QPainter* pDC)
{
    return pDC && pDC->device() && pDC->device()->devType() == QInternal::Printer;
}

int GetDeviceCaps(const QPainter* pDC, int nIndex)
{
    if (!pDC || !pDC->device())
        return 0;
    QPaintDevice* pDevice = pDC->device();
    if (pDevice->devType() == QInternal::Printer) {
        // The device type checked above is what allows this cast; the page rectangle is only
        // available from QPrinter.
        auto* pPrinter = static_cast<QPrinter*>(pDevice);
        const QRectF page = pPrinter->pageRect(QPrinter::DevicePixel);
        switch (nIndex) {
        // Fractions of a pixel are cut off, so the size never exceeds the page.
        case HORZRES: return int(page.width());
        case VERTRES: return int(page.height());
        case LOGPIXELSX:
        case LOGPIXELSY: return pPrinter->resolution();
        default: return 0;
        }
    }
    switch (nIndex) {
    case HORZRES: return pDevice->width();
    case VERTRES: return pDevice->height();
    case LOGPIXELSX: return pDevice->logicalDpiX();
    case LOGPIXELSY: return pDevice->logicalDpiY();
    default: return 0;
    }
}
