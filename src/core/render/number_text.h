// Numbers and fields in tables meant for other programs: the shortest text
// that reads back as the same float, and a CSV field quoted where needed.
#pragma once

#include <string>

// "0.05", "1234", "1e-07"; "nan", "inf" and "-inf" as such. No locale.
std::string NumberText(float value);
// The same for a double: lengths in an image's unit, which no float held.
std::string NumberText(double value);
// A CSV field (RFC 4180): as it is, or quoted with its quotes doubled when
// it holds a comma, a quote or a line end.
std::string CsvField(const std::string& text);
