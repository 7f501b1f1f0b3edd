/*
 * Fits an image to the printable page, trying the full width first and falling back to the full
 * height.
 */
#include "gui/image/image_print.h"

#include <cmath>

QRect ImagePrintRect(const ImagePageMetrics& page, int width, int height)
{
    if (width <= 0 || height <= 0 || page.cxPage <= 0 || page.cyPage <= 0 || page.cxInch <= 0 || page.cyInch <= 0)
        return {};
    const double down = std::trunc(double(page.cyInch) * double(page.cxPage) * double(height) /
                                   (double(page.cxInch) * double(width)));
    // Compared while still a double, so a height too large for int is not converted.
    if (down <= double(page.cyPage))
        return QRect(0, 0, page.cxPage, int(down));
    const double across = std::trunc(double(page.cxInch) * double(page.cyPage) * double(width) /
                                     (double(page.cyInch) * double(height)));
    return QRect(0, 0, int(across), page.cyPage);
}
