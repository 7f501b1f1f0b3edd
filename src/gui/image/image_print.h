// Where a printed or previewed image goes on the page.
#pragma once

#include <QRect>

// The page's measures the printed image is sized by, as the device reports
// them: the printable width and height in device pixels (HORZRES, VERTRES)
// and the pixels per inch across and down (LOGPIXELSX, LOGPIXELSY).
struct ImagePageMetrics {
    int cxPage = 0;
    int cxInch = 0;
    int cyInch = 0;
    int cyPage = 0;
};

// The destination of a W x H image, keeping the image's proportions on the
// device's own pixel aspect: the full printable width and the height
// trunc(cyInch * cxPage * H / (cxInch * W)) where that fits the page;
// otherwise (a landscape page, a tall image) the full printable height and
// the width trunc(cxInch * cyPage * W / (cyInch * H)), so nothing falls off
// the page. Products in floating point. Empty when the image or the
// measures are empty.
QRect ImagePrintRect(const ImagePageMetrics& page, int width, int height);
