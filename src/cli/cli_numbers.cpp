/*
 * Reads whole numbers from text; the output is written only on success.
 */
#include "cli_numbers.h"

#include <cerrno>
#include <cstdlib>

bool ParseWholeNumber(const std::string& s, long lo, long hi, int32_t* out)
{
    // strtol would take an empty text as 0 with nothing left over.
    if (s.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (errno || *end || v < lo || v > hi)
        return false;
    *out = static_cast<int32_t>(v);
    return true;
}

bool ParseDigits(const std::string& s, long lo, long hi, int32_t* out)
{
    return !s.empty() && s[0] >= '0' && s[0] <= '9' && ParseWholeNumber(s, lo, hi, out);
}

bool ParseCount64(const std::string& s, uint64_t lo, uint64_t hi, uint64_t* out)
{
    // Nineteen digits are at most 9999999999999999999, below 2^64, so strtoull cannot overflow.
    if (s.empty() || s.size() > 19 || s.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const uint64_t v = std::strtoull(s.c_str(), nullptr, 10);
    if (v < lo || v > hi)
        return false;
    *out = v;
    return true;
}
