// Trace, perimeter, Feret diameter, area and step sizes, as written.
#include <cmath>
#include <cstdint>
#include <vector>

#include "oracle/literal_analysis.h"

namespace oracle {

namespace {

// F x fraction truncated toward zero. Where the steps say nothing: a fraction that is
// not >= 0 reads as 0, and the product is held inside 32 bits.
int32_t Trunc(int32_t F, float fraction)
{
    // Written as a negated comparison so that NaN, for which every comparison is false, also gives
    // 0.
    if (!(fraction >= 0))
        return 0;
    double v = double(F) * double(fraction);
    if (v > 1073741824.0)
        v = 1073741824.0;
    return int32_t(v);
}

} // namespace

// Walks the particle's edge by turning one way on a particle pixel and the other way off it.
// Directions 1 to 4 are y+1, x+1, y-1 and x-1. It needs the particle pixels still unmarked, so it
// has to run before the area fill.
void LiteralAnalysis::TraceContour(const ANALYSISPARAMS* pParams, GRAPHDATA* pData)
{
    const int32_t a = pParams->nSeedX;
    int32_t i = pParams->nSeedY;
    int32_t v;
    while (m_image.GetPixel(a, i, &v) && v == pParams->nParticleColor)
        --i;
    // The start is the last particle pixel going down the seed's column; the walk ends on the
    // pixel just below it.
    const int32_t sx = a, sy = i + 1;
    const int32_t tx = a, ty = i;
    m_nMinX = m_nMaxX = sx;
    m_nMinY = m_nMaxY = sy;

    std::vector<uint32_t> xs, ys;
    int32_t px = sx, py = sy, dir = 1;
    int32_t lx = sx, ly = sy;
    int64_t moves = 0;
    const int64_t cap = 4 * (int64_t(m_image.nWidth) + 2) * (int64_t(m_image.nHeight) + 2) + 16;
    for (;;) {
        // The walk can touch the end pixel early: if (sx+1, sy) and (sx+1, sy-1) are both particle
        // pixels, it is there after 3 moves. Such a visit must not end the trace.
        if (px == tx && py == ty && moves >= 5)
            break;
        if (moves > cap)
            break; // cannot happen for a walk that closes; keeps a test from hanging
        if (m_image.GetPixel(px, py, &v) && v == pParams->nParticleColor) {
            // A pixel is recorded only when it differs from the last one recorded. The start is
            // thus added only on returning from another pixel, and a one-pixel particle leaves the
            // contour empty.
            if (px != lx || py != ly) {
                xs.push_back(uint32_t(px));
                ys.push_back(uint32_t(py));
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
        switch (dir) {
        case 1: ++py; break;
        case 2: ++px; break;
        case 3: --py; break;
        default: --px; break;
        }
        ++moves;
        m_pProgress->SetStagePos(int((moves - 1) / 50));
    }
    m_pProgress->SetStagePos(100);
    // Extents are differences of coordinates, one less than the pixel count: columns 5 to 14 give
    // 9.
    pData->nWidth = m_nMaxX - m_nMinX;
    pData->nHeight = m_nMaxY - m_nMinY;
    pData->nContourPts = int32_t(xs.size());
    pData->pContour.emplace();
    for (size_t k = 0; k < xs.size(); ++k)
        pData->pContour->push_back(CONTOURPOINT{int32_t(xs[k]) - m_nMinX, int32_t(ys[k]) - m_nMinY});
    StageDone();
}

// Needs at least one contour point, since the closing step reads p[0] and p[n - 1].
void LiteralAnalysis::MeasureContour(const ANALYSISPARAMS* pParams, GRAPHDATA* pData)
{
    const std::vector<CONTOURPOINT>& p = *pData->pContour;
    const int32_t n = pData->nContourPts;

    // Perimeter: every addition rounded to single precision.
    float sum = 0;
    for (int32_t i = 1; i <= n - 1; ++i) {
        if (std::abs(p[i].x - p[i - 1].x) == std::abs(p[i].y - p[i - 1].y))
            sum += 1.4142f;
        else
            sum += 1.0f;
        m_pProgress->SetStagePos(int(int64_t(i) * 100 / n));
    }
    // The contour is a closed loop, so the step from the last point back to the first counts too.
    // A 2 x 2 particle has four points: 3 from the loop plus 1 here gives 4.
    const float closing = std::abs(p[0].x - p[n - 1].x) == std::abs(p[0].y - p[n - 1].y) ? 1.4142f : 1.0f;
    const float total = sum + closing;
    pData->lPerimeter = int32_t(total);
    m_pProgress->SetStagePos(100);
    StageDone();

    // Feret diameter: the pruned quadratic search.
    const int32_t cx = pData->nWidth / 2, cy = pData->nHeight / 2;
    const int32_t r = cx > cy ? cx : cy;
    float d = 0;
    for (int32_t j = 0; j < n; ++j) {
        const int64_t ex = p[j].x - cx, ey = p[j].y - cy;
        // Only points at least half the longer box side from the box centre start a search, but
        // each is compared with every contour point.
        if (int64_t(std::sqrt(double(ex * ex + ey * ey))) >= r) {
            for (int32_t k = 0; k < n; ++k) {
                const int64_t dx = p[j].x - p[k].x, dy = p[j].y - p[k].y;
                const double dist = std::sqrt(double(dx * dx + dy * dy));
                if (dist > d)
                    d = float(dist);
            }
            m_pProgress->SetStagePos(int(int64_t(j) * 100 / n));
        }
    }
    m_pProgress->SetStagePos(100);
    pData->nFeret = int32_t(d);
    StageDone();

    // Area.
    if (pParams->bComputeArea) {
        m_pProgress->SetStagePos(50);
        // Overwrites the particle's pixels with the fill mark, so later stages must look for that
        // mark instead of the particle value.
        pData->lParticlePts = m_image.FillParticle(pParams->nSeedX, pParams->nSeedY, pParams->nParticleColor);
        m_pProgress->SetStagePos(100);
        StageDone();
    } else {
        pData->lParticlePts = 0;
    }
}

// Turns the limits, given as fractions of the Feret diameter, into whole pixel sizes and spreads
// the steps between them. The diameter must not be 0, as it is a divisor. With diameter 100,
// limits 0.1 and 0.4 and 30 steps, the sizes are 10 and 40, the range 31 and the increment about
// 1.033; the steps run from 0.1 to about 0.3997.
void LiteralAnalysis::MakeSteps(const ANALYSISPARAMS* pParams, GRAPHDATA* pData)
{
    const int32_t F = pData->nFeret;
    int32_t dMin = Trunc(F, pParams->fMinStep);
    if (dMin == 0)
        dMin = 1;
    if (dMin >= F / 2)
        dMin = F / 2;
    int32_t dMax = Trunc(F, pParams->fMaxStep);
    if (dMax == 0)
        dMax = 1;
    if (dMax >= F / 2)
        dMax = F / 2;
    // Limits given in reverse order are accepted and swapped.
    if (dMin > dMax) {
        const int32_t t = dMin;
        dMin = dMax;
        dMax = t;
    }
    pData->fMinStep = float(double(dMin) / double(F));
    pData->fMaxStep = float(double(dMax) / double(F));
    // Counts both ends, so there are never more steps than whole pixel sizes in the range.
    const int32_t range = dMax - dMin + 1;
    int32_t nSteps = range < pParams->nSteps ? range : pParams->nSteps;
    if (nSteps < 0)
        nSteps = 0;
    pData->nSteps = nSteps;
    if (nSteps == 0)
        return;
    const float inc = float(double(range) / double(nSteps));
    pData->pSteps.emplace(size_t(nSteps));
    for (int32_t i = 0; i < nSteps; ++i)
        (*pData->pSteps)[size_t(i)] = float((double(i) * double(inc) + double(dMin)) / double(F));
}

} // namespace oracle
