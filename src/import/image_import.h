// Images that are not indexed bitmaps, read with Qt's image readers into
// grey levels for a threshold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/image/dib_file.h" // IsIndexedBitmapFile, which needs no Qt
#include "core/image/grey_threshold.h"
#include "core/image/pixel_budget.h"

class QImage;

// The resolution a decoded image's file states, in dots per metre; 0 and 0
// when its reader found none (Qt then gives a new image's default, which
// follows the screen).
void StatedDotsPerMetre(const QImage& image, int32_t* pX, int32_t* pY);

// The most pixels an imported image may declare whatever the budget: Qt's
// readers address an image's bytes in an int.
constexpr uint64_t kMaxImportPixels = uint64_t(1) << 28;

// Reads the image at `path` with Qt's readers: 16-bit grey and 16-bit colour
// keep their 0..65535 scale, everything else becomes 0..255; colour pixels
// by GreyOfRgb, alpha ignored. The declared size is checked against
// kMaxImportPixels and `budget` before the image is decoded: the budget
// counts, per pixel, the bytes of the decoded copy in the reader's format
// and the two of the grey level. The decoded copy is turned into grey
// levels a few rows at a time, so nothing else of its size is held. False
// with one line in *pWhy when it cannot be read.
bool ImportGreyImage(const std::string& path, CGreyImage* pImage, std::string* pWhy,
                     const CPixelBudget& budget = CPixelBudget());

// The same from the bytes of a file already read (a pipe's).
bool ImportGreyImageBytes(const std::vector<uint8_t>& bytes, CGreyImage* pImage, std::string* pWhy,
                          const CPixelBudget& budget = CPixelBudget());

// Width times height as the image's header declares them; 0 when it cannot
// be read or states no size.
uint64_t ImportDeclaredPixels(const std::string& path);
