// What zandry-measure and the import module beside it agree on: the names
// the program looks up, their types, and a version word that says which
// agreement a module was built to. A module of another version is refused
// before any of its functions is called.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/image/grey_threshold.h"
#include "core/image/pixel_budget.h"

// Raise whenever a name, a type below or what a function promises changes.
// 2: CGreyImage carries the file's resolution.
constexpr uint32_t kImportModuleVersion = 2;

using ImportVersionFunction = uint32_t (*)();
using ImportFunction = bool (*)(const std::string&, CGreyImage*, std::string*, const CPixelBudget&);
using ImportBytesFunction = bool (*)(const std::vector<uint8_t>&, CGreyImage*, std::string*, const CPixelBudget&);
using ImportDeclaredFunction = uint64_t (*)(const std::string&);

constexpr const char* kImportVersionName = "ZandryImportVersion";
constexpr const char* kImportName = "ZandryImportGreyImage";
constexpr const char* kImportBytesName = "ZandryImportGreyImageBytes";
constexpr const char* kImportDeclaredName = "ZandryImportDeclaredPixels";
