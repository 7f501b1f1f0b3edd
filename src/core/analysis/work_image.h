// Pixel access to the clicked image for the analysis stages, and isolation
// of the clicked particle.
//
// The document's block is only ever read. The fill mark lives in a mask of
// our own, so a particle whose value equals a mark, or an image with a short
// colour table, still fills correctly, and the document needs no backup.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/platform/global_memory.h"
#include "core/platform/large_buffer.h"

// One row run of filled pixels: columns x0 ... x1 of row y (absolute).
struct FillRun {
    int32_t y, x0, x1;
};

class CWorkImage {
public:
    CWorkImage() = default;
    virtual ~CWorkImage();
    CWorkImage(const CWorkImage&) = delete;
    CWorkImage& operator=(const CWorkImage&) = delete;

    // Stores hDib (also when null), reads the geometry. Fails for a null
    // block or one whose colour indexes cannot be read (DibWhyNotIndexed
    // says why; never a read beyond the block). Uncompressed 8-bit rows are
    // read in place; other indexed images through a decoded index plane of
    // the same layout. Stays locked only when bKeepLocked is set.
    bool Attach(HGLOBAL hDib, bool bKeepLocked);
    // Why the last Attach failed; empty after a successful one.
    const std::string& WhyNotAttached() const { return m_strWhyNot; }
    bool Lock();
    bool Unlock();
    // Unlocks and drops the mask; never frees the document's block.
    void Release();

    // Sets *pValue to -1 first; false outside the image or while unlocked.
    bool GetPixel(int32_t x, int32_t y, int32_t* pValue) const;
    bool IsInside(int32_t x, int32_t y) const
    {
        return x >= 0 && x < m_nWidth && y >= 0 && y < m_nHeight;
    }

    // Marks the 4-connected region of pixels equal to `value` that holds
    // (x, y) as filled and returns its pixel count; 0 when (x, y) is
    // outside, unlocked or not of that value. Pixels already filled are not
    // counted again, so the fill ends whatever the value.
    int32_t FillParticle(int32_t x, int32_t y, int32_t value);
    // Where the next fills are expected to stay (absolute, inclusive), such
    // as the particle's traced contour box: the mask then covers only that
    // and costs what the particle's box costs, not what the image does. A
    // fill that leaves it is undone and made again over the whole image, so
    // the marks and counts are the same either way.
    void ExpectFillWithin(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY);
    // Whether (x, y) was marked by FillParticle; false outside.
    bool IsFilled(int32_t x, int32_t y) const;
    // The pixels the last FillParticle marked, as row runs in no particular
    // order (empty when it marked none), and their bounding box.
    const std::vector<FillRun>& FillRuns() const { return m_runs; }
    int32_t FillMinX() const { return m_fillMinX; }
    int32_t FillMinY() const { return m_fillMinY; }
    int32_t FillMaxX() const { return m_fillMaxX; }
    int32_t FillMaxY() const { return m_fillMaxY; }
    // The leftmost pixel of the lowest stored row the last fill marked: the
    // region's own seed, the same whichever of its pixels the fill began at.
    int32_t FillSeedX() const { return m_fillSeedX; }
    int32_t FillSeedY() const { return m_fillSeedY; }

    // The locked pixel rows (row y at m_pBits + y * m_nRowBytes), or null.
    const uint8_t* Bits() const { return m_pBits; }

    HGLOBAL m_hDibBlock = nullptr;
    const uint8_t* m_pBits = nullptr;
    int32_t m_nWidth = 0;
    int32_t m_nRowBytes = 0;
    int32_t m_nHeight = 0;
    int32_t m_nColors = 0;

private:
    // Bits of row y, columns 64 w ... 64 w + 63, holding `value` and not
    // yet filled; columns outside the mask's window are closed.
    uint64_t OpenBits(int32_t y, size_t w, uint8_t value) const;
    // One fill inside the window; false, with its marks undone, when the
    // region reaches beyond the window.
    bool FillWithinWindow(int32_t x, int32_t y, uint8_t value, int64_t* count);
    // Makes the window hold the given columns and rows (absolute,
    // exclusive ends), keeping the marks made so far.
    void CoverWindow(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    uint64_t* MaskRow(int32_t y) const { return m_mask.As<uint64_t>() + size_t(y - m_winY0) * m_nMaskWords; }

    // The fill marks, one bit per pixel of the window: rows m_winY0 ...
    // m_winY1 - 1, columns from m_winWord * 64 on, m_nMaskWords 64-bit words
    // per row (m_winX0 ... m_winX1 - 1 within the image). Kept until
    // Release; the memory is kept beyond it, for the next particle.
    CLargeBuffer m_mask;
    bool m_bMask = false;
    size_t m_nMaskWords = 0, m_winWord = 0;
    int32_t m_winX0 = 0, m_winY0 = 0, m_winX1 = 0, m_winY1 = 0;
    bool m_bHint = false;
    int32_t m_hintX0 = 0, m_hintY0 = 0, m_hintX1 = 0, m_hintY1 = 0;
    std::vector<FillRun> m_runs;
    static constexpr size_t kKeptRuns = size_t(1) << 16;
    // The fill's stack of seeds, kept for the next fill.
    struct FillSeed {
        int32_t x, y, py, pl, pr;
    };
    std::vector<FillSeed> m_seeds;
    int32_t m_fillMinX = 0, m_fillMinY = 0, m_fillMaxX = -1, m_fillMaxY = -1;
    int32_t m_fillSeedX = -1, m_fillSeedY = -1;
    // The decoded colour indexes of an image not read in place; empty else.
    std::vector<uint8_t> m_plane;
    std::string m_strWhyNot;
};
