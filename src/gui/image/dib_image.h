// DIB blocks on Qt: which blocks draw straight from their rows, the decoded
// copy of every other kind, and drawing either into a rectangle.
#pragma once

#include <QImage>
#include <QRect>

#include "core/platform/global_memory.h"

class QPainter;

// An uncompressed 8-bit image with a colour table, positive size and all its
// rows inside the block: drawn from its rows without any copy.
bool DibDrawsFromRows(HGLOBAL hDib);

// The image decoded, top row first: an indexed image from its colour
// indexes, any other by Qt's BMP reader (the file header prepended); a null QImage when the reader cannot make sense of the block.
QImage DibDecodeImage(HGLOBAL hDib);

// The colour table as Qt colours, padded with black to 256 entries so that
// pixel values beyond a short table stay defined.
QVector<QRgb> DibColorTable256(HGLOBAL hDib);

// The stored rows of a locked block for which DibDrawsFromRows holds, as an
// Indexed8 image over the block's own bytes (bottom row first). Valid only
// while the block stays locked.
QImage DibRowsImage(const uint8_t* pDib, const QVector<QRgb>& table);

// Draws the whole image into `dest` (the painter's coordinates): pixel for
// pixel when `dest` has the image's size, stretched otherwise. Blocks that
// cannot be drawn from their rows use `decoded` (DibDecodeImage of the same
// block). Returns the number of rows drawn; 0 when nothing was drawn.
int DibDraw(QPainter& painter, const QRect& dest, HGLOBAL hDib, const QImage& decoded);
