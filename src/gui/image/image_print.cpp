#include "gui/image/image_print.h"

#include <climits>
#include <cmath>

QRect ImagePrintRect(const ImagePageMetrics& page, int width, int height)
{
    if (width <= 0 || height <= 0 || page.cxPage <= 0 || page.cxInch <= 0 || page.cyInch <= 0)
        return {};
    const double across = double(page.cyInch) * double(page.cxPage) * double(height);
    const double down = double(page.cxInch) * double(width);
    const double bottom = std::trunc(across / down);
    // A very tall, narrow image is cut at the largest height a device can take.
    const int cy = bottom >= double(INT_MAX) ? INT_MAX : int(bottom);
    return QRect(0, 0, page.cxPage, cy);
}
