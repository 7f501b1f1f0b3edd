/*
 * Labels the particles of a loaded image and turns the regions into a numpy structured array.
 * FindImageParticles takes the image's block, swaps it for an 8-bit twin where needed, runs the
 * census on the locked pixels and converts bottom-up rows to top-down ones. RegionColumns then
 * fills the table field by field through numpy and must hold the interpreter.
 */
#include "particle_table.h"

#include <pybind11/numpy.h>

#include "core/analysis/particle_census.h"
#include "core/image/dib.h"
#include "indexed_twin.h"

namespace py = pybind11;

std::string FindImageParticles(const std::string& name, CMeasurableImage& loaded, const CMeasureOptions& opts,
                               std::vector<CParticleRegionRow>* pRows)
{
    // The block is taken out of `loaded`, which is left without one, and goes when this function
    // returns. The image cannot be measured from `loaded` afterwards.
    CGlobalHandle dib(loaded.dib.release());
    if (!DibIsAnalysable(dib.get())) {
        // 1- and 4-bit and compressed images: labelled on their 8-bit twin, as --all does.
        std::string why;
        // The twin is made from the old block before reset lets that go.
        dib.reset(DibIndexedTwin(dib.get(), &why));
        if (!dib)
            return name + ": cannot analyse: " + why;
    }
    // Taken after any swap, and declared after dib so that it unlocks before the block is dropped.
    CGlobalLock lock(dib.get());
    uint8_t* p = lock.get();
    const int32_t w = DibPixelWidth(p), h = DibPixelHeight(p);
    const CENSUSIMAGE image{DibBitsPtr(p), w, h, size_t(DibRowBytes(w, 8)), opts.particle, opts.minPixels};
    const PARTICLECENSUS census = FindParticles(image);
    // Reached only when the image can be labelled; on a refusal *pRows keeps what it held.
    pRows->clear();
    // Rows are flipped by h - 1 - y, so the largest y gives the top. With h 10 and y from 2 to 5,
    // top is 4 and height 4, which covers rows 4 to 7.
    for (const PARTICLEREGION& r : census.regions)
        pRows->push_back({r.nSeedX, h - 1 - r.nSeedY, r.nMinX, h - 1 - r.nMaxY, r.nMaxX - r.nMinX + 1,
                          r.nMaxY - r.nMinY + 1, r.lPixels, r.bTouchesBorder});
    return std::string();
}

py::object RegionColumns(const std::vector<CParticleRegionRow>& rows)
{
    py::module_ np = py::module_::import("numpy");
    py::list fields;
    for (const char* name : {"particle", "seed_x", "seed_y", "left", "top", "width", "height"})
        fields.append(py::make_tuple(name, "<i4"));
    fields.append(py::make_tuple("pixels", "<i8"));
    fields.append(py::make_tuple("touches_border", "?"));
    // With no rows this is an empty table that still has every field.
    py::object table = np.attr("zeros")(rows.size(), np.attr("dtype")(fields));
    for (const auto& [name, column] :
         {std::pair<const char*, int32_t CParticleRegionRow::*>{"seed_x", &CParticleRegionRow::seedX},
          {"seed_y", &CParticleRegionRow::seedY},
          {"left", &CParticleRegionRow::left},
          {"top", &CParticleRegionRow::top},
          {"width", &CParticleRegionRow::width},
          {"height", &CParticleRegionRow::height}}) {
        // Each column is gathered in an array of its own, and numpy copies it into the field by
        // name.
        py::array_t<int32_t> values(py::ssize_t(rows.size()));
        auto v = values.mutable_unchecked<1>();
        for (size_t i = 0; i < rows.size(); ++i)
            v(py::ssize_t(i)) = rows[i].*column;
        table.attr("__setitem__")(name, values);
    }
    py::array_t<int32_t> numbers(py::ssize_t(rows.size()));
    py::array_t<int64_t> pixels(py::ssize_t(rows.size()));
    py::array_t<bool> border(py::ssize_t(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        numbers.mutable_at(py::ssize_t(i)) = int32_t(i + 1);
        pixels.mutable_at(py::ssize_t(i)) = rows[i].pixels;
        border.mutable_at(py::ssize_t(i)) = rows[i].touchesBorder;
    }
    table.attr("__setitem__")("particle", numbers);
    table.attr("__setitem__")("pixels", pixels);
    table.attr("__setitem__")("touches_border", border);
    return table;
}
