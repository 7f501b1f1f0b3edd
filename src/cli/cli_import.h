// Images that are not bitmaps, read by Qt's image readers in the module
// zandry-import.so beside this program, loaded on the first such image: a
// run on bitmaps alone does not load Qt's libraries.
#pragma once

#include <string>
#include <vector>

#include "core/image/grey_threshold.h"
#include "core/image/pixel_budget.h"

// As ImportGreyImage (import/image_import.h); false with one line in *pWhy
// also when the module cannot be loaded.
bool ImportThroughModule(const std::string& path, CGreyImage* pImage, std::string* pWhy, const CPixelBudget& budget);
// As ImportGreyImageBytes (a pipe's bytes).
bool ImportBytesThroughModule(const std::vector<uint8_t>& bytes, CGreyImage* pImage, std::string* pWhy,
                              const CPixelBudget& budget);
// As ImportDeclaredPixels; 0 also when the module cannot be loaded.
uint64_t DeclaredPixelsThroughModule(const std::string& path);
