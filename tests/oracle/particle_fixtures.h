// Small helpers the analysis tests and benchmarks share: pictures from text,
// requests, graph streams as bytes and a progress target that records.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/analysis/analysis_params.h"
#include "core/analysis/progress_target.h"
#include "core/graph/graph_data.h"
#include "samplegen/samplegen.h"

namespace fixtures {

// Rows in display order (top row first): '#' is 255, anything else 0.
CSampleImage Picture(const std::vector<std::string>& rows);

// A disc of the given radius in a size x size image with a round hole of
// radius holeRadius centred at (holeX, holeY): a particle with a hole.
CSampleImage MakeRing(int size, double radius, int holeX, int holeY, int holeRadius);

// The leftmost particle pixel (255) of a display row; -1 when it has none.
int FirstParticleColumn(const CSampleImage& img, int displayRow);

// A request for the pixel at (x, display row) of an image `height` rows high:
// all methods, area on, limits 0 / 0.5 / 50, particle 255.
ANALYSISPARAMS Request(HGLOBAL hDib, int32_t x, int32_t displayRow, int32_t height);

// The graph stream of a record.
std::vector<uint8_t> StreamBytes(const GRAPHDATA& data);

// Every call in order: 'S' show, 'C' close, 's' stage bar, 'g' general bar.
struct Event {
    char kind;
    int pos;
    bool operator==(const Event& o) const { return kind == o.kind && pos == o.pos; }
    friend std::ostream& operator<<(std::ostream& out, const Event& e) { return out << e.kind << e.pos; }
};

class CRecordingProgress : public CProgressTarget {
public:
    explicit CRecordingProgress(bool bShowResult = true) : m_bShow(bShowResult) {}
    bool Show() override
    {
        events.push_back({'S', 0});
        return m_bShow;
    }
    void Close() override { events.push_back({'C', 0}); }
    void SetStagePos(int pos) override { events.push_back({'s', pos}); }
    void SetGeneralPos(int pos) override { events.push_back({'g', pos}); }

    std::vector<int> General() const;
    std::vector<Event> events;

private:
    bool m_bShow;
};

// The bytes of a block, for checking that a run left it alone.
std::vector<uint8_t> BlockBytes(HGLOBAL h);

} // namespace fixtures
