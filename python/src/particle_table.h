// The particles of an image as --all finds them, before any is measured:
// the region columns of its table.
#pragma once

#include <string>
#include <vector>

#include <pybind11/pybind11.h>

#include "cli_options.h"
#include "core/image/measurable_image.h"

struct CParticleRegionRow {
    int32_t seedX, seedY; // from the left, from the top
    int32_t left, top, width, height;
    int64_t pixels;
    bool touchesBorder;
};

// Every region of opts.particle of at least opts.minPixels pixels, in seed
// order; empty, or the tool's line when the image cannot be labelled.
std::string FindImageParticles(const std::string& name, CMeasurableImage& loaded, const CMeasureOptions& opts,
                               std::vector<CParticleRegionRow>* pRows);

// A numpy structured array: particle (from 1), seed_x, seed_y, left, top,
// width, height, pixels, touches_border.
pybind11::object RegionColumns(const std::vector<CParticleRegionRow>& rows);
