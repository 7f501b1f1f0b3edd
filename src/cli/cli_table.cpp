/*
 * Writes the particle table as CSV lines or as a JSON array of objects. SetUnit comes before
 * Begin, then the rows, then End. The two ForEach helpers fix the order of the fit columns for the
 * header, the CSV tail and the JSON keys alike. JSON goes straight to the stream, while CSV rows
 * gather in m_rows until Flush. A CSV tail is built without the unit columns, and the second Row
 * splices them in.
 */
#include "cli_table.h"

#include <charconv>

#include "core/render/number_text.h"
#include "json_writer.h"

namespace {

// The fit columns, in order: per measured method, per line, FD, error, R.
template <typename F>
void ForEachFitColumn(const CMeasureOptions& o, F f)
{
    // The columns depend on the options alone, so a row without a fit still fills them. Lines
    // count from 1 for the names, and callers index with k - 1; a row's fits hold two lines per
    // method, so o.fits must not be longer.
    for (int m = 0; m < kMethodCount; ++m) {
        if (!o.methods[size_t(m)])
            continue;
        for (size_t k = 1; k <= o.fits.size(); ++k)
            f(m, int(k));
    }
}

// With --fit auto, per measured method: the suggested range's columns.
template <typename F>
void ForEachAutoColumn(const CMeasureOptions& o, F f)
{
    if (!o.autoFit)
        return;
    for (int m = 0; m < kMethodCount; ++m)
        if (o.methods[size_t(m)])
            f(m);
}

// In the order of AutoFigures: the JSON row pairs the two by index. The count of five also stands
// in that loop and in RowTail's empty fields.
const char* const kAutoWhat[] = {"fd", "err", "r", "from_px", "to_px"};

std::string AutoName(int method, const char* what)
{
    return std::string(kMeasuringMethods[size_t(method)].cliWord) + "_" + what + "_auto";
}

// The suggested range's five figures, in column order; nothing without a fit.
std::array<float, 5> AutoFigures(const CAutoFit& a)
{
    // Reads the fit without a test, so callers check a.fit first.
    return {a.fit->fFD, a.fit->fErr, a.fit->fR, a.fromPx, a.toPx};
}

std::string FitName(int method, int line, const char* what)
{
    return std::string(kMeasuringMethods[size_t(method)].cliWord) + "_" + what + "_" + std::to_string(line);
}

// The fields of a row tail up to touches_border (seed_x, seed_y, left, top,
// width, height, pixels, contour_points, perimeter, feret, touches_border):
// none of them holds a comma.
constexpr int kTailBaseFields = 11;

// The unit columns' names after their pixel twins.
std::array<std::string, 3> UnitColumnNames(const std::string& unit)
{
    // With the unit "mm": perimeter_mm, feret_mm, area_mm2.
    return {"perimeter_" + unit, "feret_" + unit, "area_" + unit + "2"};
}

// A row's lengths in the table's unit; nothing where the image's scale is
// unknown or of another unit, or the area was not computed.
std::array<std::optional<double>, 3> UnitValues(const CParticleRow& r, const std::string& unit, bool computeArea)
{
    // The empty braces give three absent values, not zeros.
    if (!r.scale || !r.scale->Known() || r.scale->unit != unit)
        return {};
    std::array<std::optional<double>, 3> v = {r.scale->Length(r.perimeter), r.scale->Length(r.feret),
                                              std::nullopt};
    if (computeArea)
        v[2] = r.scale->Area(r.pixels);
    return v;
}

} // namespace

// The stream and the options are held by reference and must outlive the writer.
CTableWriter::CTableWriter(std::ostream& out, const CMeasureOptions& opts)
    : m_out(out), m_opts(opts), m_json(opts.format == CMeasureOptions::json)
{
}

std::string CTableWriter::NumberText(float value)
{
    // The leading :: picks the free function; without it this method would call itself without
    // end. CsvField below needs it for the same reason.
    return ::NumberText(value);
}

std::string CTableWriter::CsvField(const std::string& text)
{
    return ::CsvField(text);
}

void CTableWriter::Begin()
{
    m_begun = true;
    if (m_json) {
        // No line break yet: the first row brings its own, so an empty table closes as "[]".
        m_out << "[";
        return;
    }
    m_out << "file,particle,seed_x,seed_y,left,top,width,height,pixels,contour_points,perimeter,feret,touches_border";
    // These stand between touches_border and the fit columns, where Row splices in the values. The
    // names are quoted as needed because they carry the unit's text.
    if (!m_unit.empty())
        for (const std::string& name : UnitColumnNames(m_unit))
            m_out << ',' << CsvField(name);
    ForEachFitColumn(m_opts, [&](int m, int k) {
        m_out << ',' << FitName(m, k, "fd") << ',' << FitName(m, k, "err") << ',' << FitName(m, k, "r");
    });
    ForEachAutoColumn(m_opts, [&](int m) {
        for (const char* what : kAutoWhat)
            m_out << ',' << AutoName(m, what);
    });
    m_out << "\n";
}

void CTableWriter::Row(const CParticleRow& r)
{
    if (!m_json) {
        Row(r, RowTail(r));
        return;
    }
    const std::pair<const char*, int64_t> ints[] = {
        {"particle", r.particle},   {"seed_x", r.seedX},   {"seed_y", r.seedY},
        {"left", r.left},           {"top", r.top},        {"width", r.width},
        {"height", r.height},       {"pixels", r.pixels},  {"contour_points", r.contourPoints},
        {"perimeter", r.perimeter}, {"feret", r.feret},    {"touches_border", r.touchesBorder ? 1 : 0}};
    // The separator goes before a row, so none is left dangling after the last one.
    m_out << (m_first ? "\n" : ",\n");
    // A new writer for each row knows nothing of the surrounding array; its brackets and the
    // commas between rows are written by this class.
    CJsonWriter j(m_out);
    j.BeginObject();
    j.String("file", *r.file);
    for (const auto& [name, v] : ints)
        j.Int(name, v);
    if (!m_unit.empty()) {
        const std::array<std::string, 3> names = UnitColumnNames(m_unit);
        const std::array<std::optional<double>, 3> values = UnitValues(r, m_unit, m_opts.computeArea);
        for (size_t i = 0; i < 3; ++i) {
            if (values[i])
                j.Double(names[i].c_str(), *values[i]);
            else
                j.Null(names[i].c_str());
        }
    }
    ForEachFitColumn(m_opts, [&](int m, int k) {
        const std::optional<LINEFIT>& fit = r.fits[size_t(m)][size_t(k - 1)];
        // JSON has no NaN: an undefined R reads as null, like a missing fit.
        for (const char* what : {"fd", "err", "r"}) {
            // The figure is picked by the first letter of its name, which works while the three
            // names start differently.
            const std::string name = FitName(m, k, what);
            if (!fit)
                j.Null(name.c_str());
            else
                j.Float(name.c_str(), what[0] == 'f' ? fit->fFD : what[0] == 'e' ? fit->fErr : fit->fR);
        }
    });
    ForEachAutoColumn(m_opts, [&](int m) {
        const CAutoFit& a = r.autoFits[size_t(m)];
        for (size_t i = 0; i < 5; ++i) {
            const std::string name = AutoName(m, kAutoWhat[i]);
            if (!a.fit)
                j.Null(name.c_str());
            else
                j.Float(name.c_str(), AutoFigures(a)[i]);
        }
    });
    j.EndObject();
    m_first = false;
}

std::string CTableWriter::UnitFields(const CParticleRow& r) const
{
    std::string fields;
    char number[32];
    for (const std::optional<double>& v : UnitValues(r, m_unit, m_opts.computeArea)) {
        // The comma comes before the test, so an absent value still takes up its column.
        fields += ',';
        if (v)
            fields.append(number, std::to_chars(number, number + sizeof number, *v).ptr);
    }
    return fields;
}

std::string CTableWriter::RowTail(const CParticleRow& r) const
{
    // The same order as the header from seed_x on.
    const int64_t ints[] = {r.seedX,  r.seedY,         r.left,      r.top,   r.width,
                            r.height, r.pixels,        r.contourPoints,      r.perimeter,
                            r.feret,  r.touchesBorder ? 1 : 0};
    static_assert(sizeof ints / sizeof ints[0] == kTailBaseFields, "Row finds the unit columns' place by these");
    std::string tail;
    // An int64_t needs at most 20 characters, so to_chars cannot run out of room.
    char buf[24];
    for (int64_t v : ints) {
        tail += ',';
        tail.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    }
    ForEachFitColumn(m_opts, [&](int m, int k) {
        const std::optional<LINEFIT>& fit = r.fits[size_t(m)][size_t(k - 1)];
        if (fit)
            tail += ',' + NumberText(fit->fFD) + ',' + NumberText(fit->fErr) + ',' + NumberText(fit->fR);
        else
            tail += ",,,";
    });
    ForEachAutoColumn(m_opts, [&](int m) {
        const CAutoFit& a = r.autoFits[size_t(m)];
        if (!a.fit) {
            // One comma per column, each field being led by its comma.
            tail += ",,,,,";
            return;
        }
        for (float v : AutoFigures(a))
            tail += ',' + NumberText(v);
    });
    tail += '\n';
    return tail;
}

void CTableWriter::Row(const CParticleRow& r, const std::string& tail)
{
    // The file's field is quoted once per file, not once per row.
    if (*r.file != m_fileName) {
        // The name itself is copied, so the comparison does not rely on an earlier row's string
        // still existing.
        m_fileName = *r.file;
        m_fileField = CsvField(m_fileName);
    }
    m_rows += m_fileField;
    m_rows += ',';
    char buf[24];
    m_rows.append(buf, std::to_chars(buf, buf + sizeof buf, r.particle).ptr);
    if (m_unit.empty()) {
        m_rows += tail;
    } else {
        // After the tail's kTailBaseFields fields, seed_x to touches_border.
        size_t split = 0;
        // Each field is led by its comma, so the first 11 commas open the base fields and the
        // twelfth opens the first fit column. The loop stops on that twelfth comma.
        for (int commas = 0; split < tail.size(); ++split)
            if (tail[split] == ',' && ++commas > kTailBaseFields)
                break;
        // Without fit columns there is no twelfth comma, and the unit fields go before the line's
        // end.
        if (split == tail.size())
            split = tail.find('\n');
        m_rows.append(tail, 0, split);
        m_rows += UnitFields(r);
        // The rest starts with a comma or the line break, so nothing is needed in between.
        m_rows.append(tail, split, std::string::npos);
    }
    m_first = false;
    // Rows gather up to 65536 bytes, so the stream gets few large writes.
    if (m_rows.size() >= (size_t(1) << 16))
        Flush();
}

void CTableWriter::Flush()
{
    m_out.write(m_rows.data(), std::streamsize(m_rows.size()));
    m_rows.clear();
}

void CTableWriter::End()
{
    // In JSON mode m_rows is empty and this writes nothing; in CSV the last rows leave here.
    Flush();
    if (m_json)
        m_out << (m_first ? "]\n" : "\n]\n");
}
