/*
 * Draws synthetic particles into 8-bit images and packs them as bitmaps. Fractal outlines are
 * built by recursive edge functions as one closed vertex list, fitted to the image where needed,
 * and filled by scan line; aggregates and powders are painted disc by disc from a seeded
 * generator. Pixels are held top row first, and the order is reversed only when SampleToDib builds
 * the bitmap block. Both bitmap writers go through that block.
 */
#include "samplegen/samplegen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "core/image/dib.h"
#include "core/image/dib_file.h"
#include "core/platform/file.h"

namespace {

struct Pt {
    double x, y;
};

// Adds the start of each smallest piece but never the end point b, which the next edge adds as its
// own start. Edges chained round a polygon thus give no repeated vertex; one edge adds 4^level
// points.
void KochEdge(std::vector<Pt>& out, Pt a, Pt b, int level)
{
    if (level == 0) {
        out.push_back(a);
        return;
    }
    const Pt d{(b.x - a.x) / 3, (b.y - a.y) / 3};
    const Pt p1{a.x + d.x, a.y + d.y};
    const Pt p3{a.x + 2 * d.x, a.y + 2 * d.y};
    // Outward bump for a clockwise-on-screen polygon (y down).
    const double c = 0.5, s = -std::sqrt(3.0) / 2;
    // Turns d by -60 degrees about p1: for d = (1, 0) the tip lies at p1 + (0.5, -0.866), which is
    // up on screen.
    const Pt p2{p1.x + d.x * c - d.y * s, p1.y + d.x * s + d.y * c};
    KochEdge(out, a, p1, level - 1);
    KochEdge(out, p1, p2, level - 1);
    KochEdge(out, p2, p3, level - 1);
    KochEdge(out, p3, b, level - 1);
}

// Even-odd fill of a closed polygon, sampled at pixel centres.
void FillPolygon(CSampleImage& img, const std::vector<Pt>& poly, uint8_t value)
{
    std::vector<std::vector<double>> crossings(size_t(img.height));
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        Pt a = poly[i], b = poly[(i + 1) % n];
        // A level edge has no single crossing with a row and would divide by zero below; its
        // neighbours settle the rows.
        if (a.y == b.y)
            continue;
        if (a.y > b.y)
            std::swap(a, b);
        // Takes the rows whose centre is at or below the top end but strictly above the bottom
        // end. An edge from y = 1.5 to 3.5 covers rows 1 and 2, and row 3 goes to the edge that
        // starts at 3.5. A vertex shared by two edges is so not counted twice on the way down,
        // which keeps the crossings paired.
        int y0 = std::max(0, int(std::ceil(a.y - 0.5)));
        int y1 = std::min(img.height - 1, int(std::ceil(b.y - 0.5)) - 1);
        for (int y = y0; y <= y1; ++y) {
            const double yc = y + 0.5;
            crossings[size_t(y)].push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
        }
    }
    for (int y = 0; y < img.height; ++y) {
        auto& xs = crossings[size_t(y)];
        std::sort(xs.begin(), xs.end());
        // Sorted crossings pair up as entry and exit, so the gap between two pairs stays unfilled.
        // The same half-open rule applies across: 2.5 to 5.5 fills columns 2 to 4.
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            int x0 = std::max(0, int(std::ceil(xs[k] - 0.5)));
            int x1 = std::min(img.width - 1, int(std::ceil(xs[k + 1] - 0.5)) - 1);
            for (int x = x0; x <= x1; ++x)
                img.at(x, y) = value;
        }
    }
}

void FillDisc(CSampleImage& img, double cx, double cy, double r, uint8_t value)
{
    // The row range is rounded outwards; the test on dy then drops rows whose centre misses the
    // disc, which would otherwise take the root of a negative number.
    const int y0 = std::max(0, int(std::floor(cy - r))), y1 = std::min(img.height - 1, int(std::ceil(cy + r)));
    for (int y = y0; y <= y1; ++y) {
        const double dy = y + 0.5 - cy;
        if (dy * dy > r * r)
            continue;
        const double half = std::sqrt(r * r - dy * dy);
        // Keeps pixels whose centre lies within the chord. With cx = 4, r = 1.5 and dy = 0.5, half
        // is 1.41 and columns 3 and 4 are filled.
        const int x0 = std::max(0, int(std::ceil(cx - half - 0.5)));
        const int x1 = std::min(img.width - 1, int(std::floor(cx + half - 0.5)));
        for (int x = x0; x <= x1; ++x)
            img.at(x, y) = value;
    }
}

// Replaces the edge by eight quarter-length pieces, with a square bump on one side and an equal
// one on the other, so the enclosed area stays the same. Like KochEdge it leaves out the end
// point; one edge adds 8^level points.
void QuadricEdge(std::vector<Pt>& out, Pt a, Pt b, int level)
{
    if (level == 0) {
        out.push_back(a);
        return;
    }
    const Pt d{(b.x - a.x) / 4, (b.y - a.y) / 4};
    const Pt n{-d.y, d.x}; // d turned by a right angle
    const Pt p[9] = {a,
                     {a.x + d.x, a.y + d.y},
                     {a.x + d.x + n.x, a.y + d.y + n.y},
                     {a.x + 2 * d.x + n.x, a.y + 2 * d.y + n.y},
                     {a.x + 2 * d.x, a.y + 2 * d.y},
                     {a.x + 2 * d.x - n.x, a.y + 2 * d.y - n.y},
                     {a.x + 3 * d.x - n.x, a.y + 3 * d.y - n.y},
                     {a.x + 3 * d.x, a.y + 3 * d.y},
                     b};
    for (int i = 0; i < 8; ++i)
        QuadricEdge(out, p[i], p[i + 1], level - 1);
}

// A Koch edge whose bump rises at `angle` radians: four quarters of length
// 1 / (2 + 2 cos angle) of the edge.
void KochAngleEdge(std::vector<Pt>& out, Pt a, Pt b, int level, double angle)
{
    if (level == 0) {
        out.push_back(a);
        return;
    }
    // The two flat pieces and the bump's base, 2r + 2r cos(angle), must add up to the whole edge.
    // At 60 degrees r is 1/3, the same shape as KochEdge.
    const double r = 1 / (2 + 2 * std::cos(angle));
    const Pt d{(b.x - a.x) * r, (b.y - a.y) * r};
    const Pt p1{a.x + d.x, a.y + d.y};
    const Pt p3{b.x - d.x, b.y - d.y};
    // Outward for a clockwise-on-screen polygon (y down), as KochEdge.
    const double c = std::cos(angle), s = -std::sin(angle);
    const Pt p2{p1.x + d.x * c - d.y * s, p1.y + d.x * s + d.y * c};
    KochAngleEdge(out, a, p1, level - 1, angle);
    KochAngleEdge(out, p1, p2, level - 1, angle);
    KochAngleEdge(out, p2, p3, level - 1, angle);
    KochAngleEdge(out, p3, b, level - 1, angle);
}

// The polygon turned by `degrees` about the origin.
void TurnPolygon(std::vector<Pt>& poly, double degrees)
{
    // With y down, a positive angle turns clockwise on screen: 90 degrees takes (1, 0) to (0, 1).
    const double a = degrees * M_PI / 180, ca = std::cos(a), sa = std::sin(a);
    for (Pt& p : poly)
        p = {p.x * ca - p.y * sa, p.x * sa + p.y * ca};
}

// The polygon scaled and moved so that its larger extent is 0.9 of the
// image and its box is centred; a small offset keeps vertices off the
// pixel centres.
void FitPolygon(std::vector<Pt>& poly, int size)
{
    // The box starts from the first vertex, so the polygon must not be empty, and it needs some
    // extent to divide by. In a 100-pixel image an extent of 2 gives scale 45.
    double x0 = poly[0].x, x1 = x0, y0 = poly[0].y, y1 = y0;
    for (const Pt& p : poly) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const double scale = 0.9 * size / std::max(x1 - x0, y1 - y0);
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    for (Pt& p : poly)
        p = {size / 2.0 + 0.0371 + (p.x - cx) * scale, size / 2.0 + 0.0213 + (p.y - cy) * scale};
}

} // namespace

CSampleImage MakeBlankImage(int width, int height, uint8_t background)
{
    CSampleImage img;
    img.width = width;
    img.height = height;
    img.pixels.assign(size_t(width) * size_t(height), background);
    return img;
}

CSampleImage MakeKochSnowflake(int level, int size)
{
    CSampleImage img = MakeBlankImage(size, size);
    // Side s: the snowflake spans s across and s * 2/sqrt(3) tall.
    const double s = 0.9 * size * std::sqrt(3.0) / 2;
    const double h = s * std::sqrt(3.0) / 2;
    // Without the offset, the base of the triangle at size 100 would lie at y = 72.5, right on the
    // pixel centres of row 72.
    const double cx = size / 2.0, cy = size / 2.0 + 0.0371;
    // Triangle centred on its centroid, pointing up, vertices listed clockwise on screen.
    const Pt a{cx - s / 2, cy + h / 3}, b{cx, cy - 2 * h / 3}, c{cx + s / 2, cy + h / 3};
    std::vector<Pt> poly;
    KochEdge(poly, a, b, level);
    KochEdge(poly, b, c, level);
    KochEdge(poly, c, a, level);
    FillPolygon(img, poly, 255);
    return img;
}

// Grows the cluster one disc at a time from the centre. Each disc draws parent, radius and angle
// in that order, so adding or moving a draw changes every later disc for the same seed. The first
// disc is painted even when discs is below 1.
CSampleImage MakeAggregate(int size, int discs, uint32_t seed)
{
    CSampleImage img = MakeBlankImage(size, size);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double base = std::max(1.5, size / 14.0);
    std::vector<Pt> centres{{size / 2.0, size / 2.0}};
    std::vector<double> radii{base};
    FillDisc(img, centres[0].x, centres[0].y, radii[0], 255);
    for (int i = 1; i < discs; ++i) {
        // The remainder keeps the index in range should the product round up to the number of
        // centres.
        const size_t parent = size_t(unit(rng) * double(centres.size())) % centres.size();
        const double r = base * (0.35 + 0.65 * unit(rng));
        const double angle = unit(rng) * 2 * M_PI;
        // Less than the sum of the radii, so the two overlap: radii 10 and 5 are placed 12.75
        // apart.
        const double dist = (radii[parent] + r) * 0.85;
        Pt c{centres[parent].x + dist * std::cos(angle), centres[parent].y + dist * std::sin(angle)};
        const double lim = size - 2.0;
        // Holds the whole disc inside the image, even if that shifts it from the distance just
        // chosen.
        c.x = std::clamp(c.x, 1.0 + r, lim - r);
        c.y = std::clamp(c.y, 1.0 + r, lim - r);
        FillDisc(img, c.x, c.y, r, 255);
        centres.push_back(c);
        radii.push_back(r);
    }
    return img;
}

CSampleImage MakePowder(int size, int count, uint32_t seed)
{
    CSampleImage img = MakeBlankImage(size, size);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Smallest square grid with enough cells: 10 particles need 4 per row, 16 cells, and in a
    // 200-pixel image each cell is 50 wide. A request for 100 particles at size 100 gives cells of
    // 10, and the image stays blank.
    const int perRow = int(std::ceil(std::sqrt(double(std::max(count, 1)))));
    const double cell = double(size) / perRow;
    if (cell < 12)
        return img; // too small a cell for a particle and its gap
    // Every cell, in a random order; the first `count` get a particle.
    std::vector<int> cells(size_t(perRow) * size_t(perRow));
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i] = int(i);
    std::shuffle(cells.begin(), cells.end(), rng);
    cells.resize(std::min(cells.size(), size_t(std::max(count, 0))));
    for (int c : cells) {
        // Each particle stays two pixels inside its cell, so none touch.
        const double x0 = (c % perRow) * cell + 2, y0 = (c / perRow) * cell + 2;
        // Leaves 3 pixels at the far side, which with the next cell's 2 makes a gap of 5.
        const double x1 = x0 + cell - 5, y1 = y0 + cell - 5;
        const double base = cell * (0.08 + 0.1 * unit(rng));
        const int discs = 1 + int(unit(rng) * 5) % 5;
        std::vector<Pt> centres;
        std::vector<double> radii;
        for (int i = 0; i < discs; ++i) {
            const double r = i == 0 ? base : base * (0.5 + 0.5 * unit(rng));
            Pt p{(x0 + x1) / 2, (y0 + y1) / 2};
            // The first disc skips the cell test: it is centred and its radius is at most 0.18 of
            // the cell, so it fits. It is therefore always kept, and centres is never empty when a
            // parent is picked.
            if (i > 0) {
                // A parent among the discs kept: some before may have been dropped.
                const size_t parent = size_t(unit(rng) * double(centres.size())) % centres.size();
                const double angle = unit(rng) * 2 * M_PI;
                const double dist = (radii[parent] + r) * 0.7;
                p = {centres[parent].x + dist * std::cos(angle), centres[parent].y + dist * std::sin(angle)};
                // Out of the cell: drop the disc rather than squeeze it off its parent.
                if (p.x - r < x0 || p.x + r > x1 || p.y - r < y0 || p.y + r > y1)
                    continue;
            }
            FillDisc(img, p.x, p.y, r, 255);
            centres.push_back(p);
            radii.push_back(r);
        }
    }
    return img;
}

CSampleImage MakeDisc(int size, double radius)
{
    CSampleImage img = MakeBlankImage(size, size);
    FillDisc(img, size / 2.0, size / 2.0, radius, 255);
    return img;
}

CSampleImage MakeQuadricIsland(int level, int size, double degrees)
{
    CSampleImage img = MakeBlankImage(size, size);
    const Pt c[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<Pt> poly;
    for (int i = 0; i < 4; ++i)
        QuadricEdge(poly, c[i], c[(i + 1) % 4], level);
    // The turn comes before the fit, so the turned outline, not the upright one, spans 0.9 of the
    // image.
    if (degrees != 0)
        TurnPolygon(poly, degrees);
    FitPolygon(poly, size);
    FillPolygon(img, poly, 255);
    return img;
}

CSampleImage MakeKochAngleIsland(int level, int size, double degrees)
{
    CSampleImage img = MakeBlankImage(size, size);
    const double angle = degrees * M_PI / 180;
    // A triangle pointing up, its vertices clockwise on screen.
    const Pt a{0, 0}, b{0.5, -std::sqrt(3.0) / 2}, c{1, 0};
    std::vector<Pt> poly;
    KochAngleEdge(poly, a, b, level, angle);
    KochAngleEdge(poly, b, c, level, angle);
    KochAngleEdge(poly, c, a, level, angle);
    FitPolygon(poly, size);
    FillPolygon(img, poly, 255);
    return img;
}

// The fit measures the turned box, so the side shrinks with the angle: at size 100 it is 90
// upright but about 64 at 45 degrees.
CSampleImage MakeTurnedSquare(int size, double degrees)
{
    CSampleImage img = MakeBlankImage(size, size);
    std::vector<Pt> poly{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    TurnPolygon(poly, degrees);
    FitPolygon(poly, size);
    FillPolygon(img, poly, 255);
    return img;
}

// Builds the block in one allocation: header, colour table, rows. The caller owns the returned
// handle.
HGLOBAL SampleToDib(const CSampleImage& image, int colors)
{
    colors = std::clamp(colors, 1, 256);
    const size_t stride = size_t(DibRowBytes(image.width, 8));
    const size_t table = size_t(colors) * 4;
    const size_t bytes = kInfoHeaderSize + table + stride * size_t(image.height);
    // GHND zeroes the block, so the header fields not written below, the fourth byte of each
    // colour and the row padding stay 0.
    HGLOBAL h = GlobalAlloc(GHND, bytes);
    CGlobalLock lock(h);
    if (!lock)
        return nullptr;
    uint8_t* p = lock.get();
    DibWriteU32(p, kInfoHeaderSize);
    DibWriteU32(p + 4, uint32_t(image.width));
    DibWriteU32(p + 8, uint32_t(image.height));
    DibWriteU16(p + 12, 1);
    DibWriteU16(p + 14, 8);
    DibWriteU32(p + 20, uint32_t(stride * size_t(image.height)));
    DibWriteU32(p + 24, 2835);
    DibWriteU32(p + 28, 2835);
    // In an 8-bit DIB, 0 stands for the full table of 256.
    DibWriteU32(p + 32, colors == 256 ? 0 : uint32_t(colors));
    for (int i = 0; i < colors; ++i) {
        // Spread the grey levels so the last entry is white whatever the length.
        const uint8_t g = colors == 1 ? 255 : uint8_t(i * 255 / (colors - 1));
        uint8_t* q = p + kInfoHeaderSize + 4 * size_t(i);
        q[0] = q[1] = q[2] = g;
    }
    uint8_t* bits = p + kInfoHeaderSize + table;
    // Rows are stored bottom-up: in an image 3 high, display row 0 goes to stored row 2.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(bits + size_t(image.height - 1 - y) * stride, &image.pixels[size_t(y) * size_t(image.width)],
                    size_t(image.width));
    return h;
}

// Returns an empty vector if the block could not be made.
std::vector<uint8_t> SampleToBmpFile(const CSampleImage& image, int colors)
{
    CGlobalHandle dib(SampleToDib(image, colors));
    CMemFile file;
    if (dib)
        DibWriteFile(dib.get(), file);
    return file.TakeData();
}

bool WriteSampleBmp(const CSampleImage& image, const std::string& path, int colors)
{
    CGlobalHandle dib(SampleToDib(image, colors));
    if (!dib)
        return false;
    try {
        CAtomicFileWriter writer(path);
        if (!DibWriteFile(dib.get(), writer.File()))
            return false;
        // Reached only after the whole bitmap was written; on a failed write the function returns
        // without committing.
        writer.Commit();
        return true;
    } catch (const CFileException&) {
        return false;
    }
}
