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

// A new block from the mime data, owned by the caller. Offered image/bmp is
// read by the bitmap file reader alone: bytes it refuses are refused, never
// decoded another way. Without image/bmp, the offered image is converted
// with Qt's BMP writer. Null when no block results; *pWhy then says why in
// a sentence for the user (empty when nothing was offered at all).
HGLOBAL ImageBlockFromMimeData(const QMimeData* pData, QString* pWhy = nullptr);
