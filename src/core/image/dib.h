// The DIB block: a packed device-independent bitmap (header, colour table,
// bottom-up pixel rows padded to 4 bytes) in one movable memory block.
#pragma once

#include <cstdint>
#include <vector>

#include "core/platform/global_memory.h"

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_RLE8 = 1;
constexpr uint32_t BI_RLE4 = 2;

// Little-endian field access, safe for unaligned bytes.
inline uint16_t DibReadU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t DibReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline int32_t DibReadS32(const uint8_t* p) { return static_cast<int32_t>(DibReadU32(p)); }
inline void DibWriteU16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void DibWriteU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// Header kind is told by the first word alone: exactly 40 is an info header,
// anything else a core header.
inline bool DibIsInfoHeader(const uint8_t* pDib) { return DibReadU32(pDib) == kInfoHeaderSize; }

// The accessors read the header of whatever block they are given.
uint8_t* DibBitsPtr(uint8_t* pDib);
const uint8_t* DibBitsPtr(const uint8_t* pDib);
int32_t DibPixelWidth(const uint8_t* pDib);
int32_t DibPixelHeight(const uint8_t* pDib);
uint16_t DibColorTableBytes(const uint8_t* pDib);
uint16_t DibColorCount(const uint8_t* pDib);
uint16_t DibBitCount(const uint8_t* pDib);
// Compression of an info header; BI_RGB for a core header.
uint32_t DibCompression(const uint8_t* pDib);
// Bytes of one stored row: ((W * B + 31) / 32) * 4, in 64 bits.
uint64_t DibRowBytes(int64_t width, unsigned bitCount);

struct PALETTEENTRY {
    uint8_t peRed;
    uint8_t peGreen;
    uint8_t peBlue;
    uint8_t peFlags;
};

// The logical palette's entries in colour table order; empty when the handle
// is null or the image has no colour table (the "no palette" answer).
std::vector<PALETTEENTRY> DibMakePalette(HGLOBAL hDib);

// A new block with the same size and bytes, or null.
HGLOBAL DibDuplicate(HGLOBAL hDib);

// A new uncompressed 8-bit image of w x h (both positive), bottom-up: an
// info header declaring nClrUsed colours (0: all 256), a zeroed table of
// nTable entries, zeroed rows of DibRowBytes(w, 8) bytes. Null without
// memory.
HGLOBAL DibAllocate8(int32_t w, int32_t h, uint32_t nTable, uint32_t nClrUsed);

// Whether the block's rows can be read in place, one byte per pixel: an
// uncompressed 8-bit image with a colour table, positive width and height,
// at most kMaxAnalysablePixelBytes of rows, and all its rows inside the
// block. Every other indexed image is read through its decoded colour
// indexes (DibWhyNotIndexed in dib_indexes.h gives the verdict).
constexpr uint32_t kMaxAnalysablePixelBytes = 0x7FFFFFFF;
bool DibIsAnalysable(HGLOBAL hDib);
