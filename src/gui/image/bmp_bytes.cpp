#include "gui/image/bmp_bytes.h"

#include <cstring>
#include <vector>

#include "core/image/dib.h"
#include "core/image/dib_file.h"
#include "core/platform/file.h"

QByteArray DibToBmpBytes(HGLOBAL hDib)
{
    CGlobalLock lock(hDib);
    if (!lock)
        return {};
    const uint8_t* p = lock.get();
    const size_t size = lock.size();
    if (size < 4)
        return {};
    // The 0 x 0 image an empty bitmap file gives (header word 0) travels as
    // that empty file again, which reads back as the same zero block.
    const bool empty = DibReadU32(p) == 0;
    const uint32_t header = DibIsInfoHeader(p) ? kInfoHeaderSize : kCoreHeaderSize;
    if (!empty && size < header)
        return {};
    if (size > UINT32_MAX - kFileHeaderSize)
        return {};
    const size_t body = empty ? 0 : size;

    QByteArray bytes(qsizetype(kFileHeaderSize + body), '\0');
    auto* out = reinterpret_cast<uint8_t*>(bytes.data());
    DibWriteU16(out, kBitmapFileType);
    DibWriteU32(out + 2, uint32_t(kFileHeaderSize + body));
    if (empty)
        return bytes;
    // Readers that honour the pixel offset find the rows where the
    // accessors do: right after header and colour table.
    DibWriteU32(out + 10, kFileHeaderSize + DibReadU32(p) + DibColorTableBytes(p));
    std::memcpy(out + kFileHeaderSize, p, size);
    return bytes;
}

HGLOBAL DibFromBmpBytes(const QByteArray& bytes)
{
    const auto* in = reinterpret_cast<const uint8_t*>(bytes.constData());
    CMemFile file(std::vector<uint8_t>(in, in + bytes.size()));
    CGlobalHandle validated;
    try {
        validated.reset(DibReadFile(file));
    } catch (const CFileException&) {
        return nullptr;
    }
    if (!validated)
        return nullptr;

    const size_t body = size_t(bytes.size()) - kFileHeaderSize;
    const uint32_t headerWord = body >= 4 ? DibReadU32(in + kFileHeaderSize) : 0;
    if (headerWord != kInfoHeaderSize && headerWord != kCoreHeaderSize)
        return validated.release(); // empty body, or a header the reader rewrote

    // The reader's block carries spare bytes behind the body; the exchange
    // keeps the sender's block exactly as it was.
    HGLOBAL exact = GlobalAlloc(GHND, body);
    CGlobalLock lock(exact);
    if (!lock) {
        GlobalFree(exact);
        return nullptr;
    }
    std::memcpy(lock.get(), in + kFileHeaderSize, body);
    return exact;
}
