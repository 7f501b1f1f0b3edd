// The table of --all: one row per particle, as CSV or JSON.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "cli_options.h"
#include "cli_suggested.h"
#include "core/numerics/line_fit.h"

struct CParticleRow {
    const std::string* file;
    int32_t particle; // 1, 2, ... within the file, in seed order
    int32_t seedX;    // column from the left
    int32_t seedY;    // row from the top
    int32_t left, top, width, height; // bounding box as displayed
    int32_t pixels;
    int32_t contourPoints;
    int32_t perimeter;
    int32_t feret;
    bool touchesBorder;
    // Per method (kMeasuringMethods) and line (1, 2); nothing when the line
    // has no fit.
    std::array<std::array<std::optional<LINEFIT>, 2>, kMethodCount> fits;
    // Per method, with --fit auto: the suggested range.
    std::array<CAutoFit, kMethodCount> autoFits;
};

// Writes the header (CSV) or the opening (JSON), the rows, and the end.
class CTableWriter {
public:
    CTableWriter(std::ostream& out, const CMeasureOptions& opts);
    void Begin();
    void Row(const CParticleRow& row);
    // The CSV row written from its columns after `particle`, as RowTail gave
    // them: the rest can be put together by a worker, beside the
    // measurement, rather than all on the thread that writes.
    void Row(const CParticleRow& row, const std::string& tail);
    bool Csv() const { return !m_json; }
    // The CSV columns after `particle`, from the comma before seed_x to the
    // line's end. Safe on any thread.
    std::string RowTail(const CParticleRow& row) const;
    // Writes out the CSV rows kept so far (they go out in one write, at the
    // latest at End).
    void Flush();
    void End();

    // Shortest text that reads back as the same float ("nan", "inf" as such).
    static std::string NumberText(float value);
    static std::string CsvField(const std::string& text);

private:
    std::ostream& m_out;
    const CMeasureOptions& m_opts;
    bool m_json;
    bool m_first = true;
    std::string m_fileName, m_fileField; // the last row's file, and its CSV field
    std::string m_rows;                  // CSV rows not yet written
};
