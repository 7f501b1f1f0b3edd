#include "core/image/dib_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

#include "core/image/dib.h"
#include "core/image/refusal.h"
#include "core/image/dib_indexes.h"

namespace {

constexpr uint32_t kV4HeaderSize = 108;
constexpr uint32_t kV5HeaderSize = 124;

HGLOBAL RefuseNull(std::string* pWhy, const char* why)
{
    Refuse(pWhy, why);
    return nullptr;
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

// Reads until `count` bytes have arrived or the file ends.
bool ReadAll(CFile& file, uint8_t* p, uint64_t count)
{
    while (count > 0) {
        const size_t chunk = size_t(std::min<uint64_t>(count, uint64_t(1) << 30));
        const size_t got = file.Read(p, chunk);
        if (got == 0)
            return false;
        p += got;
        count -= got;
    }
    return true;
}

// Reads and drops `count` bytes, a small buffer at a time.
bool Skip(CFile& file, uint64_t count)
{
    uint8_t buffer[65536];
    while (count > 0) {
        const size_t got = file.Read(buffer, size_t(std::min<uint64_t>(count, sizeof buffer)));
        if (got == 0)
            return false;
        count -= got;
    }
    return true;
}

// Where the parts of a body lie, once its header has been checked.
struct CBodyLayout {
    uint64_t table = 0;  // colour table bytes
    uint64_t pixels = 0; // pixel data bytes as stored
    uint64_t rowBytes = 0;
    uint64_t rows = 0;
    bool topDown = false;
};

// Checks a 40- or 12-byte header (longer ones already cut to 40) before
// anything is allocated for it.
bool ValidateHeader(const uint8_t* p, const CPixelBudget& budget, CBodyLayout* pLayout, std::string* pWhy)
{
    const bool info = DibIsInfoHeader(p);
    const unsigned bc = DibBitCount(p);
    if (!ValidBitCount(bc, info))
        return Refuse(pWhy, "unsupported bit count");
    const uint32_t compression = DibCompression(p);
    const bool rle = compression == BI_RLE8 || compression == BI_RLE4;
    if (compression != BI_RGB && !(compression == BI_RLE8 && bc == 8) && !(compression == BI_RLE4 && bc == 4))
        return Refuse(pWhy, "unsupported compression");

    // An indexed image has at most 2^bits entries; the table of any other
    // image is a display hint of at most 256. Larger counts would be cut
    // short by the 16-bit colour count and move the rows into the table.
    if (info) {
        const uint32_t used = DibReadU32(p + 32);
        const uint32_t most = bc <= 8 ? (1u << bc) : 256u;
        if (used > most)
            return Refuse(pWhy, bc <= 8 ? "the colour table declares more entries than the bit count allows"
                                        : "the colour table declares more than 256 entries");
    }
    pLayout->table = DibColorTableBytes(p);

    const int64_t w = DibPixelWidth(p);
    const int64_t h = DibPixelHeight(p);
    if (h == INT32_MIN || w == INT32_MIN)
        return Refuse(pWhy, "impossible image size");
    if (rle && h < 0)
        return Refuse(pWhy, "a compressed image cannot be stored top-down");
    const uint64_t width = uint64_t(w < 0 ? -w : w);
    pLayout->rows = uint64_t(h < 0 ? -h : h);
    pLayout->topDown = h < 0;
    pLayout->rowBytes = DibRowBytes(int64_t(width), bc);
    // Compressed data may stop after two bytes and still declare any size:
    // what the image will hold is judged from the header alone.
    const std::string over = PixelBudgetWhyNot(budget, width, pLayout->rows);
    if (!over.empty())
        return Refuse(pWhy, over.c_str());
    // Every image that opens can be measured: its rows, as stored and as one
    // byte per pixel, stay within the analysis's 2 GiB.
    const uint64_t widest = std::max(pLayout->rowBytes, DibRowBytes(int64_t(width), 8));
    if (pLayout->rows != 0 && widest > uint64_t(kMaxAnalysablePixelBytes) / pLayout->rows)
        return Refuse(pWhy, "the image is larger than 2 GiB of pixel rows, the most this program opens");
    if (rle) {
        pLayout->pixels = DibReadU32(p + 20);
        if (pLayout->pixels == 0 && width != 0 && pLayout->rows != 0)
            return Refuse(pWhy, "the compressed image states no data size");
    } else {
        pLayout->pixels = pLayout->rowBytes * pLayout->rows;
    }
    return true;
}

// The name's last part ends in ".bmp", in any case.
bool HasBmpSuffix(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || name.size() - dot != 4)
        return false;
    for (size_t i = 0; i < 3; ++i)
        if (std::tolower(static_cast<unsigned char>(name[dot + 1 + i])) != "bmp"[i])
            return false;
    return true;
}

} // namespace

bool IsIndexedBitmapFile(const std::string& path)
{
    std::unique_ptr<CDiskFile> file;
    try {
        file = std::make_unique<CDiskFile>(path, CDiskFile::modeRead);
    } catch (const CFileException&) {
        return true;
    }
    uint8_t head[kBitmapSniffBytes];
    size_t got = 0;
    try {
        got = file->Read(head, sizeof head);
    } catch (const CFileException&) {
        got = 0;
    }
    return IsIndexedBitmapHead(head, got, path);
}

bool IsIndexedBitmapHead(const uint8_t* head, size_t got, const std::string& path)
{
    static_assert(kBitmapSniffBytes == kFileHeaderSize + 16, "the bit count of either header");
    // A file named as a bitmap that is none is refused by the bitmap reader.
    if (got < 2 || DibReadU16(head) != kBitmapFileType)
        return HasBmpSuffix(path);
    if (got < kBitmapSniffBytes)
        return true;
    const uint32_t header = DibReadU32(head + kFileHeaderSize);
    const uint16_t bits = header == kCoreHeaderSize ? DibReadU16(head + kFileHeaderSize + 10)
                                                    : DibReadU16(head + kFileHeaderSize + 14);
    return bits <= 8;
}

HGLOBAL DibReadFileHead(CFile& file, DIBPENDINGROWS* pRows, std::string* pWhy, bool bMapRows,
                        const CPixelBudget& budget)
{
    *pRows = DIBPENDINGROWS{};
    // A disk file is judged as it is now: the mapping and the last check of
    // a read compare with this, so that a file cut short or written at any
    // moment is never taken for a smaller image.
    auto* disk = dynamic_cast<CDiskFile*>(&file);
    const CFileStamp stamp = disk ? disk->Stamp() : CFileStamp();
    const uint64_t length = disk && stamp.size >= 0 ? uint64_t(stamp.size) : file.GetLength();
    auto unchanged = [&] { return !disk || disk->Stamp() == stamp; };
    uint8_t fileHeader[kFileHeaderSize];
    if (!ReadAll(file, fileHeader, sizeof fileHeader))
        return RefuseNull(pWhy, "the file is too short to be a bitmap");
    if (DibReadU16(fileHeader) != kBitmapFileType)
        return RefuseNull(pWhy, "the file does not start with \"BM\"");
    // A pipe states no length; nothing shorter than the header is a bitmap.
    if (length < kFileHeaderSize)
        return RefuseNull(pWhy, "the file is too short to be a bitmap, or its length is unknown");
    const uint64_t body = length - kFileHeaderSize;
    // An empty body is a 0 x 0 image.
    if (body == 0) {
        HGLOBAL empty = GlobalAlloc(GHND, kFileHeaderSize);
        return empty ? empty : RefuseNull(pWhy, "out of memory");
    }

    // The header first, checked whole before anything is allocated.
    uint8_t header[kV5HeaderSize] = {};
    if (body < 4 || !ReadAll(file, header, 4))
        return RefuseNull(pWhy, "the bitmap header is cut short");
    const uint32_t headerSize = DibReadU32(header);
    if (headerSize != kInfoHeaderSize && headerSize != kCoreHeaderSize && headerSize != kV4HeaderSize &&
        headerSize != kV5HeaderSize)
        return RefuseNull(pWhy, "unsupported bitmap header");
    if (body < headerSize || !ReadAll(file, header + 4, headerSize - 4))
        return RefuseNull(pWhy, "the bitmap header is cut short");
    if (headerSize > kInfoHeaderSize) {
        // The longer headers of common editors keep the same meaning in the
        // 40-byte form; the colour table follows the header as written.
        const uint32_t compression = DibReadU32(header + 16);
        if (compression != BI_RGB && compression != BI_RLE8 && compression != BI_RLE4)
            return RefuseNull(pWhy, "unsupported compression");
        DibWriteU32(header, kInfoHeaderSize);
    }
    const uint32_t kept = DibReadU32(header);
    CBodyLayout layout;
    if (!ValidateHeader(header, budget, &layout, pWhy))
        return nullptr;

    // The rows start after the table, or later where the pixel offset says
    // so (some writers align them); the gap is not kept.
    const uint64_t tableAt = kFileHeaderSize + uint64_t(headerSize);
    if (tableAt + layout.table > length)
        return RefuseNull(pWhy, "the colour table runs past the end of the file");
    const uint64_t offBits = DibReadU32(fileHeader + 10);
    const uint64_t rowsAt = std::max(tableAt + layout.table, offBits);
    if (rowsAt > length || layout.pixels > length - rowsAt)
        return RefuseNull(pWhy, DibCompression(header) == BI_RGB
                                     ? "the pixel rows run past the end of the file"
                                     : "the compressed pixel data runs past the end of the file");

    // Header, table and rows back to back, then the 14 spare zero bytes a
    // block read from a file has always had.
    const uint64_t size = kept + layout.table + layout.pixels + kFileHeaderSize;
    if (size > SIZE_MAX / 2)
        return RefuseNull(pWhy, "the file is too large");
    if (bMapRows && disk && kept == headerSize && rowsAt == tableAt + layout.table && !layout.topDown &&
        DibCompression(header) == BI_RGB) {
        CGlobalHandle mapped(GlobalMapFile(disk->Descriptor(), kFileHeaderSize, size_t(size), stamp));
        if (CGlobalLock view{mapped.get()}) {
            // Header and table are the file's own bytes; only what the block
            // holds differently is written (each write copies one page).
            uint8_t* p = view.get();
            if (std::memcmp(p, header, kept) != 0)
                std::memcpy(p, header, kept);
            uint8_t* spare = p + size - kFileHeaderSize;
            if (std::any_of(spare, spare + kFileHeaderSize, [](uint8_t b) { return b != 0; }))
                std::memset(spare, 0, kFileHeaderSize);
            return mapped.release();
        }
    }
    CGlobalHandle block(GlobalAlloc(GHND, size_t(size)));
    if (!block)
        return RefuseNull(pWhy, "out of memory");
    CGlobalLock lock(block.get());
    if (!lock)
        return RefuseNull(pWhy, "out of memory");
    uint8_t* p = lock.get();
    std::memcpy(p, header, kept);
    uint8_t* rows = p + kept + layout.table;
    if (!ReadAll(file, p + kept, layout.table) || !Skip(file, rowsAt - tableAt - layout.table))
        return RefuseNull(pWhy, "the file is cut short");
    if (!layout.topDown && DibCompression(p) == BI_RGB) {
        // Left for the caller, who may read them in pieces at the same time.
        pRows->fileOffset = rowsAt;
        pRows->blockOffset = size_t(rows - p);
        pRows->rowBytes = size_t(layout.rowBytes);
        pRows->rows = size_t(layout.rows);
        pRows->stamp = stamp;
    } else if (!layout.topDown) {
        if (!ReadAll(file, rows, layout.pixels))
            return RefuseNull(pWhy, "the file is cut short");
    } else {
        // Top-down rows are kept in the bottom-up form every reader of the
        // block expects. Rows of no bytes (a zero width) need no reading:
        // two thousand million of them would otherwise take seconds.
        for (uint64_t r = 0; layout.rowBytes > 0 && r < layout.rows; ++r)
            if (!ReadAll(file, rows + (layout.rows - 1 - r) * layout.rowBytes, layout.rowBytes))
                return RefuseNull(pWhy, "the file is cut short");
        DibWriteU32(p + 8, uint32_t(layout.rows));
    }
    const uint32_t compression = DibCompression(p);
    if (compression != BI_RGB && DibPixelWidth(p) > 0) {
        // A hostile run or delta is refused here, with its reason, rather
        // than left for whatever decodes the block later.
        std::string why;
        if (!DibDecodeRle(rows, size_t(layout.pixels), compression == BI_RLE4, DibPixelWidth(p),
                          int32_t(layout.rows), nullptr, 0, &why)) {
            Refuse(pWhy, why.c_str());
            return nullptr;
        }
    }
    if (pRows->rows == 0 && !unchanged())
        return RefuseNull(pWhy, kFileChangedWhileRead);
    return block.release();
}

HGLOBAL DibReadFile(CFile& file, std::string* pWhy, const CPixelBudget& budget)
{
    DIBPENDINGROWS pending;
    CGlobalHandle block(DibReadFileHead(file, &pending, pWhy, false, budget));
    if (!block || pending.rows == 0)
        return block.release();
    CGlobalLock lock(block.get());
    if (!lock)
        return RefuseNull(pWhy, "out of memory");
    if (!ReadAll(file, lock.get() + pending.blockOffset, uint64_t(pending.rowBytes) * pending.rows))
        return RefuseNull(pWhy, "the file is cut short");
    auto* disk = dynamic_cast<CDiskFile*>(&file);
    if (disk && disk->Stamp() != pending.stamp)
        return RefuseNull(pWhy, kFileChangedWhileRead);
    return block.release();
}

bool DibReadPendingRows(CDiskFile& file, const DIBPENDINGROWS& rows, uint8_t* pBlock, size_t y0, size_t y1)
{
    uint8_t* p = pBlock + rows.blockOffset + y0 * rows.rowBytes;
    uint64_t at = rows.fileOffset + uint64_t(y0) * rows.rowBytes;
    uint64_t count = uint64_t(y1 - y0) * rows.rowBytes;
    while (count > 0) {
        const size_t got = file.ReadAt(at, p, size_t(std::min<uint64_t>(count, uint64_t(1) << 30)));
        if (got == 0)
            return false;
        p += got;
        at += got;
        count -= got;
    }
    return true;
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
