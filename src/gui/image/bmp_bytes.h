// A DIB block as the bytes of a bitmap file, and back: the form in which
// images cross the clipboard (image/bmp) and reach Qt's BMP reader.
#pragma once

#include <QByteArray>
#include <QString>

#include "core/platform/global_memory.h"

// The bitmap file saving would write for the block, byte for byte (the
// block itself is not touched). A block saving refuses travels as well as
// it can: a 0 x 0 image as the 14-byte header alone, a core header with its
// header, table and rows, anything else as the whole block behind a file
// header. Empty for a null handle, a block too short for its own header,
// or no memory.
QByteArray DibToBmpBytes(HGLOBAL hDib);

// A new block read from the bytes by the bitmap file reader and nothing
// else; null when it refuses them, with its reason in *pWhy.
HGLOBAL DibFromBmpBytes(const QByteArray& bytes, QString* pWhy = nullptr);
