#include "indexed_twin.h"

#include <cstring>
#include <vector>

#include "core/image/dib.h"
#include "core/image/dib_indexes.h"

HGLOBAL DibIndexedTwin(HGLOBAL hDib, std::string* pWhy)
{
    std::vector<uint8_t> plane;
    if (!DibReadIndexes(hDib, &plane, pWhy))
        return nullptr;
    const std::vector<PALETTEENTRY> colours = DibMakePalette(hDib);
    int32_t w = 0, h = 0;
    {
        CGlobalLock lock(hDib);
        w = DibPixelWidth(lock.get());
        h = DibPixelHeight(lock.get());
    }
    const size_t table = colours.size() * 4;
    HGLOBAL twin = DibAllocate8(w, h, uint32_t(colours.size()), uint32_t(colours.size()));
    CGlobalLock lock(twin);
    if (!lock) {
        GlobalFree(twin);
        *pWhy = "there is not enough memory for the analysis";
        return nullptr;
    }
    uint8_t* p = lock.get();
    for (size_t i = 0; i < colours.size(); ++i) {
        uint8_t* q = p + kInfoHeaderSize + 4 * i;
        q[0] = colours[i].peBlue;
        q[1] = colours[i].peGreen;
        q[2] = colours[i].peRed;
    }
    std::memcpy(p + kInfoHeaderSize + table, plane.data(), plane.size());
    return twin;
}
