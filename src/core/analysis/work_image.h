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
    // Whether (x, y) was marked by FillParticle; false outside.
    bool IsFilled(int32_t x, int32_t y) const;
    // The pixels the last FillParticle marked, as row runs in no particular
    // order (empty when it marked none), and their bounding box.
    const std::vector<FillRun>& FillRuns() const { return m_runs; }
    int32_t FillMinX() const { return m_fillMinX; }
    int32_t FillMinY() const { return m_fillMinY; }
    int32_t FillMaxX() const { return m_fillMaxX; }
    int32_t FillMaxY() const { return m_fillMaxY; }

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
    // yet filled.
    uint64_t OpenBits(int32_t y, size_t w, uint8_t value) const;

    // The fill marks, one bit per pixel, m_nMaskWords 64-bit words per row;
    // allocated at the first fill, kept until Release, so that later fills
    // of the same image touch only the rows they mark.
    CLargeBuffer m_mask;
    size_t m_nMaskWords = 0;
    std::vector<FillRun> m_runs;
    int32_t m_fillMinX = 0, m_fillMinY = 0, m_fillMaxX = -1, m_fillMaxY = -1;
    // The decoded colour indexes of an image not read in place; empty else.
    std::vector<uint8_t> m_plane;
    std::string m_strWhyNot;
};
