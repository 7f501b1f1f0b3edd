// Whole numbers in option values.
#pragma once

#include <cstdint>
#include <string>

// The whole of s as a decimal number from lo to hi, read as strtol reads it
// (leading white space and a sign allowed); false for anything else.
bool ParseWholeNumber(const std::string& s, long lo, long hi, int32_t* out);

// The same for a count or an index: s must begin with a digit.
bool ParseDigits(const std::string& s, long lo, long hi, int32_t* out);

// A count from lo to hi that may not fit 32 bits: digits only.
bool ParseCount64(const std::string& s, uint64_t lo, uint64_t hi, uint64_t* out);
