// The table of --all: one row per particle, as CSV or JSON.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "cli_options.h"
#include "cli_suggested.h"
#include "core/image/image_scale.h"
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
    // The image's scale; the unit columns stay empty when it is unknown or
    // of another unit than the table's.
    const CImageScale* scale = nullptr;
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
    // Before Begin: the unit of the columns perimeter_<unit>, feret_<unit>
    // and area_<unit>2 after touches_border; none without a call.
    void SetUnit(const std::string& unit) { m_unit = unit; }
    const std::string& Unit() const { return m_unit; }
    void Begin();
    bool Begun() const { return m_begun; }
    void Row(const CParticleRow& row);
    // The CSV row written from its columns after `particle`, as RowTail gave
    // them: the rest can be put together by a worker, beside the
    // measurement, rather than all on the thread that writes.
    // The unit columns go in here, after the tail's touches_border: a tail
    // is put together before the table's unit is known.
    void Row(const CParticleRow& row, const std::string& tail);
    bool Csv() const { return !m_json; }
    // The CSV columns after `particle`, from the comma before seed_x to the
    // line's end, without the unit columns (Row adds them). Safe on any
    // thread.
    std::string RowTail(const CParticleRow& row) const;
    // Writes out the CSV rows kept so far (they go out in one write, at the
    // latest at End).
    void Flush();
    void End();

    // Shortest text that reads back as the same float ("nan", "inf" as such).
    static std::string NumberText(float value);
    static std::string CsvField(const std::string& text);

private:
    // ",perimeter,feret,area" in the table's unit, each empty where unknown.
    std::string UnitFields(const CParticleRow& row) const;

    std::ostream& m_out;
    const CMeasureOptions& m_opts;
    bool m_json;
    bool m_first = true;
    bool m_begun = false;
    std::string m_unit; // of the unit columns; empty: none
    std::string m_fileName, m_fileField; // the last row's file, and its CSV field
    std::string m_rows;                  // CSV rows not yet written
};
