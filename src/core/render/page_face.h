// The one face and weight every page text is set in.
#pragma once

#include <cstdint>

constexpr int32_t kNormalWeight = 400;
inline constexpr char kFace[] = "Times New Roman";
