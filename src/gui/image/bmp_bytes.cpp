#include "gui/image/bmp_bytes.h"

#include <cstring>
#include <vector>

#include "core/image/dib.h"
#include "core/image/dib_file.h"
#include "core/platform/file.h"
#include "gui/image/pixel_limit.h"

namespace {

// What the writer writes, from a duplicate: it sets the header's image size.
QByteArray WrittenFile(HGLOBAL hDib)
{
    CGlobalHandle copy(DibDuplicate(hDib));
    if (!copy)
        return {};
    CMemFile file;
    if (!DibWriteFile(copy.get(), file))
        return {};
    const std::vector<uint8_t>& bytes = file.Data();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

} // namespace

QByteArray DibToBmpBytes(HGLOBAL hDib)
{
    CGlobalLock lock(hDib);
    if (!lock)
        return {};
    const uint8_t* p = lock.get();
    const size_t size = lock.size();
    if (size < 4)
        return {};
    if (DibIsInfoHeader(p) && size >= kInfoHeaderSize) {
        const QByteArray written = WrittenFile(hDib);
        if (!written.isEmpty())
            return written;
    }
    // The 0 x 0 image an empty bitmap file gives (header word 0) travels as
    // that empty file again, which reads back as the same zero block.
    const bool empty = DibReadU32(p) == 0;
    const uint32_t header = DibIsInfoHeader(p) ? kInfoHeaderSize : kCoreHeaderSize;
    if (!empty && size < header)
        return {};
    size_t body = empty ? 0 : size;
    if (!empty && !DibIsInfoHeader(p)) {
        // Header, table and rows, as a file of them would hold.
        const uint64_t exact = uint64_t(header) + DibColorTableBytes(p) +
                               DibRowBytes(DibPixelWidth(p), DibBitCount(p)) * uint64_t(DibPixelHeight(p));
        if (DibPixelWidth(p) >= 0 && DibPixelHeight(p) >= 0 && exact <= size)
            body = size_t(exact);
    }
    if (body > UINT32_MAX - kFileHeaderSize)
        return {};

    QByteArray bytes(qsizetype(kFileHeaderSize + body), '\0');
    auto* out = reinterpret_cast<uint8_t*>(bytes.data());
    DibWriteU16(out, kBitmapFileType);
    DibWriteU32(out + 2, uint32_t(kFileHeaderSize + body));
    if (empty)
        return bytes;
    // Readers that honour the pixel offset find the rows where the
    // accessors do: right after header and colour table.
    DibWriteU32(out + 10, kFileHeaderSize + DibReadU32(p) + DibColorTableBytes(p));
    std::memcpy(out + kFileHeaderSize, p, body);
    return bytes;
}

HGLOBAL DibFromBmpBytes(const QByteArray& bytes, QString* pWhy)
{
    const auto* in = reinterpret_cast<const uint8_t*>(bytes.constData());
    CMemFile file(std::vector<uint8_t>(in, in + bytes.size()));
    std::string why;
    HGLOBAL hDib = nullptr;
    try {
        hDib = DibReadFile(file, &why, DesktopPixelBudget());
    } catch (const CFileException& e) {
        why = e.what();
    }
    if (!hDib && pWhy)
        *pWhy = QString::fromStdString(why);
    return hDib;
}
