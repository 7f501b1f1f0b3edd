#include "core/analysis/particle_census.h"

#include <algorithm>
#include <numeric>

#include "core/analysis/equal_bits.h"

namespace {

void Merge(PARTICLEREGION& into, const PARTICLEREGION& r)
{
    into.lPixels += r.lPixels;
    into.nMinX = std::min(into.nMinX, r.nMinX);
    into.nMaxX = std::max(into.nMaxX, r.nMaxX);
    into.nMinY = std::min(into.nMinY, r.nMinY);
    into.nMaxY = std::max(into.nMaxY, r.nMaxY);
    if (r.nSeedY < into.nSeedY || (r.nSeedY == into.nSeedY && r.nSeedX < into.nSeedX)) {
        into.nSeedY = r.nSeedY;
        into.nSeedX = r.nSeedX;
    }
}

// Sets the border flag and applies the size cut: true when the region is kept.
bool Keep(const CENSUSIMAGE& image, PARTICLEREGION& r)
{
    r.bTouchesBorder = r.nMinX == 0 || r.nMinY == 0 || r.nMaxX == image.width - 1 || r.nMaxY == image.height - 1;
    return r.lPixels >= image.minPixels;
}

// Labels joined into sets; when two sets join, the smaller root stays.
class CLabelSets {
public:
    explicit CLabelSets(size_t n = 0) : m_parent(n) { std::iota(m_parent.begin(), m_parent.end(), size_t(0)); }
    size_t Add()
    {
        m_parent.push_back(m_parent.size());
        return m_parent.size() - 1;
    }
    size_t Size() const { return m_parent.size(); }
    size_t Root(size_t i)
    {
        while (m_parent[i] != i)
            i = m_parent[i] = m_parent[m_parent[i]];
        return i;
    }
    // Joins the sets of the roots a and b; the root that stays.
    size_t Join(size_t a, size_t b)
    {
        if (a > b)
            std::swap(a, b);
        m_parent[b] = a;
        return a;
    }

private:
    std::vector<size_t> m_parent;
};

bool Labellable(const CENSUSIMAGE& image)
{
    return image.bits && image.width > 0 && image.height > 0 && image.value >= 0 && image.value <= 255;
}

} // namespace

std::vector<CENSUSBAND> MakeBands(int32_t height, int32_t bands)
{
    bands = std::max(1, std::min(bands, std::max(height, 1)));
    std::vector<CENSUSBAND> out(static_cast<size_t>(bands));
    for (int32_t i = 0; i < bands; ++i) {
        out[size_t(i)].y0 = int32_t(int64_t(height) * i / bands);
        out[size_t(i)].y1 = int32_t(int64_t(height) * (i + 1) / bands);
    }
    return out;
}

namespace {

// A run of particle pixels in one row: columns x0 ... x1, and its label.
struct RowRun {
    int32_t x0, x1;
    size_t label;
};

// The runs of `value` in a row of `width` pixels, left to right, 64 pixels
// at a time: most of a row is background.
void FindRuns(const uint8_t* row, int32_t width, uint8_t value, std::vector<RowRun>* pRuns)
{
    pRuns->clear();
    bool inRun = false;
    int32_t start = 0;
    // The word's start in 64 bits: a row may be as wide as int32_t allows,
    // and the last step would carry it past that.
    for (int64_t x0 = 0; x0 < width; x0 += 64) {
        const int n = int(std::min<int64_t>(64, width - x0));
        // Bits past the row's end are 0: a run open there ends with the row.
        const uint64_t eq = n == 64 ? EqualBits64(row + x0, value) : EqualBitsShort(row + x0, n, value);
        uint64_t ahead = ~uint64_t(0); // bits not passed yet
        for (;;) {
            const uint64_t edges = (inRun ? ~eq : eq) & ahead;
            if (!edges)
                break;
            const int b = __builtin_ctzll(edges);
            if (inRun)
                pRuns->push_back({start, int32_t(x0 + b - 1), 0});
            else
                start = int32_t(x0 + b);
            inRun = !inRun;
            ahead = b == 63 ? 0 : ~uint64_t(0) << (b + 1);
        }
    }
    if (inRun)
        pRuns->push_back({start, width - 1, 0});
}

} // namespace

void LabelBand(const CENSUSIMAGE& image, CENSUSBAND* band, const ParticleFound& found)
{
    band->pieces.clear();
    band->nSkipped = 0;
    if (!Labellable(image) || band->y0 >= band->y1)
        return;
    const int32_t width = image.width, y0 = band->y0, y1 = band->y1;
    const size_t W = size_t(width);
    const uint8_t value = uint8_t(image.value);
    // Rows at a cut (not at the image's own edge) record their pieces.
    const bool cutLow = y0 > 0, cutHigh = y1 < image.height;
    band->lowIds.assign(cutLow ? W : 0, -1);
    band->highIds.assign(cutHigh ? W : 0, -1);

    // Runs joined row by row: a run overlapping runs of the row above (in
    // a column, 4-connected) takes their label, and labels that meet are
    // united. A label's region is complete once a row passes without it.
    CLabelSets sets;
    std::vector<PARTICLEREGION> regions; // valid at a root
    std::vector<uint8_t> state;          // at a root: kOpen, kCut or kDone
    constexpr uint8_t kOpen = 0, kCut = 1, kDone = 2;
    auto unite = [&](size_t a, size_t b) {
        const size_t r = sets.Join(a, b), gone = r == a ? b : a;
        Merge(regions[r], regions[gone]);
        state[r] = std::max(state[r], state[gone]);
        return r;
    };
    auto finish = [&](size_t r) {
        PARTICLEREGION& region = regions[r];
        state[r] = kDone;
        if (!Keep(image, region))
            ++band->nSkipped;
        else if (found)
            found(region);
    };

    std::vector<RowRun> above, here, top;
    // Displayed rows from the top: stored rows from the last one down.
    for (int32_t y = y1 - 1; y >= y0; --y) {
        FindRuns(image.bits + size_t(y) * image.rowBytes, width, value, &here);
        const bool cutRow = (cutLow && y == y0) || (cutHigh && y == y1 - 1);
        size_t j = 0;
        for (RowRun& run : here) {
            while (j < above.size() && above[j].x1 < run.x0)
                ++j;
            bool joined = false;
            size_t label = 0;
            // The runs above that overlap this one; the last may overlap the
            // next run too, so j stays.
            for (size_t k = j; k < above.size() && above[k].x0 <= run.x1; ++k) {
                const size_t r = sets.Root(above[k].label);
                label = !joined ? r : r == label ? label : unite(label, r);
                joined = true;
            }
            const PARTICLEREGION piece{run.x0, y, run.x0, y, run.x1, y, run.x1 - run.x0 + 1, false};
            if (!joined) {
                label = sets.Add();
                regions.push_back(piece);
                state.push_back(kOpen);
            } else {
                Merge(regions[label], piece);
            }
            if (cutRow)
                state[label] = kCut;
            run.label = label;
        }
        // Regions of the row above that did not reach this row are whole.
        for (const RowRun& run : above) {
            const size_t r = sets.Root(run.label);
            if (state[r] == kOpen && regions[r].nMinY > y)
                finish(r);
        }
        if (cutHigh && y == y1 - 1)
            top = here;
        above.swap(here);
    }
    // Those on the band's lowest row: whole at the image's edge, pieces at a cut.
    std::vector<int32_t> pieceOf(sets.Size(), -1);
    auto pieceId = [&](size_t label) {
        const size_t r = sets.Root(label);
        if (pieceOf[r] < 0) {
            pieceOf[r] = int32_t(band->pieces.size());
            band->pieces.push_back(regions[r]);
        }
        return pieceOf[r];
    };
    for (const RowRun& run : above) {
        const size_t r = sets.Root(run.label);
        if (state[r] == kOpen)
            finish(r);
    }
    if (cutHigh)
        for (const RowRun& run : top)
            std::fill(&band->highIds[size_t(run.x0)], &band->highIds[size_t(run.x1)] + 1, pieceId(run.label));
    if (cutLow)
        for (const RowRun& run : above)
            std::fill(&band->lowIds[size_t(run.x0)], &band->lowIds[size_t(run.x1)] + 1, pieceId(run.label));
}

void JoinBands(const CENSUSIMAGE& image, std::vector<CENSUSBAND>& bands, const ParticleFound& found,
               int64_t* pSkipped)
{
    std::vector<size_t> first(bands.size() + 1, 0);
    for (size_t b = 0; b < bands.size(); ++b) {
        first[b + 1] = first[b] + bands[b].pieces.size();
        *pSkipped += bands[b].nSkipped;
    }
    CLabelSets sets(first.back());
    // A piece on the top row of one band and one on the bottom row of the
    // next, in the same column, are one region.
    for (size_t b = 0; b + 1 < bands.size(); ++b) {
        const std::vector<int32_t>& high = bands[b].highIds;
        const std::vector<int32_t>& low = bands[b + 1].lowIds;
        for (size_t x = 0; x < high.size() && x < low.size(); ++x)
            if (high[x] >= 0 && low[x] >= 0) {
                const size_t a = sets.Root(first[b] + size_t(high[x])), c = sets.Root(first[b + 1] + size_t(low[x]));
                if (a != c)
                    sets.Join(a, c);
            }
    }
    std::vector<PARTICLEREGION> joined(sets.Size());
    std::vector<bool> used(sets.Size(), false);
    for (size_t b = 0; b < bands.size(); ++b)
        for (size_t k = 0; k < bands[b].pieces.size(); ++k) {
            const size_t r = sets.Root(first[b] + k);
            if (used[r])
                Merge(joined[r], bands[b].pieces[k]);
            else
                joined[r] = bands[b].pieces[k];
            used[r] = true;
        }
    for (size_t r = 0; r < joined.size(); ++r) {
        if (!used[r] || sets.Root(r) != r)
            continue;
        if (!Keep(image, joined[r]))
            ++*pSkipped;
        else if (found)
            found(joined[r]);
    }
}

PARTICLECENSUS FindParticles(const CENSUSIMAGE& image, const ParticleFound& found)
{
    PARTICLECENSUS census;
    auto keep = [&](const PARTICLEREGION& r) {
        census.regions.push_back(r);
        if (found)
            found(r);
    };
    std::vector<CENSUSBAND> bands = MakeBands(image.height, 1);
    LabelBand(image, &bands[0], keep);
    JoinBands(image, bands, keep, &census.nSkipped);
    std::sort(census.regions.begin(), census.regions.end(), SeedOrderLess);
    return census;
}
