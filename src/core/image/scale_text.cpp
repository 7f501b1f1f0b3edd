#include "core/image/scale_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

// The two-byte UTF-8 letters a unit may hold beside ASCII: µ (U+00B5),
// μ (U+03BC), Å (U+00C5).
bool IsUnitLetterPair(unsigned char a, unsigned char b)
{
    return (a == 0xC2 && b == 0xB5) || (a == 0xCE && b == 0xBC) || (a == 0xC3 && b == 0x85);
}

bool IsAsciiUnitChar(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

bool ReadPixelsPerUnit(const std::string& text, double* pValue)
{
    // Not strtod: the desktop runs in the user's locale, whose decimal mark
    // strtod would take.
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    double v = 0;
    const std::from_chars_result res = std::from_chars(first, last, v);
    if (first == last || res.ec != std::errc() || res.ptr != last || !(v >= kMinPixelsPerUnit && v <= kMaxPixelsPerUnit))
        return false;
    *pValue = v;
    return true;
}

std::string UnitNameWhyNot(const std::string& unit)
{
    if (unit.empty())
        return "the unit has no name";
    if (unit.size() > kMaxUnitNameBytes)
        return "the unit's name is longer than " + std::to_string(kMaxUnitNameBytes) + " bytes";
    for (size_t i = 0; i < unit.size(); ++i) {
        const auto c = static_cast<unsigned char>(unit[i]);
        if (IsAsciiUnitChar(c))
            continue;
        if (i + 1 < unit.size() && IsUnitLetterPair(c, static_cast<unsigned char>(unit[i + 1]))) {
            ++i;
            continue;
        }
        return "the unit's name may hold only letters, digits, _, µ, μ and Å";
    }
    return std::string();
}
