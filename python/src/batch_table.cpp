#include "batch_table.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <sstream>

#include <pybind11/numpy.h>

#include "measurement.h"

namespace py = pybind11;

namespace {

// The columns before the figures: file, particle, then whole numbers.
constexpr size_t kWholeColumns = 12; // particle ... touches_border

std::vector<std::string> HeaderNames(const CMeasureOptions& opts)
{
    std::ostringstream header;
    CTableWriter(header, opts).Begin();
    std::string line = header.str();
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    std::vector<std::string> names;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        names.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return names;
        start = comma + 1;
    }
}

class CColumnSink : public CBatchSink {
public:
    explicit CColumnSink(size_t figureColumns)
        : m_wholes(kWholeColumns), m_figures(figureColumns)
    {
    }

    void ImageRows(size_t image, const std::vector<const CParticleRow*>& rows,
                   const std::vector<const std::string*>& tails) override
    {
        for (size_t i = 0; i < rows.size(); ++i) {
            m_images.push_back(image);
            m_wholes[0].push_back(rows[i]->particle);
            ReadTail(*tails[i]);
        }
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
            PyErr_Clear();
            m_cancel = true;
        }
    }

    bool Cancelled() override { return m_cancel; }

    std::vector<size_t> m_images; // each row's image
    std::vector<std::vector<int64_t>> m_wholes;
    std::vector<std::vector<float>> m_figures;
    std::vector<std::string> m_failures;
    std::atomic<bool> m_cancel{false};

private:
    // The fields after the particle number: ",seed_x,...,touches_border,figures...\n".
    void ReadTail(const std::string& tail)
    {
        const char* p = tail.data();
        const char* end = p + tail.size();
        if (end > p && end[-1] == '\n')
            --end;
        size_t column = 1;
        while (p < end && *p == ',') {
            ++p;
            const char* fieldEnd = p;
            while (fieldEnd < end && *fieldEnd != ',')
                ++fieldEnd;
            if (column < kWholeColumns) {
                int64_t v = 0;
                std::from_chars(p, fieldEnd, v);
                m_wholes[column].push_back(v);
            } else if (column - kWholeColumns < m_figures.size()) {
                // Empty: no fit. The text reads back as the very float.
                float v = std::numeric_limits<float>::quiet_NaN();
                if (p != fieldEnd)
                    std::from_chars(p, fieldEnd, v);
                m_figures[column - kWholeColumns].push_back(v);
            }
            ++column;
            p = fieldEnd;
        }
    }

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
    const std::vector<std::string> columns = HeaderNames(opts);
    if (columns.size() < 1 + kWholeColumns)
        throw std::logic_error("the table has fewer columns than its rows");
    CColumnSink sink(columns.size() - 1 - kWholeColumns);
    {
        py::gil_scoped_release release;
        RunBatch(opts, std::move(images), sink);
    }
    if (sink.m_cancel) {
        PyErr_SetNone(PyExc_KeyboardInterrupt);
        throw py::error_already_set();
    }
    if (!sink.m_failures.empty()) {
        std::string lines;
        for (const std::string& f : sink.m_failures)
            lines += (lines.empty() ? "" : "\n") + f;
        if (sink.m_failures.front().rfind("cannot read ", 0) == 0)
            RaiseOSError(lines);
        throw py::value_error(lines);
    }
    py::dict table;
    py::list files;
    std::vector<py::str> given(names.begin(), names.end());
    for (size_t image : sink.m_images)
        files.append(given.at(image));
    table[py::str(columns[0])] = py::module_::import("numpy").attr("array")(files, "object");
    for (size_t c = 0; c < kWholeColumns; ++c)
        table[py::str(columns[1 + c])] = Column(sink.m_wholes[c]);
    for (size_t c = 0; c < sink.m_figures.size(); ++c)
        table[py::str(columns[1 + kWholeColumns + c])] = Column(sink.m_figures[c]);
    return table;
}
