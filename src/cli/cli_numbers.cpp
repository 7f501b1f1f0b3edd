#include "cli_numbers.h"

#include <cerrno>
#include <cstdlib>

bool ParseWholeNumber(const std::string& s, long lo, long hi, int32_t* out)
{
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
