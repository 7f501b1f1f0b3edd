// Which boxes of the grid hold a filled pixel, answered from the fill's own
// row runs: a box holds one iff a run of one of its rows reaches into its
// columns. The runs of aligned blocks of 2, 4, 8, ... rows are merged once
// into the columns any of their rows covers, so that a band of b rows is
// asked in at most 2 log2(b) blocks, each a short list for a compact
// particle. A few bytes per run, where a table of the particle's box costs
// two bytes per pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/analysis/work_image.h"
#include "core/graph/graph_data.h"

// The pixels of contour points (relative, rows 0 ... nHeight) as row runs,
// each pixel once; points outside those rows are left out.
std::vector<FillRun> ContourRuns(const CONTOURPOINT* points, size_t n, int32_t nHeight);

// The runs of pixels holding `value` in columns x0 ... x1 - 1 and rows
// y0 ... y1 - 1 of the image rows (row y at bits + y * rowBytes), into
// *pRuns; false, with *pRuns cleared, when there are more than maxRuns.
bool ValueRuns(const uint8_t* bits, size_t rowBytes, uint8_t value, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
               size_t maxRuns, std::vector<FillRun>* pRuns);

class CRunCover {
public:
    // The runs (absolute); only rows y0 ... y0 + h - 1 and columns
    // x0 ... x0 + w - 1 count.
    void Build(const std::vector<FillRun>& runs, int32_t x0, int32_t y0, int32_t w, int32_t h);

    // Boxes of side b with origins gx0 + i b <= gx0 + gw, gy0 + j b <= gy0 + gh
    // (i, j >= 0) holding a marked pixel.
    uint64_t CountBoxes(int32_t gx0, int32_t gy0, int32_t gw, int32_t gh, int32_t b) const;
    // Gives back the memory a large particle left (it is kept otherwise,
    // for the next build).
    void ReleaseIfLarge();

private:
    struct Span {
        int32_t a, e; // columns a ... e - 1, relative to x0
    };
    // Level L: block k (rows k 2^L ... k 2^L + 2^L - 1) holds
    // spans[start[k] ... start[k + 1] - 1], sorted and apart.
    struct Level {
        std::vector<uint32_t> start;
        std::vector<Span> spans;
    };
    int32_t m_x0 = 0, m_y0 = 0, m_w = 0, m_h = 0;
    std::vector<Level> m_levels; // the first m_used are this build's
    size_t m_used = 0;
    static constexpr size_t kKeptBytes = size_t(1) << 20;
};
