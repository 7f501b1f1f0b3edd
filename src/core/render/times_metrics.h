// Advance widths of the Times face the pages ask for, so that a drawing
// can place centred text without a font engine.
#pragma once

#include <string>

// Average character width of the face in em units: the width a font's
// "average character width" names (the weighted lowercase average).
constexpr double kTimesAverageWidthEm = 821.0 / 2048.0;
// Character cell (ascent + descent) and ascent in em units.
constexpr double kTimesCellEm = (1825.0 + 443.0) / 2048.0;
constexpr double kTimesAscentEm = 1825.0 / 2048.0;

// Advance width of a UTF-8 text in em units. ASCII control characters
// (below ' ', and DEL) add nothing; the plus-minus sign is 1124/2048 em;
// any other character beyond ASCII counts as one half em.
double TimesTextWidthEm(const std::string& utf8, bool bItalic);
