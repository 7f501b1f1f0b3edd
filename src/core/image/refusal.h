// The readers' checks return false with their reason, when one is asked for.
#pragma once

#include <string>

inline bool Refuse(std::string* pWhy, const char* why)
{
    if (pWhy)
        *pWhy = why;
    return false;
}
