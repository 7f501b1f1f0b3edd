// A scale as typed: the number of pixels per unit and the unit's name, as
// the command line and the image attributes dialog take them. The name goes
// into column names and JSON keys, so it is kept to a few safe characters.
#pragma once

#include <string>

constexpr size_t kMaxUnitNameBytes = 16;

// The scales taken, in pixels per unit: within them every length and area
// of an image within the pixel budgets, in the unit, is a number a double
// holds, neither inf nor 0.
constexpr double kMinPixelsPerUnit = 1e-9;
constexpr double kMaxPixelsPerUnit = 1e9;
// The range as the refusals name it.
constexpr const char* kPixelsPerUnitRange = "from 1e-9 to 1e9";

// The whole text read as a decimal number from kMinPixelsPerUnit to
// kMaxPixelsPerUnit; false otherwise.
bool ReadPixelsPerUnit(const std::string& text, double* pValue);

// Empty when `unit` can name a unit: 1 to kMaxUnitNameBytes bytes of ASCII
// letters and digits, '_', and the micro sign, Greek mu or the angstrom
// sign (UTF-8); else why not, in a few words.
std::string UnitNameWhyNot(const std::string& unit);
