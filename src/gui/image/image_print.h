// Where a printed or previewed image goes on the page.
#pragma once

#include <QRect>

// The page's measures the printed image is sized by, as the device reports
// them: the printable width in device pixels (HORZRES) and the pixels per
// inch across and down (LOGPIXELSX, LOGPIXELSY).
struct ImagePageMetrics {
    int cxPage = 0;
    int cxInch = 0;
    int cyInch = 0;
};

// The destination of a W x H image: the full printable width, and a height
// that keeps the image's proportions on the device's own pixel aspect,
// trunc(cyInch * cxPage * H / (cxInch * W)) with both products in floating
// point. Empty when the image or the measures are empty.
QRect ImagePrintRect(const ImagePageMetrics& page, int width, int height);
