#include "core/analysis/limits_correction.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>
#include <cstring>
#include <string>
#include <utility>

namespace {

std::string FirstChars(const char* text)
{
    if (!text)
        return std::string();
    return std::string(text, strnlen(text, kLimitFieldChars));
}

// The index of the first character of s that is not white space.
size_t SkipSpace(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    return i;
}

// Takes one '+' or '-' at s[*i]; true when it was '-'.
bool TakeSign(const std::string& s, size_t* i)
{
    if (*i < s.size() && (s[*i] == '+' || s[*i] == '-'))
        return s[(*i)++] == '-';
    return false;
}

bool IsDigitAt(const std::string& s, size_t i)
{
    return i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]));
}

} // namespace

float ReadLimitFloat(const char* text)
{
    const std::string s = FirstChars(text);
    size_t i = SkipSpace(s);
    const bool negative = TakeSign(s, &i);
    // The number part: digits, optional decimal mark and digits, optional exponent.
    size_t j = i;
    size_t digits = 0;
    while (IsDigitAt(s, j))
        ++j, ++digits;
    // A comma is read as the decimal mark too, as typed where it is one.
    size_t mark = std::string::npos;
    if (j < s.size() && (s[j] == '.' || s[j] == ',')) {
        mark = j;
        ++j;
        while (IsDigitAt(s, j))
            ++j, ++digits;
    }
    if (digits == 0)
        return 0.0f;
    if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
        size_t k = j + 1;
        TakeSign(s, &k);
        if (IsDigitAt(s, k)) {
            while (IsDigitAt(s, k))
                ++k;
            j = k;
        }
    }
    std::string number = s.substr(i, j - i);
    if (mark != std::string::npos)
        number[mark - i] = '.';
    double value = 0.0;
    if (std::from_chars(number.data(), number.data() + number.size(), value).ec == std::errc::result_out_of_range) {
        // Too large reads as infinity, too small as 0, as a decimal reading gives.
        const size_t e = s.find_first_of("eE", i);
        value = e < j && e + 1 < j && s[e + 1] == '-' ? 0.0 : HUGE_VAL;
    }
    // Read as a double, stored in single precision.
    return static_cast<float>(negative ? -value : value);
}

int32_t ReadLimitInt(const char* text)
{
    const std::string s = FirstChars(text);
    size_t i = SkipSpace(s);
    const bool negative = TakeSign(s, &i);
    long long value = 0;
    for (size_t j = i; IsDigitAt(s, j); ++j)
        value = value * 10 + (s[j] - '0'); // at most 8 digits: no overflow
    return static_cast<int32_t>(negative ? -value : value);
}

void CorrectLimits(float* pMin, float* pMax, int32_t* pSteps)
{
    for (float* p : {pMin, pMax}) {
        if (!(*p >= 0.0f))
            *p = 0.0f;
        if (*p > kLimitMaxFraction)
            *p = kLimitMaxFraction;
    }
    if (*pMin > *pMax)
        std::swap(*pMin, *pMax);
    if (*pSteps < 1)
        *pSteps = 1;
    if (*pSteps > kLimitMaxSteps)
        *pSteps = kLimitMaxSteps;
}

void CorrectLimitsFromText(const char* minText, const char* maxText, const char* stepsText, float* pMin,
                           float* pMax, int32_t* pSteps)
{
    *pMin = ReadLimitFloat(minText);
    *pMax = ReadLimitFloat(maxText);
    *pSteps = ReadLimitInt(stepsText);
    CorrectLimits(pMin, pMax, pSteps);
}
