#include "core/image/dib_file.h"

#include <cstring>
#include <vector>

#include "core/image/dib.h"

namespace {

constexpr uint32_t kV4HeaderSize = 108;
constexpr uint32_t kV5HeaderSize = 124;

bool Refuse(std::string* pWhy, const char* why)
{
    if (pWhy)
        *pWhy = why;
    return false;
}

bool ValidBitCount(unsigned bc, bool info)
{
    switch (bc) {
    case 1:
    case 4:
    case 8:
    case 24: return true;
    case 16:
    case 32: return info;
    default: return false;
    }
}

// Checks what the body claims against its length. `p` holds `size` bytes with
// a 40- or 12-byte header (longer headers are already normalised).
bool ValidateBody(const uint8_t* p, uint64_t size, std::string* pWhy)
{
    const bool info = DibIsInfoHeader(p);
    const uint32_t header = info ? kInfoHeaderSize : kCoreHeaderSize;
    if (size < header)
        return Refuse(pWhy, "the bitmap header is cut short");
    const unsigned bc = DibBitCount(p);
    if (!ValidBitCount(bc, info))
        return Refuse(pWhy, "unsupported bit count");
    const uint32_t compression = DibCompression(p);
    const bool rle = compression == BI_RLE8 || compression == BI_RLE4;
    if (compression != BI_RGB && !(compression == BI_RLE8 && bc == 8) && !(compression == BI_RLE4 && bc == 4))
        return Refuse(pWhy, "unsupported compression");
    const uint64_t table = DibColorTableBytes(p);
    if (header + table > size)
        return Refuse(pWhy, "the colour table runs past the end of the file");
    const uint64_t avail = size - header - table;
    const int64_t w = DibPixelWidth(p);
    const int64_t h = DibPixelHeight(p);
    if (h == INT32_MIN || w == INT32_MIN)
        return Refuse(pWhy, "impossible image size");
    if (rle) {
        if (h < 0)
            return Refuse(pWhy, "a compressed image cannot be stored top-down");
        if (DibReadU32(p + 20) > avail)
            return Refuse(pWhy, "the compressed pixel data runs past the end of the file");
        return true;
    }
    // Negative sizes stay for the document to refuse with its own message;
    // the rows of the absolute size must be in the file.
    const uint64_t row = DibRowBytes(w < 0 ? -w : w, bc);
    const uint64_t rows = uint64_t(h < 0 ? -h : h);
    if (rows != 0 && row > avail / rows)
        return Refuse(pWhy, "the pixel rows run past the end of the file");
    return true;
}

} // namespace

HGLOBAL DibReadFile(CFile& file, std::string* pWhy)
{
    const uint64_t length = file.GetLength();
    uint8_t fileHeader[kFileHeaderSize];
    size_t got = file.Read(fileHeader, sizeof fileHeader);
    if (got < sizeof fileHeader) {
        Refuse(pWhy, "the file is too short to be a bitmap");
        return nullptr;
    }
    if (DibReadU16(fileHeader) != kBitmapFileType) {
        Refuse(pWhy, "the file does not start with \"BM\"");
        return nullptr;
    }
    // A pipe states no length; nothing shorter than the header is a bitmap.
    if (length < kFileHeaderSize) {
        Refuse(pWhy, "the file is too short to be a bitmap, or its length is unknown");
        return nullptr;
    }
    if (length > SIZE_MAX / 2) {
        Refuse(pWhy, "the file is too large");
        return nullptr;
    }
    const uint64_t body = length - kFileHeaderSize;

    CGlobalHandle block(GlobalAlloc(GHND, size_t(length)));
    if (!block) {
        Refuse(pWhy, "out of memory");
        return nullptr;
    }
    {
        CGlobalLock lock(block.get());
        if (!lock || file.Read(lock.get(), size_t(body)) != body) {
            Refuse(pWhy, "the file is cut short");
            return nullptr;
        }
        // An empty body is a 0 x 0 image.
        if (body == 0)
            return block.release();
        if (body < 4) {
            Refuse(pWhy, "the bitmap header is cut short");
            return nullptr;
        }
    }

    CGlobalLock lock(block.get());
    uint8_t* p = lock.get();
    const uint32_t headerSize = DibReadU32(p);
    if (headerSize == kV4HeaderSize || headerSize == kV5HeaderSize) {
        // Uncompressed images with the longer headers of common editors keep
        // the same meaning in the 40-byte form; the colour table follows it.
        if (body < headerSize) {
            Refuse(pWhy, "the bitmap header is cut short");
            return nullptr;
        }
        if (DibReadU32(p + 16) != BI_RGB) {
            Refuse(pWhy, "unsupported compression");
            return nullptr;
        }
        const uint64_t drop = headerSize - kInfoHeaderSize;
        CGlobalHandle shorter(GlobalAlloc(GHND, size_t(length - drop)));
        CGlobalLock dst(shorter.get());
        if (!dst) {
            Refuse(pWhy, "out of memory");
            return nullptr;
        }
        std::memcpy(dst.get(), p, kInfoHeaderSize);
        std::memcpy(dst.get() + kInfoHeaderSize, p + headerSize, size_t(body - headerSize));
        DibWriteU32(dst.get(), kInfoHeaderSize);
        if (!ValidateBody(dst.get(), body - drop, pWhy))
            return nullptr;
        return shorter.release();
    }
    if (headerSize != kInfoHeaderSize && headerSize != kCoreHeaderSize) {
        Refuse(pWhy, "unsupported bitmap header");
        return nullptr;
    }
    if (!ValidateBody(p, body, pWhy))
        return nullptr;
    return block.release();
}

bool DibWriteFile(HGLOBAL hDib, CFile& file)
{
    CGlobalLock lock(hDib);
    if (!lock)
        return false;
    uint8_t* p = lock.get();
    const size_t blockSize = lock.size();
    if (blockSize < kInfoHeaderSize || !DibIsInfoHeader(p))
        return false;
    const uint32_t table = DibColorTableBytes(p);
    uint64_t bodySize = kInfoHeaderSize + table;
    const uint32_t compression = DibCompression(p);
    if (compression == BI_RLE8 || compression == BI_RLE4) {
        bodySize += DibReadU32(p + 20);
    } else {
        const int32_t w = DibPixelWidth(p);
        const int32_t h = DibPixelHeight(p);
        if (w < 0 || h < 0)
            return false;
        const uint64_t exact = DibRowBytes(w, DibBitCount(p)) * uint64_t(h);
        if (exact > UINT32_MAX)
            return false;
        const uint32_t s = ((uint32_t(DibBitCount(p)) * uint32_t(w) + 31u) >> 5) * uint32_t(h) * 4u;
        if (s != exact)
            return false;
        bodySize += s;
        if (bodySize <= blockSize)
            DibWriteU32(p + 20, s);
    }
    // A header that claims more than the block holds is never written out.
    if (bodySize > blockSize || bodySize + kFileHeaderSize > UINT32_MAX)
        return false;

    uint8_t header[kFileHeaderSize] = {};
    DibWriteU16(header, kBitmapFileType);
    DibWriteU32(header + 2, uint32_t(bodySize + kFileHeaderSize));
    DibWriteU32(header + 10, table + kInfoHeaderSize + kFileHeaderSize);
    file.Write(header, sizeof header);
    file.Write(p, size_t(bodySize));
    return true;
}
