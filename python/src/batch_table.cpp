/*
 * Measures a batch of images and returns the result as numpy columns by way of CSV text.
 * MeasureBatch forces the CSV format and runs the batch with the interpreter released, while
 * CColumnSink passes the rows to a CTableSink that writes into a string and notes each row's
 * image. After the run an interrupt or a failed image is raised and no table is made. Otherwise
 * CsvFields reads the header, then line after line, and row k of the text is paired with entry k
 * of m_images.
 */
#include "batch_table.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <sstream>

#include <pybind11/numpy.h>

#include "measurement.h"
#include "table_sink.h"

namespace py = pybind11;

namespace {

// The columns after the file: particle ... touches_border, whole numbers.
constexpr size_t kWholeColumns = 12;

// The fields of one CSV line (RFC 4180 quoting, as CTableWriter::CsvField
// writes it), without its line end.
std::vector<std::string> CsvFields(const std::string& text, size_t* pAt)
{
    // One empty field is there from the start, so n commas outside quotes give n + 1 fields: a,,b
    // is read as a, an empty field and b.
    std::vector<std::string> fields(1);
    size_t i = *pAt;
    bool quoted = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote inside quotes stands for one, and ++i takes the second with it.
            // Commas and line ends count only outside quotes, so a quoted file name may hold both.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                fields.back() += text[++i];
            else if (c == '"')
                quoted = false;
            else
                fields.back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c == '\n') {
            // Stepping over the line end leaves *pAt at the next line, or at the text's size after
            // the last one, which ends the caller's loop.
            ++i;
            break;
        } else {
            fields.back() += c;
        }
    }
    *pAt = i;
    return fields;
}

// --all's own table sink, writing into a string; each row's image is kept
// to name its file as the caller did.
class CColumnSink : public CBatchSink {
public:
    explicit CColumnSink(const CMeasureOptions& opts) : m_table(opts, m_csv, m_messages) {}

    void ImageScale(size_t image, const CImageScale& scale, const std::string& note) override
    {
        m_table.ImageScale(image, scale, note);
    }

    void ImageRows(size_t image, const std::vector<const CParticleRow*>& rows,
                   const std::vector<const std::string*>& tails) override
    {
        // One entry a row, in the order the rows are passed on: MeasureBatch finds a row's file
        // name by its position here.
        m_images.insert(m_images.end(), rows.size(), image);
        m_table.ImageRows(image, rows, tails);
    }

    void ImageFailed(size_t, const std::string& error) override { m_failures.push_back(error); }

    void Progress(size_t, size_t, size_t, size_t, bool) override
    {
        // An interrupt (Ctrl-C, a notebook's stop) is looked for now and then.
        const auto now = std::chrono::steady_clock::now();
        if (m_cancel || now - m_lastCheck < std::chrono::milliseconds(100))
            return;
        m_lastCheck = now;
        py::gil_scoped_acquire acquire;
        if (PyErr_CheckSignals() != 0) {
            // The exception cannot stay pending while the batch goes on. The flag stands in for
            // it, and MeasureBatch later raises KeyboardInterrupt whatever the handler raised.
            PyErr_Clear();
            m_cancel = true;
        }
    }

    bool Cancelled() override { return m_cancel; }

    // The whole table's text, once the run is over.
    std::string Finish()
    {
        m_table.End();
        return m_csv.str();
    }

    std::vector<size_t> m_images; // each row's image
    std::vector<std::string> m_failures;
    std::atomic<bool> m_cancel{false};

private:
    // Declared before m_table, whose constructor is given both streams: members are built in this
    // order and destroyed in reverse.
    std::ostringstream m_csv, m_messages;
    CTableSink m_table;
    std::chrono::steady_clock::time_point m_lastCheck = std::chrono::steady_clock::now();
};

template <typename T>
py::array_t<T> Column(const std::vector<T>& values)
{
    return py::array_t<T>(py::ssize_t(values.size()), values.data());
}

} // namespace

py::dict MeasureBatch(const CMeasureOptions& opts, std::vector<CBatchImage> images,
                      const std::vector<std::string>& names)
{
    CMeasureOptions csv = opts;
    csv.format = CMeasureOptions::csv;
    CColumnSink sink(csv);
    std::string text;
    {
        py::gil_scoped_release release;
        RunBatch(csv, std::move(images), sink);
        text = sink.Finish();
    }
    // Looked at before the failures, so an interrupted run raises KeyboardInterrupt even when
    // images had failed.
    if (sink.m_cancel) {
        PyErr_SetNone(PyExc_KeyboardInterrupt);
        throw py::error_already_set();
    }
    if (!sink.m_failures.empty()) {
        std::string lines;
        for (const std::string& f : sink.m_failures)
            lines += (lines.empty() ? "" : "\n") + f;
        // The first failure alone decides the exception's type for all the lines. RaiseOSError
        // does not return.
        if (sink.m_failures.front().rfind("cannot read ", 0) == 0)
            RaiseOSError(lines);
        throw py::value_error(lines);
    }
    size_t at = 0;
    const std::vector<std::string> columns = CsvFields(text, &at);
    // Also keeps the subtraction below from wrapping round: 20 columns leave 20 - 1 - 12 = 7
    // figures, and 13 leave none.
    if (columns.size() < 1 + kWholeColumns)
        throw std::logic_error("the table has fewer columns than its rows");
    // Whole numbers as int64; lengths in a unit are written as doubles,
    // every other figure as the float it is: each text reads back exactly.
    std::vector<std::vector<int64_t>> wholes(kWholeColumns);
    std::vector<std::vector<double>> figures(columns.size() - 1 - kWholeColumns);
    std::vector<bool> isDouble(figures.size());
    for (size_t c = 0; c < figures.size(); ++c) {
        const std::string& name = columns[1 + kWholeColumns + c];
        isDouble[c] = name.rfind("perimeter_", 0) == 0 || name.rfind("feret_", 0) == 0 ||
                      (name.rfind("area_", 0) == 0 && name.back() == '2');
    }
    size_t row = 0;
    while (at < text.size()) {
        const std::vector<std::string> fields = CsvFields(text, &at);
        // Fields are taken by position, so a line of another length would put values under the
        // wrong names, and a row past m_images would have no file.
        if (fields.size() != columns.size() || row >= sink.m_images.size())
            throw std::logic_error("a row of the table does not match its header");
        for (size_t c = 0; c < kWholeColumns; ++c) {
            int64_t v = 0;
            const std::string& f = fields[1 + c];
            std::from_chars(f.data(), f.data() + f.size(), v);
            wholes[c].push_back(v);
        }
        for (size_t c = 0; c < figures.size(); ++c) {
            const std::string& f = fields[1 + kWholeColumns + c];
            double v = std::numeric_limits<double>::quiet_NaN(); // empty: no figure
            if (!f.empty()) {
                if (isDouble[c]) {
                    std::from_chars(f.data(), f.data() + f.size(), v);
                } else {
                    // Read as a float at once, not rounded to a double first. Widening it into v
                    // is exact, so the narrowing further down gives back the same float.
                    float x = std::numeric_limits<float>::quiet_NaN();
                    std::from_chars(f.data(), f.data() + f.size(), x);
                    v = x;
                }
            }
            figures[c].push_back(v);
        }
        ++row;
    }
    py::dict table;
    py::list files;
    // One Python string an image, shared by all its rows; at() throws for an image that has no
    // name.
    std::vector<py::str> given(names.begin(), names.end());
    for (size_t image : sink.m_images)
        files.append(given.at(image));
    table[py::str(columns[0])] = py::module_::import("numpy").attr("array")(files, "object");
    for (size_t c = 0; c < kWholeColumns; ++c)
        table[py::str(columns[1 + c])] = Column(wholes[c]);
    for (size_t c = 0; c < figures.size(); ++c) {
        if (isDouble[c]) {
            table[py::str(columns[1 + kWholeColumns + c])] = Column(figures[c]);
        } else {
            std::vector<float> narrow(figures[c].begin(), figures[c].end());
            table[py::str(columns[1 + kWholeColumns + c])] = Column(narrow);
        }
    }
    return table;
}
