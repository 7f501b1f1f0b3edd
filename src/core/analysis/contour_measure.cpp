// Perimeter, Feret diameter and area of the traced contour.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/analysis/feret_diameter.h"
#include "core/analysis/particle_analysis.h"

void CParticleAnalysis::MeasureContour(const ANALYSISPARAMS* pParams, GRAPHDATA* pData)
{
    const std::vector<CONTOURPOINT>& p = GraphContour(*pData);
    const int32_t n = int32_t(p.size());

    // Perimeter: single precision, every addition rounded, the closing one too.
    float sum = 0;
    for (int32_t i = 1; i <= n - 1; ++i) {
        sum += std::abs(p[i].x - p[i - 1].x) == std::abs(p[i].y - p[i - 1].y) ? 1.4142f : 1.0f;
        m_pProgress->SetStagePos(int(int64_t(i) * 100 / n));
    }
    if (n > 0)
        sum += std::abs(p[0].x - p[n - 1].x) == std::abs(p[0].y - p[n - 1].y) ? 1.4142f : 1.0f;
    pData->lPerimeter = int32_t(sum);
    m_pProgress->SetStagePos(100);
    StageDone();

    // Feret diameter. The largest distance found by the pruned search is
    // rounded once to single precision and then truncated.
    const CFeretCentre centre(pData->nWidth, pData->nHeight);
    const int64_t d2 = FeretSquaredDistance(p.data(), size_t(n), centre);
    for (int32_t j = 0; j < n; ++j)
        if (centre.Passes(p[j]))
            m_pProgress->SetStagePos(int(int64_t(j) * 100 / n));
    m_pProgress->SetStagePos(100);
    pData->nFeret = int32_t(float(std::sqrt(double(d2))));
    StageDone();

    if (pParams->bComputeArea) {
        m_pProgress->SetStagePos(50);
        if (m_bSelected) {
            // Run's selecting fill has marked and counted the particle.
            pData->lParticlePts = m_nSelectedPixels;
        } else {
            // The particle lies inside its contour's box, nearly always: the
            // fill's marks then cost what the box costs.
            m_work.ExpectFillWithin(m_nMinX, m_nMinY, m_nMaxX, m_nMaxY);
            pData->lParticlePts = m_work.FillParticle(pParams->nSeedX, pParams->nSeedY, pParams->nParticleColor);
        }
        m_pProgress->SetStagePos(100);
        StageDone();
    } else {
        pData->lParticlePts = 0;
    }
}
