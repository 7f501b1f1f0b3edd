// The extension _zandry: the measuring calls of the package zandry, made
// with the command-line tool's own code so that the numbers and the graph
// files are the same. The interpreter is released while an image is read
// and measured.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "array_image.h"
#include "batch_table.h"
#include "cli_load.h"
#include "cli_measure.h"
#include "measurement.h"
#include "particle_table.h"
#include "request.h"

namespace py = pybind11;

namespace {

// An image from a path or an array, read as zandry-measure reads it; raises
// with the tool's line when it cannot be.
CMeasurableImage ReadImage(const py::object& image, const std::string& name, const CMeasureOptions& opts,
                           bool thresholdAsked)
{
    CMeasurableImage loaded;
    std::string error;
    if (py::isinstance<py::str>(image)) {
        const std::string path = image.cast<std::string>();
        {
            py::gil_scoped_release release;
            error = LoadMeasurableImage(path, opts, &loaded);
        }
        if (!error.empty() &&
            (loaded.fault == ImageLoadFault::unreadable || loaded.fault == ImageLoadFault::fileChanged))
            RaiseOSError(error);
    } else {
        error = LoadArrayImage(image.cast<py::array>(), name, opts, thresholdAsked, &loaded);
    }
    if (!error.empty())
        throw py::value_error(error);
    return loaded;
}

CPyMeasurement Measure(const py::object& image, const std::vector<std::string>& words, bool thresholdAsked,
                       const std::string& name)
{
    const CMeasureOptions opts = RequestOptions(words);
    CMeasurableImage loaded = ReadImage(image, name, opts, thresholdAsked);
    CPyMeasurement m;
    CMeasuredImage measured{};
    std::string error;
    int status;
    {
        py::gil_scoped_release release;
        status = MeasureParticle(opts, name, loaded, &measured, &m.data, &error);
    }
    if (status != 0)
        throw py::value_error(error);
    m.left = measured.boxLeft;
    m.top = measured.boxTop;
    m.placed = true;
    return m;
}

py::object Particles(const py::object& image, const std::vector<std::string>& words, bool thresholdAsked,
                   const std::string& name)
{
    const CMeasureOptions opts = RequestOptions(words);
    CMeasurableImage loaded = ReadImage(image, name, opts, thresholdAsked);
    std::vector<CParticleRegionRow> rows;
    std::string error;
    {
        py::gil_scoped_release release;
        error = FindImageParticles(name, loaded, opts, &rows);
    }
    if (!error.empty())
        throw py::value_error(error);
    return RegionColumns(rows);
}

// Paths are read by the batch, arrays made into blocks first; the table
// names each image as given.
py::dict MeasureAll(const std::vector<std::pair<std::string, py::object>>& images,
                    const std::vector<std::string>& words, bool thresholdAsked)
{
    const CMeasureOptions opts = RequestOptions(words);
    std::vector<CBatchImage> batch;
    std::vector<std::string> names;
    batch.reserve(images.size());
    for (const auto& [name, image] : images) {
        names.push_back(name);
        if (py::isinstance<py::str>(image)) {
            batch.push_back(CBatchImage{image.cast<std::string>(), {}});
            continue;
        }
        CMeasurableImage loaded;
        const std::string error = LoadArrayImage(image.cast<py::array>(), name, opts, thresholdAsked, &loaded);
        if (!error.empty())
            throw py::value_error(error);
        batch.push_back(CBatchImage{name, CGlobalHandle(loaded.dib.release())});
    }
    return MeasureBatch(opts, std::move(batch), names);
}

} // namespace

PYBIND11_MODULE(_zandry, m)
{
    m.doc() = "The measuring core of zandry (see the package zandry).";
    DefineMeasurement(m);
    m.def("_measure", &Measure, py::arg("image"), py::arg("words"), py::arg("threshold_asked"), py::arg("name"));
    m.def("_particles", &Particles, py::arg("image"), py::arg("words"), py::arg("threshold_asked"),
          py::arg("name"));
    m.def("_measure_all", &MeasureAll, py::arg("images"), py::arg("words"), py::arg("threshold_asked"));
    m.attr("__version__") = ZANDRY_VERSION;
}
