// Images on the clipboard: the block itself as image/bmp, so that a copy
// pastes back byte for byte, plus the decoded image for programs that only
// take pictures.
#pragma once

#include <QString>

#include "core/platform/global_memory.h"

class QMimeData;

// The clipboard format of a block: a bitmap file whose body is the block.
inline const QString kImageMimeType = QStringLiteral("image/bmp");

// New mime data for a copy of the block (owned by the caller), or null when
// there is no block to offer.
QMimeData* ImageMimeData(HGLOBAL hDib);

// Whether the mime data offers an image in any form.
bool ImageMimeDataHasImage(const QMimeData* pData);

// A new block from the mime data, owned by the caller: image/bmp when it
// holds a bitmap the file reader accepts, else the offered image converted
// with Qt's BMP writer; null when neither gives a block.
HGLOBAL ImageBlockFromMimeData(const QMimeData* pData);
