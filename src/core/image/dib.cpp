/*
 * Reads the fields of a packed bitmap by its header kind, and builds, copies and checks whole
 * blocks. The pointer accessors do no bounds checks, so a caller must first know that the block
 * holds the header; the functions that take a handle lock it and compare sizes themselves.
 */
#include "core/image/dib.h"

#include <cstring>

namespace {
uint32_t HeaderWord(const uint8_t* pDib)
{
    return DibReadU32(pDib);
}
} // namespace

uint16_t DibBitCount(const uint8_t* pDib)
{
    // A core header has 16-bit width and height, which puts its bit count four bytes earlier.
    return DibIsInfoHeader(pDib) ? DibReadU16(pDib + 14) : DibReadU16(pDib + 10);
}

uint32_t DibCompression(const uint8_t* pDib)
{
    return DibIsInfoHeader(pDib) ? DibReadU32(pDib + 16) : BI_RGB;
}

uint16_t DibColorCount(const uint8_t* pDib)
{
    if (DibIsInfoHeader(pDib)) {
        // A stated count wins; zero means the full table for the bit depth, or none above 8 bits.
        uint32_t used = DibReadU32(pDib + 32);
        if (used != 0)
            return static_cast<uint16_t>(used);
    }
    switch (DibBitCount(pDib)) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

uint16_t DibColorTableBytes(const uint8_t* pDib)
{
    unsigned entry = DibIsInfoHeader(pDib) ? 4 : 3;
    return static_cast<uint16_t>(DibColorCount(pDib) * entry);
}

const uint8_t* DibBitsPtr(const uint8_t* pDib)
{
    // With 256 colours the rows start at 40 + 1024 = 1064, or at 12 + 768 = 780 after a core
    // header.
    return pDib + HeaderWord(pDib) + DibColorTableBytes(pDib);
}

uint8_t* DibBitsPtr(uint8_t* pDib)
{
    return pDib + HeaderWord(pDib) + DibColorTableBytes(pDib);
}

int32_t DibPixelWidth(const uint8_t* pDib)
{
    // Only the info header's sizes are signed, so a negative height can come back from it.
    return DibIsInfoHeader(pDib) ? DibReadS32(pDib + 4) : int32_t(DibReadU16(pDib + 4));
}

int32_t DibPixelHeight(const uint8_t* pDib)
{
    return DibIsInfoHeader(pDib) ? DibReadS32(pDib + 8) : int32_t(DibReadU16(pDib + 6));
}

uint64_t DibRowBytes(int64_t width, unsigned bitCount)
{
    if (width <= 0)
        return 0;
    // Rounds up to whole 32-bit units: 5 pixels of 8 bits give (40 + 31) / 32 = 2 units, so 8
    // bytes.
    return ((uint64_t(width) * bitCount + 31) / 32) * 4;
}

std::vector<PALETTEENTRY> DibMakePalette(HGLOBAL hDib)
{
    std::vector<PALETTEENTRY> entries;
    CGlobalLock lock(hDib);
    if (!lock)
        return entries;
    const uint8_t* p = lock.get();
    size_t size = lock.size();
    // Telling the header kind already takes four bytes.
    if (size < 4)
        return entries;
    const bool info = DibIsInfoHeader(p);
    const size_t header = info ? kInfoHeaderSize : kCoreHeaderSize;
    const size_t stride = info ? 4 : 3;
    if (size < header)
        return entries;
    const unsigned n = DibColorCount(p);
    // A table the block cannot hold gives no palette rather than a read past it.
    if (header + size_t(n) * stride > size)
        return entries;
    entries.reserve(n);
    for (unsigned i = 0; i < n; ++i) {
        const uint8_t* q = p + header + stride * i;
        // The table stores blue, green, red, so the order is turned round here.
        entries.push_back(PALETTEENTRY{q[2], q[1], q[0], 0});
    }
    return entries;
}

HGLOBAL DibAllocate8(int32_t w, int32_t h, uint32_t nTable, uint32_t nClrUsed)
{
    const uint64_t rows = DibRowBytes(w, 8) * uint64_t(h);
    // GHND zeroes the memory, which is why the compression field, left unwritten below, reads as
    // BI_RGB.
    HGLOBAL hDib = GlobalAlloc(GHND, size_t(kInfoHeaderSize + 4 * uint64_t(nTable) + rows));
    CGlobalLock lock(hDib);
    if (!lock) {
        GlobalFree(hDib);
        return nullptr;
    }
    uint8_t* p = lock.get();
    DibWriteU32(p, kInfoHeaderSize);
    DibWriteU32(p + 4, uint32_t(w));
    DibWriteU32(p + 8, uint32_t(h));
    DibWriteU16(p + 12, 1);
    DibWriteU16(p + 14, 8);
    DibWriteU32(p + 20, uint32_t(rows));
    // DibBitsPtr places the rows by this count, not by nTable, so the two must agree; 0 goes with
    // a table of 256.
    DibWriteU32(p + 32, nClrUsed);
    return hDib;
}

HGLOBAL DibDuplicate(HGLOBAL hDib)
{
    if (!hDib)
        return nullptr;
    size_t n = GlobalSize(hDib);
    HGLOBAL copy = GlobalAlloc(GHND, n);
    if (!copy)
        return nullptr;
    CGlobalLock dst(copy);
    CGlobalLock src(hDib);
    if (!dst || !src) {
        GlobalFree(copy);
        return nullptr;
    }
    if (n)
        std::memcpy(dst.get(), src.get(), n);
    return copy;
}

bool DibIsAnalysable(HGLOBAL hDib)
{
    CGlobalLock lock(hDib);
    if (!lock)
        return false;
    const uint8_t* p = lock.get();
    const size_t size = lock.size();
    if (size < kCoreHeaderSize)
        return false;
    const bool info = DibIsInfoHeader(p);
    const uint32_t header = info ? kInfoHeaderSize : kCoreHeaderSize;
    // Any first word but 40 counts as a core header, so the size of 12 is confirmed here.
    if (size < header || (!info && HeaderWord(p) != kCoreHeaderSize))
        return false;
    if (DibBitCount(p) != 8 || DibCompression(p) != BI_RGB || DibColorCount(p) == 0)
        return false;
    const int64_t w = DibPixelWidth(p);
    const int64_t h = DibPixelHeight(p);
    if (w <= 0 || h <= 0)
        return false;
    const uint64_t pixels = DibRowBytes(w, 8) * uint64_t(h);
    // Every offset into the rows, and every box count, then fits 32 bits.
    if (pixels > uint64_t(kMaxAnalysablePixelBytes))
        return false;
    // A 100 x 50 image with 256 colours needs 40 + 1024 + 5000 = 6064 bytes; a larger block passes
    // too.
    return uint64_t(header) + DibColorTableBytes(p) + pixels <= size;
}
