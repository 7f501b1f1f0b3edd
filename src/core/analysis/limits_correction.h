// Correction of measurement limits typed as text: never refused, silently
// brought into range. Every front-end corrects its input through these.
#pragma once

#include <cstdint>

constexpr int kLimitFieldChars = 8;    // characters of each field that are read
constexpr float kLimitMaxFraction = 0.6f;
constexpr int32_t kLimitMaxSteps = 5000;

// Reads a decimal number from at most the first 8 characters of `text`:
// leading white space, optional sign, digits with an optional decimal mark
// (a point or a comma) and exponent, stopping at the first character that
// does not fit; 0 when the text does not begin with a number. Independent
// of the C locale.
float ReadLimitFloat(const char* text);
int32_t ReadLimitInt(const char* text);

// Clamps both fractions to 0 ... 0.6 (a value that is not >= 0 becomes 0),
// swaps them when the smallest is larger, clamps the steps to 1 ... 5000.
void CorrectLimits(float* pMin, float* pMax, int32_t* pSteps);

// Both of the above on the three fields' texts.
void CorrectLimitsFromText(const char* minText, const char* maxText, const char* stepsText, float* pMin,
                           float* pMax, int32_t* pSteps);
