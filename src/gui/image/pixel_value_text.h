// The status bar's words for the pixel under the pointer.
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

#include "core/platform/global_memory.h"

// "Pixel 12, 34: index 255 (255, 255, 255)" for a colour-indexed image,
// "Pixel 12, 34: grey 128" for a grey pixel of any other, "Pixel 12, 34: colour (r, g, b)"
// otherwise; column from the left, row from the top. Empty outside the image.
QString PixelValueText(HGLOBAL hDib, const QImage& decoded, const QPoint& pixel);
