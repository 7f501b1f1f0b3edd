/*
 * Holds a writable copy of a bitmap's 8-bit pixel rows, so the analysis can leave marks without
 * touching the caller's block. Until Load succeeds there are no pixels and access returns false.
 */
#include "oracle/literal_analysis.h"

#include "core/image/dib.h"

namespace oracle {

bool LiteralImage::Load(HGLOBAL hDib)
{
    if (!hDib || !DibIsAnalysable(hDib))
        return false;
    CGlobalLock lock(hDib);
    const uint8_t* p = lock.get();
    nColors = DibColorCount(p) & 0xFFFF;
    nWidth = DibPixelWidth(p);
    nHeight = DibPixelHeight(p);
    // Rows are padded to four bytes: width 10 gives 111 >> 3 = 13, masked down to 12.
    nRowBytes = ((8 * nWidth + 31) >> 3) & ~3;
    const uint8_t* rows = DibBitsPtr(p);
    bits.assign(rows, rows + size_t(nRowBytes) * size_t(nHeight));
    return true;
}

bool LiteralImage::GetPixel(int32_t x, int32_t y, int32_t* pValue) const
{
    *pValue = -1;
    if (x < 0 || x > nWidth - 1 || y < 0 || y > nHeight - 1 || bits.empty())
        return false;
    *pValue = bits[size_t(y) * size_t(nRowBytes) + size_t(x)];
    return true;
}

bool LiteralImage::SetPixel(int32_t x, int32_t y, int32_t value)
{
    if (x < 0 || x > nWidth - 1 || y < 0 || y > nHeight - 1 || bits.empty())
        return false;
    uint8_t b;
    if (value < 0)
        b = 0;
    else if (value >= nColors)
        b = uint8_t(nColors - 1);
    else
        b = uint8_t(value);
    bits[size_t(y) * size_t(nRowBytes) + size_t(x)] = b;
    return true;
}

// Marks the whole horizontal run before entering the rows above and below, so the recursion cannot
// count it again. The start pixel is not tested, so the caller must ensure it holds `value`, which
// must differ from the stored mark.
int32_t LiteralImage::FillParticle(int32_t x, int32_t y, int32_t value)
{
    if (!IsInside(x, y))
        return 0;
    int32_t v;
    int32_t left = x;
    while (left - 1 >= 0 && GetPixel(left - 1, y, &v) && v == value)
        --left;
    int32_t right = x;
    while (right + 1 <= nWidth - 1 && GetPixel(right + 1, y, &v) && v == value)
        ++right;
    for (int32_t j = left; j <= right; ++j)
        SetPixel(j, y, 128);
    int32_t count = right - left + 1;
    if (y + 1 < nHeight)
        for (int32_t j = left; j <= right; ++j)
            if (GetPixel(j, y + 1, &v) && v == value)
                count += FillParticle(j, y + 1, value);
    if (y - 1 >= 0)
        for (int32_t j = left; j <= right; ++j)
            if (GetPixel(j, y - 1, &v) && v == value)
                count += FillParticle(j, y - 1, value);
    return count;
}

} // namespace oracle
