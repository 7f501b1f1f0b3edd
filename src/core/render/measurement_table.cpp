/*
 * Writes a measurement row by row through a small builder that handles separators and escaping,
 * then hands over the finished text. The fits are gathered before their block starts, so that the
 * block, heading included, can be left out when no method was measured. Headings and rows add
 * their unit columns under the same test, and the method columns of both come from one list;
 * change them together or the columns no longer line up.
 */
#include "core/render/measurement_table.h"

#include <optional>
#include <utility>
#include <vector>

#include "core/graph/method_table.h"
#include "core/numerics/line_fit.h"
#include "core/numerics/scaling_range.h"
#include "core/render/number_text.h"

namespace {

// A row is a chain of Field, Number and Whole calls closed by EndRow. Whether a separator is due
// is remembered between calls, so a row that is not closed runs on into the next.
class CTable {
public:
    explicit CTable(TableFormat format) : m_csv(format == TableFormat::csv) {}

    CTable& Field(const std::string& text)
    {
        // The separator goes before every field but the first, so a row has none at its end: "a"
        // and "b" give "a,b" in csv.
        if (!m_first)
            m_out += m_csv ? ',' : '\t';
        m_first = false;
        m_out += m_csv ? CsvField(text) : TabText(text);
        return *this;
    }
    CTable& Number(float v) { return Field(NumberText(v)); }
    CTable& Number(double v) { return Field(NumberText(v)); }
    CTable& Whole(int64_t v) { return Field(std::to_string(v)); }
    void EndRow()
    {
        m_out += '\n';
        m_first = true;
    }
    // Gives an empty line only after EndRow; in the middle of a row it would just break the row.
    void EndBlock() { m_out += '\n'; }
    // Moves the text out, so it is the last call on a table.
    std::string Take() { return std::move(m_out); }

private:
    // A tab or a line end inside a field would split it.
    static std::string TabText(std::string text)
    {
        // The text format has no quoting, so these characters become spaces, one for one.
        for (char& c : text)
            if (c == '\t' || c == '\r' || c == '\n')
                c = ' ';
        return text;
    }

    bool m_csv;
    bool m_first = true;
    std::string m_out;
};

// A step's size in pixels, formed as the command line's reports form it.
float StepPx(const GRAPHDATA& data, int32_t step)
{
    // The product is formed in double and rounded to float once, at the end.
    return float(double(GraphSteps(data)[size_t(step)]) * double(data.nFeret));
}

struct FITROW {
    const MeasuringMethod* method;
    std::string line; // "1", "2" or "suggested"
    std::optional<LINEFIT> fit;
};

// Each measured method gives its numbered lines, if any, and then exactly one "suggested" row,
// with or without a fit.
std::vector<FITROW> FitRows(const GRAPHDATA& data, double minDecades)
{
    std::vector<FITROW> rows;
    for (const MeasuringMethod& m : kMeasuringMethods) {
        if (!GraphPageMeasured(data, m.page))
            continue;
        const int32_t nLines = data.nLines[m.page];
        if (nLines != 0)
            for (int line = 1; line <= (nLines == 2 ? 2 : 1); ++line)
                if (std::optional<LINEFIT> fit = FitLine(data, m.page, line))
                    rows.push_back(FITROW{&m, std::to_string(line), fit});
        const SCALINGRULE rule = ScalingRuleOf(m.page, minDecades);
        FITROW suggested{&m, "suggested", std::nullopt};
        // Steps too few for any plateau: nothing to search.
        if (ScalingRangePossible(data, m.page, rule))
            suggested.fit = SuggestScalingRange(data, m.page, rule).fit;
        rows.push_back(suggested);
    }
    return rows;
}

} // namespace

std::string MeasurementTable(const GRAPHDATA& data, TableFormat format, const CImageScale* pScale, double minDecades)
{
    CTable t(format);
    const bool bUnit = pScale && pScale->Known();
    const std::string unit = bUnit ? pScale->unit : std::string();
    // Uses pScale unchecked, so it may be called only where bUnit is true.
    auto length = [&](double px) { return pScale->Length(px); };

    t.Field("quantity").Field("value").EndRow();
    t.Field("contour_points").Whole(data.nContourPts).EndRow();
    t.Field("perimeter_px").Whole(data.lPerimeter).EndRow();
    if (bUnit)
        t.Field("perimeter_" + unit).Number(length(data.lPerimeter)).EndRow();
    t.Field("feret_px").Whole(data.nFeret).EndRow();
    if (bUnit)
        t.Field("feret_" + unit).Number(length(data.nFeret)).EndRow();
    // An area of 0 pixels is one that was not computed.
    const bool bArea = data.lParticlePts != 0;
    t.Field("area_px").Field(bArea ? std::to_string(data.lParticlePts) : std::string()).EndRow();
    if (bUnit)
        t.Field("area_" + unit + "2")
            .Field(bArea ? NumberText(pScale->Area(data.lParticlePts)) : std::string())
            .EndRow();
    t.Field("steps").Whole(data.nSteps).EndRow();
    t.Field("min_step_feret").Number(data.fMinStep).EndRow();
    t.Field("max_step_feret").Number(data.fMaxStep).EndRow();

    const std::vector<FITROW> fits = FitRows(data, minDecades);
    // Empty only when no method was measured, because each measured one adds at least its
    // "suggested" row.
    if (!fits.empty()) {
        t.EndBlock();
        t.Field("method").Field("line").Field("fd").Field("err").Field("r");
        t.Field("from_step").Field("to_step").Field("from_px").Field("to_px");
        if (bUnit)
            t.Field("from_" + unit).Field("to_" + unit);
        t.EndRow();
        for (const FITROW& row : fits) {
            t.Field(row.method->name).Field(row.line);
            if (!row.fit) {
                // The row ends here; its remaining columns are not filled with empty fields.
                t.Field("no scaling range").EndRow();
                continue;
            }
            const LINEFIT& f = *row.fit;
            const float fromPx = StepPx(data, f.nFrom), toPx = StepPx(data, f.nTo);
            t.Number(f.fFD).Number(f.fErr).Number(f.fR).Whole(f.nFrom).Whole(f.nTo).Number(fromPx).Number(toPx);
            if (bUnit)
                t.Number(length(fromPx)).Number(length(toPx));
            t.EndRow();
        }
    }

    const std::vector<float>& steps = GraphSteps(data);
    // Holds pointers to the record's own values, not copies. A page without values gives null and
    // so gets no column.
    std::vector<std::pair<const MeasuringMethod*, const std::vector<float>*>> methods;
    for (const MeasuringMethod& m : kMeasuringMethods)
        if (const std::vector<float>* values = GraphPageValues(data, m.page))
            methods.emplace_back(&m, values);
    t.EndBlock();
    t.Field("step").Field("step_feret").Field("step_px");
    if (bUnit)
        t.Field("step_" + unit);
    for (const auto& [m, values] : methods)
        t.Field(m->name);
    t.EndRow();
    for (size_t i = 0; i < steps.size(); ++i) {
        const float px = StepPx(data, int32_t(i));
        t.Whole(int64_t(i)).Number(steps[i]).Number(px);
        if (bUnit)
            t.Number(length(px));
        // Reads one value per step, so each method's values must be at least as many as the steps.
        for (const auto& [m, values] : methods)
            t.Number((*values)[i]);
        t.EndRow();
    }
    return t.Take();
}
