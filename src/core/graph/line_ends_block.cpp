/*
 * Packs the sixteen line ends into a checksummed 80-byte block, and checks and unpacks such a
 * block. Encoding and SetLineEnds each list the four arrays in the same order, and the two lists
 * must stay alike or ends would land in the wrong array.
 */
#include "core/graph/line_ends_block.h"

#include <cstring>

#include "core/graph/crc32.h"

namespace {

constexpr char kTag[4] = {'Z', 'F', 'I', 'T'};
constexpr uint32_t kVersion = 1;
constexpr uint32_t kEndsBytes = 64;
constexpr size_t kEndsAt = 12;
constexpr size_t kCrcAt = 76;

void PutU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

uint32_t GetU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

} // namespace

bool GraphHasLines(const GRAPHDATA& data)
{
    for (int p = 0; p < 4; ++p)
        if (data.nLines[p] != 0)
            return true;
    return false;
}

void EncodeLineEndsBlock(const GRAPHDATA& data, uint8_t block[kLineEndsBlockBytes])
{
    std::memcpy(block, kTag, 4);
    PutU32(block + 4, kVersion);
    PutU32(block + 8, kEndsBytes);
    const int32_t* rows[4] = {data.xLine1From, data.xLine1To, data.xLine2From, data.xLine2To};
    // Row r, page p lies at 12 + 4 * (4r + p): xLine2From[1] has r = 2 and p = 1, so it starts at
    // byte 48.
    for (int r = 0; r < 4; ++r)
        for (int p = 0; p < 4; ++p)
            PutU32(block + kEndsAt + 4 * (4 * r + p), uint32_t(rows[r][p]));
    // Has to come last, as the checksum covers the 76 bytes before it.
    PutU32(block + kCrcAt, Crc32(block, kCrcAt));
}

bool DecodeLineEndsBlock(const uint8_t block[kLineEndsBlockBytes], int32_t ends[16])
{
    // Everything is checked before ends[] is written, so a failed block leaves the caller's array
    // as it was.
    if (std::memcmp(block, kTag, 4) != 0 || GetU32(block + 4) != kVersion || GetU32(block + 8) != kEndsBytes ||
        GetU32(block + kCrcAt) != Crc32(block, kCrcAt))
        return false;
    for (int i = 0; i < 16; ++i)
        ends[i] = int32_t(GetU32(block + kEndsAt + 4 * i));
    return true;
}

void SetLineEnds(GRAPHDATA* pData, const int32_t ends[16])
{
    int32_t* rows[4] = {pData->xLine1From, pData->xLine1To, pData->xLine2From, pData->xLine2To};
    for (int r = 0; r < 4; ++r)
        for (int p = 0; p < 4; ++p)
            rows[r][p] = ends[4 * r + p];
}
