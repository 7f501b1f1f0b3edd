// A DIB block as the bytes of a bitmap file, and back: the form in which
// images cross the clipboard (image/bmp) and reach Qt's BMP reader.
#pragma once

#include <QByteArray>

#include "core/platform/global_memory.h"

// The 14-byte file header followed by the whole block, byte for byte (the
// 0 x 0 image of an empty file as the header alone); empty for a null
// handle or a block too short to hold its own header.
QByteArray DibToBmpBytes(HGLOBAL hDib);

// A new block holding the body of a bitmap file, or null when the bytes are
// not a bitmap the file reader would accept. A body with a 40- or 12-byte
// header is taken byte for byte; longer headers come back in the reader's
// 40-byte form.
HGLOBAL DibFromBmpBytes(const QByteArray& bytes);
