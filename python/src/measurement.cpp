/*
 * Defines the Python class Measurement and load() over one GRAPHDATA record. Graph files and
 * pickles are both read by GraphStreamRead and then checked by GraphDataConsistent, so a record
 * whose counts disagree is refused before a property can index into it. The properties build new
 * arrays and dicts at each access, while suggested and local_dimension share the ranges that
 * Suggested() finds once and keeps. File work runs with the interpreter released; its errors are
 * carried out as text and raised once the interpreter is held again.
 */
#include "measurement.h"

#include <cmath>
#include <limits>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "cli_fits.h"
#include "cli_measure.h"
#include "core/graph/graph_stream.h"
#include "core/graph/method_table.h"
#include "core/platform/file.h"

namespace py = pybind11;

namespace {

// A series the record does not have becomes None, while an empty one becomes an array of length 0.
// The values are copied, so the array does not depend on the record's life.
py::object FloatArray(const std::optional<std::vector<float>>& values)
{
    if (!values)
        return py::none();
    return py::array_t<float>(py::ssize_t(values->size()), values->data());
}

// Widening a float is exact but shows its binary value: 0.1f arrives in Python as
// 0.10000000149011612.
py::object Figure(float v) { return py::float_(double(v)); }

// The graph stream of a record, for pickling.
py::bytes StreamBytes(const GRAPHDATA& data)
{
    // Only the record goes into the stream. The box's place in the image is not part of it, so the
    // pickle carries left, top and placed separately.
    CMemFile file;
    GraphStreamWrite(data, file);
    const std::vector<uint8_t>& bytes = file.Data();
    return py::bytes(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool ReadStream(const std::string& bytes, GRAPHDATA* pData, std::string* pWhy)
{
    // The consistency check runs only after a complete read and gives no reason of its own, so
    // *pWhy can be empty although the result is false.
    CMemFile file(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return GraphStreamRead(pData, file, pWhy) && GraphDataConsistent(*pData);
}

CPyMeasurement Load(const std::string& path)
{
    CPyMeasurement m;
    std::string why, error;
    // Tells the two kinds of failure apart after the block: a file that cannot be read raises
    // OSError, one that is not a consistent graph file raises ValueError.
    bool readable = true;
    {
        // No Python exception may be made inside this block, as the interpreter is not held. File
        // exceptions are caught here and only their text leaves it.
        py::gil_scoped_release release;
        try {
            CDiskFile file(path, CDiskFile::modeRead);
            if (!GraphStreamRead(&m.data, file, &why) || !GraphDataConsistent(m.data))
                error = path + ": not a graph file (" + (why.empty() ? "its counts disagree" : why) + ")";
        } catch (const CFileException& e) {
            readable = false;
            error = "cannot read " + std::string(e.what());
        }
    }
    if (!readable)
        RaiseOSError(error);
    if (!error.empty())
        throw py::value_error(error);
    // left, top and placed keep their defaults, which marks the record as having no place in an
    // image.
    return m;
}

py::dict FitDict(const CPageFit& f)
{
    py::dict d;
    d["method"] = MethodOfPage(f.page)->cliWord;
    d["line"] = f.line;
    d["from"] = f.range.from;
    d["to"] = f.range.to;
    d["fitted"] = f.fit.has_value();
    // Every key is set first, so the dict has the same keys with or without a fit and a caller can
    // read them without testing for their presence.
    for (const char* key : {"fd", "err", "r", "slope", "intercept"})
        d[key] = py::none();
    if (f.fit) {
        d["fd"] = Figure(f.fit->fFD);
        d["err"] = Figure(f.fit->fErr);
        d["r"] = Figure(f.fit->fR);
        d["slope"] = Figure(f.fit->fSlope);
        d["intercept"] = Figure(f.fit->fIntercept);
    }
    return d;
}

} // namespace

void RaiseOSError(const std::string& line)
{
    // The error must be pending before the throw: error_already_set picks up the interpreter's
    // current exception, and pybind11 hands it on to Python.
    PyErr_SetString(PyExc_OSError, line.c_str());
    throw py::error_already_set();
}

const std::vector<CSuggestedFit>& CPyMeasurement::Suggested()
{
    // The result is kept for the object's life and nothing here clears it. Code that changes data
    // after the first call must reset suggested, or the old ranges are returned. The reference
    // points into this object and lasts no longer than it does.
    if (!suggested)
        suggested = SuggestFits(data, 1.0);
    return *suggested;
}

void DefineMeasurement(py::module_& m)
{
    // No constructor is defined for Python, so instances come from functions that return a
    // CPyMeasurement, such as load(), or from unpickling.
    py::class_<CPyMeasurement>(m, "Measurement",
                               "One particle's measurement: its contour and statistics, the step sizes and\n"
                               "the series of every method measured, as zandry-measure makes it.")
        .def_property_readonly(
            "contour",
            [](const CPyMeasurement& r) {
                // x from the left, y from the top: in the image measured, or
                // in the contour's box for a record read from a file.
                const std::vector<CONTOURPOINT>& c = GraphContour(r.data);
                py::array_t<int32_t> a({py::ssize_t(c.size()), py::ssize_t(2)});
                auto v = a.mutable_unchecked<2>();
                for (size_t i = 0; i < c.size(); ++i) {
                    v(py::ssize_t(i), 0) = r.left + c[i].x;
                    // The record's y counts from the bottom, the array's from the top. With top 10
                    // and nHeight 4, y = 4 becomes row 10 and y = 0 becomes row 14.
                    v(py::ssize_t(i), 1) = r.top + r.data.nHeight - c[i].y;
                }
                return a;
            },
            "N x 2 int32: x, y of every contour point from the top-left")
        .def_property_readonly("perimeter", [](const CPyMeasurement& r) { return r.data.lPerimeter; })
        .def_property_readonly("feret", [](const CPyMeasurement& r) { return r.data.nFeret; })
        .def_property_readonly(
            "bbox",
            [](const CPyMeasurement& r) {
                // nWidth and nHeight are the distances between the outermost points, one less than
                // the columns and rows covered: nHeight 4 spans rows 0 to 4, a height of 5.
                const int32_t box[4] = {r.left, r.top, r.data.nWidth + 1, r.data.nHeight + 1};
                return py::array_t<int32_t>(4, box);
            },
            "left, top, width, height of the contour's box")
        .def_property_readonly("placed", [](const CPyMeasurement& r) { return r.placed; },
                               "whether contour and bbox are in the image's coordinates (False after load)")
        .def_property_readonly(
            "pixels",
            [](const CPyMeasurement& r) -> py::object {
                if (r.data.lParticlePts == 0)
                    return py::none(); // measured without the area
                return py::int_(r.data.lParticlePts);
            },
            "the particle's area in pixels; None when it was not computed")
        .def_property_readonly("steps", [](const CPyMeasurement& r) { return FloatArray(r.data.pSteps); },
                               "the step sizes, fractions of the Feret diameter")
        .def_property_readonly(
            "steps_px",
            [](const CPyMeasurement& r) -> py::object {
                // None under the same condition as steps, so the two properties are either both
                // arrays of one length or both None.
                if (!r.data.pSteps)
                    return py::none();
                py::array_t<float> a(py::ssize_t(r.data.pSteps->size()));
                auto v = a.mutable_unchecked<1>();
                for (size_t i = 0; i < r.data.pSteps->size(); ++i)
                    v(py::ssize_t(i)) = StepPixels(r.data, int32_t(i));
                return a;
            },
            "the step sizes in pixels")
        .def_property_readonly("hybrid", [](const CPyMeasurement& r) { return FloatArray(r.data.pHybrid); })
        .def_property_readonly("boxes", [](const CPyMeasurement& r) { return FloatArray(r.data.pBoxes); })
        .def_property_readonly("mass", [](const CPyMeasurement& r) { return FloatArray(r.data.pMass); })
        .def_property_readonly(
            "fits",
            [](const CPyMeasurement& r) {
                py::list fits;
                for (const CPageFit& f : CollectFits(r.data))
                    fits.append(FitDict(f));
                return fits;
            },
            "the lines chosen (fits=...), one dict per method and line")
        .def_property_readonly(
            "suggested",
            [](CPyMeasurement& r) {
                py::dict out;
                for (const CSuggestedFit& f : r.Suggested()) {
                    // A method without a range keeps its key with None, and its plateaus are left
                    // out too. Its local dimension can still be had from local_dimension, which
                    // does not test the fit.
                    if (!f.range.fit) {
                        out[f.method->cliWord] = py::none();
                        continue;
                    }
                    // Refers into the ranges kept by r, which stay in place while the dict is
                    // filled.
                    const LINEFIT& l = *f.range.fit;
                    py::dict d;
                    d["fd"] = Figure(l.fFD);
                    d["err"] = Figure(l.fErr);
                    d["r"] = Figure(l.fR);
                    d["from"] = l.nFrom;
                    d["to"] = l.nTo;
                    d["from_px"] = Figure(f.fromPx);
                    d["to_px"] = Figure(f.toPx);
                    py::list plateaus;
                    for (const PLATEAU& p : f.range.plateaus)
                        plateaus.append(py::make_tuple(p.nFrom, p.nTo, Figure(p.fFD)));
                    d["plateaus"] = plateaus;
                    out[f.method->cliWord] = d;
                }
                return out;
            },
            "per measured method, the suggested scaling range (None: no scaling range)")
        .def_property_readonly(
            "local_dimension",
            [](CPyMeasurement& r) {
                py::dict out;
                for (const CSuggestedFit& f : r.Suggested()) {
                    const auto& ld = f.range.localDimension;
                    py::array_t<double> a(py::ssize_t(ld.size()));
                    auto v = a.mutable_unchecked<1>();
                    // NaN holds the place of a missing value, so positions still match the steps:
                    // 1.2, none, 1.3 becomes 1.2, NaN, 1.3.
                    for (size_t i = 0; i < ld.size(); ++i)
                        v(py::ssize_t(i)) = ld[i] ? *ld[i] : std::numeric_limits<double>::quiet_NaN();
                    out[f.method->cliWord] = a;
                }
                return out;
            },
            "per measured method, the local dimension at every step (NaN where there is none)")
        .def(
            "save",
            [](const CPyMeasurement& r, const std::filesystem::path& path) {
                // Declared outside the block so that the message outlives the release and is
                // raised with the interpreter held.
                std::string error;
                {
                    py::gil_scoped_release release;
                    error = WriteGraphFile(r.data, path.string());
                }
                if (!error.empty())
                    RaiseOSError(error);
            },
            py::arg("path"), "Writes the graph file zandry-measure -o writes for the same request.")
        .def("__repr__",
             [](const CPyMeasurement& r) {
                 std::string methods;
                 // Each method has a pointer to its flag in the record; those set are joined by
                 // commas, and with none set the brackets are left out as well.
                 for (const MeasuringMethod& mm : kMeasuringMethods)
                     if (r.data.*mm.flag)
                         methods += std::string(methods.empty() ? "" : ",") + mm.cliWord;
                 return "<zandry.Measurement: " + std::to_string(r.data.nContourPts) + " contour points, perimeter " +
                        std::to_string(r.data.lPerimeter) + ", Feret " + std::to_string(r.data.nFeret) + ", " +
                        std::to_string(r.data.nSteps) + " steps" + (methods.empty() ? "" : " (" + methods + ")") +
                        ">";
             })
        .def(py::pickle(
            [](const CPyMeasurement& r) { return py::make_tuple(StreamBytes(r.data), r.left, r.top, r.placed); },
            [](const py::tuple& t) {
                // Size and order must match the tuple made above. A further field has to be added
                // on both sides, and pickles made before that would then be refused here.
                if (t.size() != 4)
                    throw py::value_error("not a pickled Measurement");
                // The suggested ranges are not pickled; the new object finds them again when first
                // asked.
                CPyMeasurement r;
                std::string why;
                if (!ReadStream(t[0].cast<std::string>(), &r.data, &why))
                    throw py::value_error("not a pickled Measurement (" + why + ")");
                r.left = t[1].cast<int32_t>();
                r.top = t[2].cast<int32_t>();
                r.placed = t[3].cast<bool>();
                return r;
            }));

    m.def("load", &Load, py::arg("path"), "Reads a graph file (*.gra) into a Measurement.");
}
