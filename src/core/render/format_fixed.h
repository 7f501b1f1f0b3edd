// Fixed-point text of a single-precision value.
#pragma once

#include <string>

// An optional "-", the integer digits (at least "0"), ".", then exactly
// `nDecimals` decimals, rounded half away from zero on the value's
// 17-significant-digit decimal expansion. The point is always "." whatever
// the locale. Not-a-number reads "nan", infinities "inf" and "-inf".
std::string FormatFixed(float fValue, int nDecimals);

// printf's "%0.<n>f" of the value widened to double, without the locale.
std::string FormatPrintfFixed(double dValue, int nDecimals);
