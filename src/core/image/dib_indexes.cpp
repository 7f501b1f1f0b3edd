/*
 * Turns the colour indexes of a 1-, 4- or 8-bit block into one byte per pixel. Check judges a
 * locked block and fills a CIndexedLayout, and the readers go through it before they touch a
 * pixel. Uncompressed rows are then unpacked by shifts, while RLE data goes to DibDecodeRle, which
 * walks it first without a plane as part of the check and again to store the pixels.
 */
#include "core/image/dib_indexes.h"

#include <cstring>

#include "core/image/dib.h"
#include "core/image/refusal.h"

namespace {

// What the checks of one locked block found.
struct CIndexedLayout {
    int32_t width = 0;
    int32_t height = 0;
    unsigned bits = 0;
    uint32_t compression = BI_RGB;
    // Points into the locked block, so it must not be used once the lock is released.
    const uint8_t* pData = nullptr; // the stored rows or the RLE data
    size_t dataBytes = 0;
};

// Returns the reason for a refusal, or an empty string once *pLayout is filled. The order matters:
// each size test covers the reads that come after it.
std::string Check(const uint8_t* p, size_t size, CIndexedLayout* pLayout)
{
    if (!p || size < kCoreHeaderSize)
        return "the image is empty";
    const uint32_t word = DibReadU32(p);
    const bool info = word == kInfoHeaderSize;
    if (!info && word != kCoreHeaderSize)
        return "the image has an unknown header";
    if (size < word)
        return "the image's header is cut short";
    const int32_t w = DibPixelWidth(p), h = DibPixelHeight(p);
    if (w < 0 || h < 0)
        return "DIB is too large (negative width or height)";
    if (w == 0 || h == 0)
        return "the image is empty";
    const unsigned bits = DibBitCount(p);
    if (bits != 1 && bits != 4 && bits != 8)
        return "the image has " + std::to_string(bits) +
               " bits per pixel and no colour indexes; only 1-, 4- and 8-bit images can be measured by their "
               "indexes (others through a threshold)";
    const uint32_t compression = DibCompression(p);
    if (compression != BI_RGB && !(compression == BI_RLE8 && bits == 8) && !(compression == BI_RLE4 && bits == 4))
        return "the image's compression is not one this program reads";
    if (DibColorCount(p) == 0)
        return "the image has no colour table";
    // Offset 32 is biClrUsed, which a core header lacks. A 4-bit image may declare up to 16
    // entries; 0 passes here.
    if (info && DibReadU32(p + 32) > (1u << bits))
        return "the colour table declares more entries than the bit count allows";
    // Measured as unpacked, not as stored: a 1-bit image of 100000 x 100000 takes 1.25 GB in the
    // block but 10 GB at one byte per pixel, and is refused.
    if (DibRowBytes(w, 8) * uint64_t(h) > uint64_t(kMaxAnalysablePixelBytes))
        return "the image is too large to analyse (more than 2 GiB of pixels)";
    const uint64_t start = uint64_t(word) + DibColorTableBytes(p);
    if (start > size)
        return "the image's colour table does not fit its block";
    uint64_t bytes;
    if (compression == BI_RGB) {
        bytes = DibRowBytes(w, bits) * uint64_t(h);
        // The subtraction cannot wrap, since start was found to be no greater than size.
        if (bytes > size - start)
            return "the image's pixel rows do not fit its block";
    } else {
        // Offset 20 is biSizeImage, the only statement of how long the compressed data is. With 0
        // there is nothing to decode and every pixel reads as 0.
        bytes = DibReadU32(p + 20);
        if (bytes > size - start)
            return "the image's compressed data does not fit its block";
    }
    pLayout->width = w;
    pLayout->height = h;
    pLayout->bits = bits;
    pLayout->compression = compression;
    pLayout->pData = p + start;
    pLayout->dataBytes = size_t(bytes);
    // A dry run with no plane: it lets DibReadIndexesInto ignore the result when it decodes the
    // same data later.
    if (compression != BI_RGB) {
        std::string why;
        if (!DibDecodeRle(pLayout->pData, pLayout->dataBytes, compression == BI_RLE4, w, h, nullptr, 0, &why))
            return why;
    }
    return std::string();
}

// Unpacks uncompressed rows of 1, 4 or 8 bits into one byte per pixel.
void Unpack(const CIndexedLayout& l, uint8_t* pPlane, size_t stride)
{
    const size_t rowBytes = size_t(DibRowBytes(l.width, l.bits));
    for (int32_t r = 0; r < l.height; ++r) {
        const uint8_t* src = l.pData + size_t(r) * rowBytes;
        uint8_t* dst = pPlane + size_t(r) * stride;
        if (l.bits == 8) {
            // Copies the width only, so the padding of the destination row keeps what it held.
            std::memcpy(dst, src, size_t(l.width));
        } else if (l.bits == 4) {
            // The high nibble is the left pixel: byte 0x3A gives 3 at x = 0 and 10 at x = 1.
            for (int32_t x = 0; x < l.width; ++x)
                dst[x] = uint8_t((x & 1) ? src[x >> 1] & 0x0F : src[x >> 1] >> 4);
        } else {
            // The top bit is the leftmost pixel: x = 10 reads byte 1 shifted right by 5.
            for (int32_t x = 0; x < l.width; ++x)
                dst[x] = uint8_t((src[x >> 3] >> (7 - (x & 7))) & 1);
        }
    }
}

} // namespace

bool DibDecodeRle(const uint8_t* pData, size_t size, bool bRle4, int32_t width, int32_t height, uint8_t* pPlane,
                  size_t stride, std::string* pWhy)
{
    // 64-bit, so that adding a run or delta to the position cannot overflow before it is compared.
    int64_t x = 0, y = 0;
    size_t i = 0;
    // Writers fill a row's padding too (ImageMagick does): runs may reach
    // the end of the padded row, and what lies beyond the width is dropped.
    const int64_t padded = int64_t(DibRowBytes(width, bRle4 ? 4 : 8)) * (bRle4 ? 2 : 1);
    // The position advances even when nothing is stored, so checking and decoding take the same
    // path. In an RLE8 row of width 5, padded to 8, a run of 8 stores five pixels and drops three.
    auto put = [&](uint8_t v) {
        if (pPlane && x < width)
            pPlane[size_t(y) * stride + size_t(x)] = v;
        ++x;
    };
    // Each pair is a command; data that stops short leaves the rest at 0.
    while (i + 1 < size) {
        const unsigned count = pData[i], value = pData[i + 1];
        i += 2;
        if (count > 0) {
            if (y >= height)
                return Refuse(pWhy, "an RLE run lies beyond the last row of the image");
            if (x + count > padded)
                return Refuse(pWhy, "an RLE run runs past the end of its row");
            // An RLE4 run alternates the two nibbles: count 5 with value 0x3A gives 3, 10, 3, 10,
            // 3.
            for (unsigned k = 0; k < count; ++k)
                put(uint8_t(bRle4 ? ((k & 1) ? value & 0x0F : value >> 4) : value));
            continue;
        }
        switch (value) {
        case 0: // end of line; one past the last row moves nothing
            x = 0;
            // y stops at height, the state after the last row. Further end-of-line marks are
            // harmless there, but a run is refused.
            if (y < height)
                ++y;
            break;
        case 1: // end of bitmap
            return true;
        case 2: { // delta: right and up
            if (i + 1 >= size)
                return true;
            const unsigned dx = pData[i], dy = pData[i + 1];
            i += 2;
            // A delta may land just past the last row only at column 0, where it amounts to ending
            // that row.
            if (x + dx > width || y + dy > height || (y + dy == height && (dx != 0 || x != 0)))
                return Refuse(pWhy, "an RLE delta moves outside the image");
            x += dx;
            y += dy;
            break;
        }
        default: { // an absolute run of `value` pixels, padded to whole words
            const unsigned n = value;
            const size_t bytes = bRle4 ? (n + 1) / 2 : n;
            if (y >= height)
                return Refuse(pWhy, "an RLE run lies beyond the last row of the image");
            if (x + n > padded)
                return Refuse(pWhy, "an RLE run runs past the end of its row");
            for (unsigned k = 0; k < n; ++k) {
                const size_t at = i + (bRle4 ? k / 2 : k);
                // Data cut short inside a run keeps the pixels already put and still counts as
                // success.
                if (at >= size)
                    return true;
                put(uint8_t(bRle4 ? ((k & 1) ? pData[at] & 0x0F : pData[at] >> 4) : pData[at]));
            }
            // Skips the pad byte as well: 5 RLE4 pixels take 3 bytes, so i moves by 4. If the data
            // lacks that last pad byte, i passes size by one and the loop ends.
            i += (bytes + 1) & ~size_t(1);
            break;
        }
        }
    }
    return true;
}

std::string DibWhyNotIndexed(HGLOBAL hDib)
{
    CGlobalLock lock(hDib);
    if (!lock)
        return "there is no image";
    CIndexedLayout layout;
    return Check(lock.get(), lock.size(), &layout);
}

// The block's layout checked, or false with the reason.
static bool CheckedLayout(const CGlobalLock& lock, CIndexedLayout* pLayout, std::string* pWhy)
{
    if (!lock)
        return Refuse(pWhy, "there is no image");
    const std::string why = Check(lock.get(), lock.size(), pLayout);
    if (!why.empty()) {
        if (pWhy)
            *pWhy = why;
        return false;
    }
    return true;
}

bool DibReadIndexes(HGLOBAL hDib, std::vector<uint8_t>* pPlane, std::string* pWhy)
{
    CGlobalLock lock(hDib);
    CIndexedLayout l;
    if (!CheckedLayout(lock, &l, pWhy))
        return false;
    const size_t stride = size_t(DibRowBytes(l.width, 8));
    // The zeros are needed, because RLE data may skip pixels by deltas or early line ends. On a
    // refusal above, the caller's vector is left as it was.
    pPlane->assign(stride * size_t(l.height), 0);
    // Takes a second lock on the same handle while this one is held, so locks must nest.
    return DibReadIndexesInto(hDib, pPlane->data(), stride, pWhy);
}

bool DibReadIndexesInto(HGLOBAL hDib, uint8_t* pRows, size_t stride, std::string* pWhy)
{
    CGlobalLock lock(hDib);
    CIndexedLayout l;
    if (!CheckedLayout(lock, &l, pWhy))
        return false;
    if (stride < DibRowBytes(l.width, 8))
        return Refuse(pWhy, "the rows given are narrower than the image");
    if (l.compression == BI_RGB)
        Unpack(l, pRows, stride);
    else
        DibDecodeRle(l.pData, l.dataBytes, l.compression == BI_RLE4, l.width, l.height, pRows, stride, nullptr);
    return true;
}

// Every call checks the whole layout, and for RLE decodes the whole image too; to read many
// pixels, call DibReadIndexes once.
int32_t DibPixelIndex(HGLOBAL hDib, int32_t x, int32_t r)
{
    // Declared outside the lock's scope because the width is needed again after decoding.
    CIndexedLayout l;
    {
        CGlobalLock lock(hDib);
        if (!lock || !Check(lock.get(), lock.size(), &l).empty())
            return -1;
        if (x < 0 || r < 0 || x >= l.width || r >= l.height)
            return -1;
        if (l.compression == BI_RGB) {
            const uint8_t* row = l.pData + size_t(r) * size_t(DibRowBytes(l.width, l.bits));
            if (l.bits == 8)
                return row[x];
            if (l.bits == 4)
                return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
        }
    }
    // Compressed rows have no address of their own: decode them.
    std::vector<uint8_t> plane;
    if (!DibReadIndexes(hDib, &plane))
        return -1;
    return plane[size_t(r) * size_t(DibRowBytes(l.width, 8)) + size_t(x)];
}
