// CRC-32 as zlib computes it: reflected polynomial 0xEDB88320, all ones in
// and out. crc32("123456789") = 0xCBF43926.
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t Crc32(const uint8_t* bytes, size_t count);
