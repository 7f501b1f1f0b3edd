// The visible part of an image at a zoom other than 1:1, pixel by pixel as
// ImagePixelAt picks them, so that what a click measures is what it shows.
#pragma once

#include <QImage>
#include <QRect>

#include "gui/image/image_zoom.h"

// The view pixels `visible` (scrolled content coordinates) of `source`
// (top row first) at `zoom`; outside the image they are left transparent.
QImage ZoomedPart(const QImage& source, const CZoom& zoom, const QRect& visible);
