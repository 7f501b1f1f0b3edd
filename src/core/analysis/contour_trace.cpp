// The square-tracing walk around the clicked particle.
#include "core/analysis/particle_analysis.h"

void CParticleAnalysis::TraceContour(const ANALYSISPARAMS* pParams, GRAPHDATA* pData)
{
    const int32_t value = pParams->nParticleColor;
    auto particle = [&](int32_t x, int32_t y) {
        return m_work.IsInside(x, y) && m_work.m_pBits &&
               m_work.m_pBits[size_t(y) * size_t(m_work.m_nRowBytes) + size_t(x)] == value;
    };

    // Start at the lowest particle pixel of the seed's vertical run; the
    // walk stops when it comes back to the background pixel below it. The
    // seed Run selected is that pixel already.
    const int32_t a = m_bSelected ? m_nTraceSeedX : pParams->nSeedX;
    int32_t i = m_bSelected ? m_nTraceSeedY : pParams->nSeedY;
    while (particle(a, i))
        --i;
    const int32_t sx = a, sy = i + 1, tx = a, ty = i;
    m_nMinX = m_nMaxX = sx;
    m_nMinY = m_nMaxY = sy;

    // Walked into a buffer kept from particle to particle, then copied out
    // at its length: one allocation instead of one per doubling.
    std::vector<CONTOURPOINT>& points = m_trace;
    points.clear();
    int32_t px = sx, py = sy, dir = 1, lx = sx, ly = sy;
    int64_t moves = 0;
    // The walk never leaves the one-pixel ring around the image, so a closed
    // walk has fewer moves than it has (position, direction) states.
    const int64_t cap = 4 * (int64_t(m_work.m_nWidth) + 2) * (int64_t(m_work.m_nHeight) + 2) + 16;
    // Points beyond the budget fail the walk at once (a row of 2^31 pixels
    // has a contour of 2^32 points: 32 GB).
    const uint64_t maxPoints = PixelBudgetContourPoints(m_nMaxPixels);
    static const int32_t kDx[5] = {0, 0, 1, 0, -1};
    static const int32_t kDy[5] = {0, 1, 0, -1, 0};
    while (!(px == tx && py == ty && moves >= 5) && moves <= cap) {
        if (particle(px, py)) {
            if (px != lx || py != ly) {
                if (points.size() >= maxPoints) {
                    std::vector<CONTOURPOINT>().swap(points); // not kept for the next particle
                    throw CContourTooLong();
                }
                points.push_back({px, py});
                if (px < m_nMinX) m_nMinX = px;
                if (px > m_nMaxX) m_nMaxX = px;
                if (py < m_nMinY) m_nMinY = py;
                if (py > m_nMaxY) m_nMaxY = py;
                lx = px;
                ly = py;
            }
            dir = dir == 4 ? 1 : dir + 1;
        } else {
            dir = dir == 1 ? 4 : dir - 1;
        }
        px += kDx[dir];
        py += kDy[dir];
        ++moves;
        m_pProgress->SetStagePos(int((moves - 1) / 50));
    }
    m_pProgress->SetStagePos(100);

    pData->nWidth = m_nMaxX - m_nMinX;
    pData->nHeight = m_nMaxY - m_nMinY;
    pData->nContourPts = int32_t(points.size());
    for (CONTOURPOINT& p : points) {
        p.x -= m_nMinX;
        p.y -= m_nMinY;
    }
    if (points.capacity() > kKeptTrace) {
        // A long contour is handed over whole rather than copied.
        pData->pContour = std::move(points);
        m_trace = std::vector<CONTOURPOINT>();
    } else {
        pData->pContour.emplace(points.begin(), points.end());
    }
    StageDone();
}
