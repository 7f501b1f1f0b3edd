// The image view's zoom as an exact fraction, its steps, and which image
// pixel a point of the view shows.
#pragma once

#include <QPoint>
#include <QSize>
#include <cstdint>

struct CZoom {
    int32_t num = 1; // view pixels ...
    int32_t den = 1; // ... per this many image pixels

    double Factor() const { return double(num) / double(den); }
    bool operator==(const CZoom& o) const { return int64_t(num) * o.den == int64_t(o.num) * den; }
};

// Zoom In and Zoom Out go from step to step: 1/16 ... 1 ... 16.
CZoom ZoomIn(const CZoom& z);
CZoom ZoomOut(const CZoom& z);
// The largest zoom that shows the whole image in the area (at most 16).
CZoom FitZoom(const QSize& image, const QSize& area);

// The image's size on the view, whole view pixels holding every image pixel.
QSize ZoomedSize(const QSize& image, const CZoom& z);

// The image pixel (column from the left, row from the top) the view pixel
// at `viewPixel` (scrolled content coordinates) shows: the one its centre
// falls in, as the nearest-pixel drawing picks it.
QPoint ImagePixelAt(const QPoint& viewPixel, const CZoom& z);

// "Zoom 1:4", "Zoom 3:1", "Zoom 2:3" for the status bar.
QString ZoomText(const CZoom& z);
