// The uncompressed 8-bit twin of an indexed bitmap (1 or 4 bits, or RLE):
// the same colour indexes and colours, so every measurement is the same,
// decoded once for all the particles of the image instead of once each.
#pragma once

#include <string>

#include "core/platform/global_memory.h"

// A new block, or null with the reason in *pWhy (DibWhyNotIndexed, or out
// of memory).
HGLOBAL DibIndexedTwin(HGLOBAL hDib, std::string* pWhy);
