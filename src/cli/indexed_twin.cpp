/*
 * Builds an 8-bit copy of an indexed bitmap: it first asks whether the source qualifies, then
 * reads its colours and size, allocates the block, and fills in the colour table and the pixel
 * indexes.
 */
#include "indexed_twin.h"

#include <vector>

#include "core/image/dib.h"
#include "core/image/dib_indexes.h"

HGLOBAL DibIndexedTwin(HGLOBAL hDib, std::string* pWhy)
{
    const std::string why = DibWhyNotIndexed(hDib);
    if (!why.empty()) {
        *pWhy = why;
        return nullptr;
    }
    const std::vector<PALETTEENTRY> colours = DibMakePalette(hDib);
    int32_t w = 0, h = 0;
    {
        CGlobalLock lock(hDib);
        w = DibPixelWidth(lock.get());
        h = DibPixelHeight(lock.get());
    }
    // Four bytes per colour table entry; the pixel rows start right after the table.
    const size_t table = colours.size() * 4;
    CGlobalHandle twin(DibAllocate8(w, h, uint32_t(colours.size()), uint32_t(colours.size())));
    CGlobalLock lock(twin.get());
    if (!lock) {
        *pWhy = "there is not enough memory for the analysis";
        return nullptr;
    }
    uint8_t* p = lock.get();
    for (size_t i = 0; i < colours.size(); ++i) {
        // Table entries are stored blue, green, red, unlike the order of PALETTEENTRY.
        uint8_t* q = p + kInfoHeaderSize + 4 * i;
        q[0] = colours[i].peBlue;
        q[1] = colours[i].peGreen;
        q[2] = colours[i].peRed;
    }
    // Decoded straight into the twin's rows: one plane held, not two.
    if (!DibReadIndexesInto(hDib, p + kInfoHeaderSize + table, size_t(DibRowBytes(w, 8)), pWhy))
        return nullptr;
    // Gives the block up to the caller, who now has to free it.
    return twin.release();
}
