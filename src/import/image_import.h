// Images that are not indexed bitmaps, read with Qt's image readers into
// grey levels for a threshold.
#pragma once

#include <cstdint>
#include <string>

#include "core/image/dib_file.h" // IsIndexedBitmapFile, which needs no Qt
#include "core/image/grey_threshold.h"

// The most pixels an imported image may declare: decoding holds up to 8
// bytes a pixel (16-bit colour) besides the grey copy, so 2^28 pixels
// (16384 x 16384) stay near 2 GiB, and the two-valued image stays within
// what the analysis takes.
constexpr uint64_t kMaxImportPixels = uint64_t(1) << 28;

// Reads the image at `path` with Qt's readers: 16-bit grey and 16-bit colour
// keep their 0..65535 scale, everything else becomes 0..255; colour pixels
// by GreyOfRgb, alpha ignored. The declared size is checked before the image
// is decoded. False with one line in *pWhy when it cannot be read.
bool ImportGreyImage(const std::string& path, CGreyImage* pImage, std::string* pWhy);
