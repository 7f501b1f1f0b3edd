/*
 * Builds the inputs of an analysis run and turns its results into values a test can compare.
 * Pictures are drawn in display order with 255 as the particle, and a request then names a seed
 * pixel with its row counted from the bottom. Graph records and memory blocks become byte vectors,
 * so equality is a plain vector comparison.
 */
#include "oracle/particle_fixtures.h"

#include "core/graph/graph_stream.h"
#include "core/platform/file.h"

namespace fixtures {

// The first row sets the width, so every other row must be at least as long; extra characters are
// ignored.
CSampleImage Picture(const std::vector<std::string>& rows)
{
    CSampleImage img = MakeBlankImage(rows.empty() ? 0 : int(rows[0].size()), int(rows.size()), 0);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.at(x, y) = rows[size_t(y)][size_t(x)] == '#' ? 255 : 0;
    return img;
}

CSampleImage MakeRing(int size, double radius, int holeX, int holeY, int holeRadius)
{
    CSampleImage ring = MakeDisc(size, radius);
    for (int y = 0; y < ring.height; ++y)
        for (int x = 0; x < ring.width; ++x)
            if ((x - holeX) * (x - holeX) + (y - holeY) * (y - holeY) < holeRadius * holeRadius)
                ring.at(x, y) = 0;
    return ring;
}

int FirstParticleColumn(const CSampleImage& img, int displayRow)
{
    for (int x = 0; x < img.width; ++x)
        if (img.at(x, displayRow) == 255)
            return x;
    return -1;
}

ANALYSISPARAMS Request(HGLOBAL hDib, int32_t x, int32_t displayRow, int32_t height)
{
    ANALYSISPARAMS p{};
    p.hDibBlock = hDib;
    p.bHybrid = p.bBoxCount = p.bMass = 1;
    p.fMinStep = 0;
    p.fMaxStep = 0.5f;
    p.nSteps = 50;
    p.nSeedX = x;
    // Flips the row: in an image 10 high, display row 0 becomes seed row 9.
    p.nSeedY = height - 1 - displayRow;
    p.nParticleColor = 255;
    p.nBackgroundColor = 0;
    p.bComputeArea = 1;
    return p;
}

std::vector<uint8_t> StreamBytes(const GRAPHDATA& data)
{
    CMemFile file;
    GraphStreamWrite(data, file);
    return file.TakeData();
}

std::vector<int> CRecordingProgress::General() const
{
    std::vector<int> out;
    for (const Event& e : events)
        if (e.kind == 'g')
            out.push_back(e.pos);
    return out;
}

std::vector<uint8_t> BlockBytes(HGLOBAL h)
{
    // The lock outlives the copy, as the returned vector is built before it is released.
    CGlobalLock lock(h);
    return std::vector<uint8_t>(lock.get(), lock.get() + lock.size());
}

} // namespace fixtures
