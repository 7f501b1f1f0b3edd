#include "core/analysis/work_image.h"

#include "core/image/dib.h"
#include "core/image/dib_indexes.h"

CWorkImage::~CWorkImage() { Release(); }

bool CWorkImage::Attach(HGLOBAL hDib, bool bKeepLocked)
{
    Release();
    m_hDibBlock = hDib;
    m_nWidth = m_nRowBytes = m_nHeight = m_nColors = 0;
    m_strWhyNot.clear();
    if (!hDib) {
        m_strWhyNot = "there is no image";
        return false;
    }
    // Other indexed images are decoded once into rows of the 8-bit layout.
    if (!DibIsAnalysable(hDib) && !DibReadIndexes(hDib, &m_plane, &m_strWhyNot))
        return false;
    const uint8_t* p = GlobalLock(hDib);
    if (!p)
        return false;
    m_nColors = DibColorCount(p) & 0xFFFF;
    m_nWidth = DibPixelWidth(p);
    m_nHeight = DibPixelHeight(p);
    m_nRowBytes = int32_t(DibRowBytes(m_nWidth, 8)); // fits: the rows are at most 2 GiB
    if (!m_plane.empty()) {
        GlobalUnlock(hDib);
        m_pBits = bKeepLocked ? m_plane.data() : nullptr;
        return true;
    }
    m_pBits = DibBitsPtr(p);
    if (!bKeepLocked) {
        GlobalUnlock(hDib);
        m_pBits = nullptr;
    }
    return true;
}

bool CWorkImage::Lock()
{
    if (m_pBits)
        return true;
    if (!m_hDibBlock || m_nWidth <= 0)
        return false;
    if (!m_plane.empty()) {
        m_pBits = m_plane.data();
        return true;
    }
    const uint8_t* p = GlobalLock(m_hDibBlock);
    if (!p)
        return false;
    m_pBits = DibBitsPtr(p);
    return true;
}

bool CWorkImage::Unlock()
{
    if (m_pBits) {
        if (m_plane.empty())
            GlobalUnlock(m_hDibBlock);
        m_pBits = nullptr;
    }
    return true;
}

void CWorkImage::Release()
{
    Unlock();
    std::vector<uint8_t>().swap(m_mask);
    std::vector<uint8_t>().swap(m_plane);
}

bool CWorkImage::GetPixel(int32_t x, int32_t y, int32_t* pValue) const
{
    *pValue = -1;
    if (!IsInside(x, y) || !m_pBits)
        return false;
    *pValue = m_pBits[size_t(y) * size_t(m_nRowBytes) + size_t(x)];
    return true;
}

bool CWorkImage::IsFilled(int32_t x, int32_t y) const
{
    return IsInside(x, y) && !m_mask.empty() && m_mask[size_t(y) * size_t(m_nWidth) + size_t(x)] != 0;
}

int32_t CWorkImage::FillParticle(int32_t x, int32_t y, int32_t value)
{
    if (!IsInside(x, y) || !m_pBits)
        return 0;
    const size_t W = size_t(m_nWidth);
    if (m_mask.empty())
        m_mask.assign(W * size_t(m_nHeight), 0);
    auto open = [&](int32_t px, int32_t py) {
        return m_pBits[size_t(py) * size_t(m_nRowBytes) + size_t(px)] == value && !m_mask[size_t(py) * W + size_t(px)];
    };
    if (!open(x, y))
        return 0;

    // Scan-line fill over an explicit stack of seeds: each seed's row run is
    // marked once, and one seed is pushed per open run found above or below.
    struct Seed {
        int32_t x, y;
    };
    std::vector<Seed> stack{{x, y}};
    int64_t count = 0;
    while (!stack.empty()) {
        const Seed s = stack.back();
        stack.pop_back();
        if (!open(s.x, s.y))
            continue;
        int32_t left = s.x, right = s.x;
        while (left > 0 && open(left - 1, s.y))
            --left;
        while (right < m_nWidth - 1 && open(right + 1, s.y))
            ++right;
        uint8_t* row = &m_mask[size_t(s.y) * W];
        for (int32_t j = left; j <= right; ++j)
            row[j] = 1;
        count += right - left + 1;
        for (int32_t ny : {s.y + 1, s.y - 1}) {
            if (ny < 0 || ny >= m_nHeight)
                continue;
            bool inRun = false;
            for (int32_t j = left; j <= right; ++j) {
                const bool o = open(j, ny);
                if (o && !inRun)
                    stack.push_back({j, ny});
                inRun = o;
            }
        }
    }
    return int32_t(count);
}
