// The fast core against the literal reference on generated particles: the
// graph streams must be byte-identical and the progress calls the same.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "core/analysis/particle_analysis.h"
#include "first_difference.h"
#include "oracle/literal_analysis.h"
#include "oracle/particle_fixtures.h"

namespace {

using fixtures::CRecordingProgress;

// Values the generated pictures use: never a mark value, so the literal
// reading is meaningful.
const uint8_t kValues[] = {255, 0, 1, 77, 200, 127, 129, 253};

// Numbers are taken from the engine by remainder because the C++ standard fixes the output of
// mt19937 but not that of its distributions. Int needs hi >= lo: hi = lo - 1 would divide by zero.
class CRandom {
public:
    explicit CRandom(uint32_t seed) : m_gen(seed) {}
    // Uniform in lo ... hi (inclusive), the same on every platform.
    int Int(int lo, int hi) { return lo + int(m_gen() % uint32_t(hi - lo + 1)); }
    bool Chance(int percent) { return Int(0, 99) < percent; }

private:
    std::mt19937 m_gen;
};

// The default colours serve the pictures that come ready-made from the fixtures; Blank replaces
// both for the ones drawn here.
struct GeneratedCase {
    std::string name;
    CSampleImage img;
    uint8_t particle = 255;
    uint8_t background = 0;
};

// Pixels outside the image are dropped, so a path may leave the picture and come back without a
// check of its own.
void Put(GeneratedCase& c, int x, int y)
{
    if (x >= 0 && y >= 0 && x < c.img.width && y < c.img.height)
        c.img.at(x, y) = c.particle;
}

// Grows a blob of n pixels (fewer when it runs out of room) by accretion
// from (x, y).
void Blob(GeneratedCase& c, CRandom& r, int x, int y, int n)
{
    std::vector<std::pair<int, int>> cells{{x, y}};
    Put(c, x, y);
    // The limit on tries ends the loop when the blob is walled in: a 1 x 1 image asked for 5
    // pixels gives up after 100 tries with one.
    for (int tries = 0; int(cells.size()) < n && tries < 20 * n; ++tries) {
        // The pair is a copy, so stepping px and py leaves the stored cell as it was.
        auto [px, py] = cells[size_t(r.Int(0, int(cells.size()) - 1))];
        static const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
        const int k = r.Int(0, 3);
        px += dx[k];
        py += dy[k];
        // Pixels that already have the particle value, also those of an earlier blob, use up a try
        // and are not added, so a new cell enters the list once.
        if (px < 0 || py < 0 || px >= c.img.width || py >= c.img.height || c.img.at(px, py) == c.particle)
            continue;
        Put(c, px, py);
        cells.push_back({px, py});
    }
}

// A random one-pixel path, 4- or 8-connected.
void Line(GeneratedCase& c, CRandom& r, int x, int y, int n, bool diagonal)
{
    // Directions are numbered in eighths of a turn: even ones go along an axis, odd ones
    // diagonally.
    int dir = r.Int(0, 7);
    for (int i = 0; i < n; ++i) {
        Put(c, x, y);
        // A turn is at most one eighth. Adding 8 keeps the remainder from going negative: 0 - 1 +
        // 8 gives 7.
        if (r.Chance(30))
            dir = (dir + r.Int(-1, 1) + 8) % 8;
        static const int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1}, dy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
        // Without diagonals the direction drops to the even one below, so 3 moves as 2, straight
        // along y.
        const int d = diagonal ? dir : (dir / 2) * 2;
        x += dx[d];
        y += dy[d];
    }
}

// With `on` false the disc is painted in the background value, which cuts a hole into what was
// drawn before.
void Disc(GeneratedCase& c, double cx, double cy, double rad, bool on)
{
    for (int y = 0; y < c.img.height; ++y)
        for (int x = 0; x < c.img.width; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= rad * rad)
                c.img.at(x, y) = on ? c.particle : c.background;
}

GeneratedCase Blank(CRandom& r, const std::string& name, int w, int h)
{
    GeneratedCase c;
    c.name = name;
    c.particle = kValues[r.Int(0, 7)];
    // Equal values would leave no particle to see. The entries of kValues all differ, so a new
    // draw ends the loop sooner or later.
    do
        c.background = kValues[r.Int(0, 7)];
    while (c.background == c.particle);
    c.img = MakeBlankImage(w, h, c.background);
    return c;
}

std::vector<GeneratedCase> Generate()
{
    std::vector<GeneratedCase> out;
    // One generator feeds all the families in turn, so adding or removing a draw changes every
    // random picture after it.
    CRandom r(20240611);
    for (int i = 0; i < 80; ++i) {
        const int w = r.Int(3, 64), h = r.Int(3, 64);
        GeneratedCase c = Blank(r, "blob " + std::to_string(i), w, h);
        Blob(c, r, r.Int(0, w - 1), r.Int(0, h - 1), r.Int(w * h / 10 + 1, w * h / 3 + 1));
        if (r.Chance(40)) // another particle of the same value nearby
            Blob(c, r, r.Int(0, w - 1), r.Int(0, h - 1), r.Int(1, 12));
        out.push_back(std::move(c));
    }
    for (int i = 0; i < 30; ++i) {
        const int w = r.Int(5, 40), h = r.Int(5, 40);
        GeneratedCase c = Blank(r, "spurs " + std::to_string(i), w, h);
        if (r.Chance(60))
            Blob(c, r, w / 2, h / 2, r.Int(5, w * h / 4 + 5));
        // The smallest side is 5, where the centre 2 plus or minus 2 stays within 0 ... 4. Each
        // path therefore starts inside the image and sets a pixel even when no blob was drawn.
        for (int k = r.Int(1, 4); k > 0; --k)
            Line(c, r, w / 2 + r.Int(-2, 2), h / 2 + r.Int(-2, 2), r.Int(2, 40), r.Chance(50));
        out.push_back(std::move(c));
    }
    for (int i = 0; i < 20; ++i) {
        const int s = r.Int(6, 40);
        GeneratedCase c = Blank(r, "ring " + std::to_string(i), s + r.Int(0, 3), s);
        const double outer = s / 2.0 - r.Int(0, 2);
        // The disc has to come before the hole. The hole has 20 to 80 percent of its radius and
        // may sit one pixel off centre, which makes the ring uneven.
        Disc(c, s / 2.0, s / 2.0, outer, true);
        Disc(c, s / 2.0 + r.Int(-1, 1), s / 2.0, outer * r.Int(20, 80) / 100.0, false);
        out.push_back(std::move(c));
    }
    for (int i = 0; i < 24; ++i) {
        const int w = r.Int(3, 30), h = r.Int(3, 30);
        GeneratedCase c = Blank(r, "edge " + std::to_string(i), w, h);
        // Which edges the particle is pushed against: left, right, top, bottom.
        const int edges = i % 16;
        // Left wins over right and top over bottom when both bits are set: 6 starts in the top
        // right corner, 3 on the left edge.
        const int x = edges & 1 ? 0 : edges & 2 ? w - 1 : w / 2;
        const int y = edges & 4 ? 0 : edges & 8 ? h - 1 : h / 2;
        Blob(c, r, x, y, r.Int(3, w * h));
        out.push_back(std::move(c));
    }
    for (int i = 0; i < 20; ++i) {
        const int w = r.Int(4, 24), h = r.Int(4, 24);
        GeneratedCase c = Blank(r, "diagonal " + std::to_string(i), w, h);
        // Pixels with an even x + y have no side neighbours of the same kind, so they touch at
        // corners only.
        if (i % 2) { // a checkerboard patch
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if ((x + y) % 2 == 0 && r.Chance(85))
                        c.img.at(x, y) = c.particle;
        } else {     // blocks touching at corners, and a staircase
            // Each step sets a 2 x 2 block and one pixel beyond its corner, which touches the next
            // block at (k + 3, k + 3). With sides of at least 4 the first step fits.
            for (int k = 0; k + 2 < std::min(w, h); k += 3) {
                Put(c, k, k);
                Put(c, k + 1, k);
                Put(c, k, k + 1);
                Put(c, k + 1, k + 1);
                Put(c, k + 2, k + 2);
            }
        }
        out.push_back(std::move(c));
    }
    for (int i = 0; i < 16; ++i) {
        GeneratedCase c;
        c.name = "generated " + std::to_string(i);
        // i / 4 runs from 0 to 3, so the snowflakes have levels 1, 2, 3, 1 and sizes 27, 45, 63,
        // 81.
        if (i % 4 == 0)
            c.img = MakeKochSnowflake(1 + i / 4 % 3, 27 + 18 * (i / 4));
        else if (i % 4 == 1)
            c.img = MakeAggregate(40 + 3 * i, 3 + i / 3, uint32_t(i));
        else if (i % 4 == 2)
            c.img = MakeDisc(13 + i, 2.5 + i / 2.0);
        else
            c.img = MakeAggregate(97 + 2 * i, 12, uint32_t(100 + i));
        out.push_back(std::move(c));
    }
    for (int i = 0; i < 30; ++i) {
        const int w = r.Int(60, 160), h = r.Int(60, 160);
        GeneratedCase c = Blank(r, "medium " + std::to_string(i), w, h);
        Blob(c, r, w / 2, h / 2, r.Int(w * h / 8, w * h / 3));
        for (int k = r.Int(0, 3); k > 0; --k)
            Line(c, r, w / 2, h / 2, r.Int(10, 80), r.Chance(50));
        out.push_back(std::move(c));
    }
    // Images down to 1 x 1, where a blob may be asked for more pixels than there are.
    for (int i = 0; i < 20; ++i) {
        const int w = r.Int(1, 6), h = r.Int(1, 6);
        GeneratedCase c = Blank(r, "tiny " + std::to_string(i), w, h);
        Blob(c, r, r.Int(0, w - 1), r.Int(0, h - 1), r.Int(1, 5));
        out.push_back(std::move(c));
    }
    return out;
}

struct Limits {
    float minStep, maxStep;
    int32_t steps;
};
// Besides ordinary ranges there are equal limits, a minimum above the maximum, a maximum of 0 and
// single steps. Cases take them in rotation, so each family of pictures meets every entry.
const Limits kLimits[] = {
    {0.0f, 0.5f, 50}, {0.0f, 0.6f, 5000}, {0.3f, 0.3f, 50}, {0.5f, 0.1f, 20}, {0.0f, 0.0f, 1},
    {0.6f, 0.6f, 5000}, {0.05f, 0.45f, 5}, {0.45f, 0.45f, 50}, {0.0f, 0.6f, 1}, {0.1f, 0.35f, 7},
};

TEST(EquivalenceOracle, GeneratedParticlesGiveIdenticalStreams)
{
    const std::vector<GeneratedCase> cases = Generate();
    // Requests draw from a generator of their own, so a change here leaves the pictures alone.
    CRandom r(7);
    int ran = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        const GeneratedCase& c = cases[i];
        // A seed on the particle value; a generated picture without one is a
        // generator fault.
        std::vector<std::pair<int, int>> seeds;
        for (int y = 0; y < c.img.height; ++y)
            for (int x = 0; x < c.img.width; ++x)
                if (c.img.at(x, y) == c.particle)
                    seeds.push_back({x, y});
        ASSERT_FALSE(seeds.empty()) << c.name;
        const auto [sx, sy] = seeds[size_t(r.Int(0, int(seeds.size()) - 1))];
        const Limits& lim = kLimits[i % (sizeof kLimits / sizeof kLimits[0])];
        CGlobalHandle dib(SampleToDib(c.img));
        ANALYSISPARAMS p = fixtures::Request(dib.get(), sx, sy, c.img.height);
        p.nParticleColor = c.particle;
        p.nBackgroundColor = c.background;
        p.fMinStep = lim.minStep;
        p.fMaxStep = lim.maxStep;
        p.nSteps = lim.steps;
        // Three bits choose the methods: 5 asks for hybrid and mass without box count, and 0 for
        // none of them.
        const int methods = r.Int(0, 7);
        p.bHybrid = methods & 1;
        p.bBoxCount = (methods & 2) ? 1 : 0;
        p.bMass = (methods & 4) ? 1 : 0;
        p.bComputeArea = r.Chance(70);
        SCOPED_TRACE(testing::Message() << c.name << " " << c.img.width << "x" << c.img.height << " seed " << sx
                                        << "," << sy << " methods " << methods << " area " << p.bComputeArea
                                        << " limits " << lim.minStep << "/" << lim.maxStep << "/" << lim.steps);

        GRAPHDATA want, got;
        GraphDataInit(&want);
        GraphDataInit(&got);
        CRecordingProgress wantProgress, gotProgress;
        oracle::LiteralAnalysis literal(&wantProgress);
        CParticleAnalysis fast(&gotProgress);
        const int wantRan = literal.Run(&p, &want);
        // The reference decides whether a request is refused. The fast core must then refuse it
        // too, with the same failure, and the streams and progress calls are compared in either
        // case.
        ASSERT_EQ(fast.Run(&p, &got), wantRan);
        EXPECT_EQ(fast.GetFailure(), literal.GetFailure());
        EXPECT_TRUE(SameSequence(fixtures::StreamBytes(got), fixtures::StreamBytes(want)));
        EXPECT_TRUE(SameSequence(gotProgress.events, wantProgress.events));
        ran += wantRan != 0;
    }
    // Most generated particles are measurable; the rest check the refusals.
    EXPECT_GT(ran, int(cases.size()) * 3 / 4);
}

} // namespace

namespace {

// A few larger particles, where single-precision sums drift and the hybrid
// walk skips far ahead.
TEST(EquivalenceOracle, LargerParticlesGiveIdenticalStreams)
{
    struct Case {
        const char* name;
        CSampleImage img;
        int area;
    };
    const CSampleImage ring = fixtures::MakeRing(203, 99.0, 101, 96, 60);
    const Case cases[] = {
        {"Koch level 4", MakeKochSnowflake(4, 301), 1},
        {"aggregate", MakeAggregate(257, 40, 5), 1},
        {"ring", ring, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int sx = fixtures::FirstParticleColumn(c.img, c.img.height / 2);
        // A negative column means that the middle row has no particle pixel to use as the seed.
        ASSERT_GE(sx, 0);
        CGlobalHandle dib(SampleToDib(c.img));
        ANALYSISPARAMS p = fixtures::Request(dib.get(), sx, c.img.height / 2, c.img.height);
        p.fMaxStep = 0.6f;
        p.nSteps = 5000;
        p.bComputeArea = c.area;
        GRAPHDATA want, got;
        GraphDataInit(&want);
        GraphDataInit(&got);
        oracle::LiteralAnalysis literal;
        CParticleAnalysis fast;
        // Unlike the generated pictures, these must all be measurable, so a refusal by either side
        // is a failure.
        ASSERT_TRUE(literal.Run(&p, &want));
        ASSERT_TRUE(fast.Run(&p, &got));
        EXPECT_TRUE(SameSequence(fixtures::StreamBytes(got), fixtures::StreamBytes(want)));
    }
}

} // namespace
