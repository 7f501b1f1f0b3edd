// A picture read by Qt as a 24-bit DIB block: what an image document holds
// of a PNG, TIFF or JPEG file for display, print, copy and save.
#pragma once

#include <QImage>
#include <QString>

#include "core/platform/global_memory.h"

// Null with the reason in *pWhy when there is no memory or it is over the
// pixel limit. Grey pictures become grey colour (a 16-bit one scaled to 8).
HGLOBAL DibOfColourImage(const QImage& image, QString* pWhy);
