/*
 * Writes floats and doubles as their shortest round-trip text, with NaN and the infinities spelled
 * out before the conversion, and quotes CSV fields only where a special character is found.
 */
#include "core/render/number_text.h"

#include <charconv>
#include <cmath>

namespace {

// Generic so that a float is shortened as a float: 0.05f gives 0.05, while widened to double first
// it would give 0.05000000074505806.
template <typename T>
std::string ShortestText(T value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

} // namespace

std::string NumberText(float value)
{
    return ShortestText(value);
}

std::string NumberText(double value)
{
    return ShortestText(value);
}

std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}
