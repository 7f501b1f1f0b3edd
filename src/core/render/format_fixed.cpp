/*
 * Turns numbers into fixed-point text in two ways, both on to_chars. FormatFixed expands the value
 * to 17 significant digits and rounds that digit string by hand, while FormatPrintfFixed leaves
 * the rounding to to_chars. Both handle NaN and infinities first and treat a negative decimal
 * count as 0.
 */
#include "core/render/format_fixed.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace {

constexpr int kSignificant = 17;

std::string NonFiniteText(double d)
{
    if (std::isnan(d))
        return "nan";
    return d < 0 ? "-inf" : "inf";
}

} // namespace

std::string FormatFixed(float fValue, int nDecimals)
{
    const double d = fValue;
    if (!std::isfinite(d))
        return NonFiniteText(d);
    if (nDecimals < 0)
        nDecimals = 0;

    // The 17-digit expansion "d.dddddddddddddddde±x": to_chars never looks
    // at the locale, so the digits are the same under any LC_NUMERIC.
    char buf[64];
    const std::to_chars_result res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(d), std::chars_format::scientific, kSignificant - 1);
    std::string digits;
    const char* p = buf;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    int exponent = 0;
    if (p < res.ptr) {
        const char* e = p + 1;
        // from_chars accepts a minus sign but no plus.
        if (e < res.ptr && *e == '+')
            ++e;
        std::from_chars(e, res.ptr, exponent);
    }

    // Digit of place value 10^place (0 beyond the expansion).
    auto digitAt = [&](int place) -> int {
        // The first digit has place value 10^exponent. For 0.05 the exponent is -2, so place -2 is
        // index 0, while places 0 and -1 give negative indexes and read as 0.
        const int idx = exponent - place;
        return (idx >= 0 && idx < static_cast<int>(digits.size())) ? digits[idx] - '0' : 0;
    };

    // Places from the highest integer digit down to 10^-n.
    const int high = exponent > 0 ? exponent : 0;
    std::string kept;
    for (int place = high; place >= -nDecimals; --place)
        kept += static_cast<char>('0' + digitAt(place));

    // One digit past the last kept one decides, and the carry may run through the whole string:
    // 9.96 at one decimal keeps "99", which turns into "00" and gains a leading 1, printed as
    // 10.0.
    if (digitAt(-nDecimals - 1) >= 5) {
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0; --i) {
            if (kept[i] == '9') {
                kept[i] = '0';
            } else {
                ++kept[i];
                break;
            }
        }
        if (i < 0)
            kept.insert(kept.begin(), '1');
    }

    // Counted from the right, so a digit added by the carry falls in the integer part.
    const size_t intLen = kept.size() - static_cast<size_t>(nDecimals);
    size_t first = 0;
    while (first + 1 < intLen && kept[first] == '0')
        ++first;

    std::string out;
    if (d < 0)
        out += '-';
    out.append(kept, first, intLen - first);
    out += '.';
    out.append(kept, intLen, std::string::npos);
    return out;
}

std::string FormatPrintfFixed(double dValue, int nDecimals)
{
    if (!std::isfinite(dValue))
        return NonFiniteText(dValue);
    if (nDecimals < 0)
        nDecimals = 0;
    // Up to 39 integer digits of a widened float, or 309 of a double.
    std::string buf(360 + static_cast<size_t>(nDecimals), '\0');
    // With 0 decimals no point is written: 2.0 gives "2" here but "2." from FormatFixed.
    const std::to_chars_result res =
        std::to_chars(buf.data(), buf.data() + buf.size(), dValue, std::chars_format::fixed, nDecimals);
    if (res.ec != std::errc())
        return "nan";
    buf.resize(static_cast<size_t>(res.ptr - buf.data()));
    return buf;
}
