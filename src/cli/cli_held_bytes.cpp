/*
 * Estimates the memory an image will take from the first bytes of its file. A file that does not
 * start with the bitmap type is passed to the image module for its declared pixels; a bitmap's
 * size is worked out here from either form of header.
 */
#include "cli_held_bytes.h"

#include <sys/stat.h>

#include "cli_import.h"
#include "cli_quiet_stderr.h"
#include "core/image/dib.h"
#include "core/image/dib_file.h"
#include "core/platform/file.h"

uint64_t HeldBytesOfImage(const std::string& path, CStderrGate& stderrLock)
{
    struct stat st {};
    // A pipe is read once, by the reader: nothing may be taken off it here.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    uint8_t head[kFileHeaderSize + kInfoHeaderSize] = {};
    size_t got = 0;
    try {
        CDiskFile file(path, CDiskFile::modeRead);
        got = file.Read(head, sizeof head);
    } catch (const CFileException&) {
        return 0;
    }
    if (got < 2 || DibReadU16(head) != kBitmapFileType) {
        // Imported: its two-valued image, once the decoded copy is gone.
        CQuietStderr quiet(&stderrLock);
        return DeclaredPixelsThroughModule(path);
    }
    if (got < kFileHeaderSize + kCoreHeaderSize)
        return 0;
    const uint8_t* body = head + kFileHeaderSize;
    const uint32_t size = DibReadU32(body);
    int64_t w, h;
    unsigned bits;
    uint32_t compression = BI_RGB;
    if (size == kCoreHeaderSize) {
        w = DibReadU16(body + 4);
        h = DibReadU16(body + 6);
        bits = DibReadU16(body + 10);
    } else {
        if (got < sizeof head)
            return 0;
        w = DibReadS32(body + 4);
        h = DibReadS32(body + 8);
        bits = DibReadU16(body + 14);
        compression = DibReadU32(body + 16);
    }
    // A negative height marks rows stored top-down; only its size counts here, and 64 bits hold
    // the negation of any 32-bit value.
    w = w < 0 ? -w : w;
    h = h < 0 ? -h : h;
    const uint64_t plane = DibRowBytes(w, 8) * uint64_t(h);
    const bool asStored = bits == 8 && compression == BI_RGB;
    // A 100 x 50 image of 24 bits in a file of 15054 bytes gives 5000 + 15054 = 20054; stored
    // uncompressed with 8 bits, it gives 5000.
    return plane + (asStored ? 0 : uint64_t(st.st_size));
}
