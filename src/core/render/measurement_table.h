// A measurement as a table for spreadsheets and reports: what the pages
// show, as numbers that read back exactly.
//
// Three blocks, an empty line between them:
//   quantity, value          contour_points, perimeter_px (and perimeter_<unit>),
//                            feret_px, area_px (area_<unit>2; empty when the
//                            area was not computed), steps, min/max_step_feret
//   method, line, fd, err, r, from_step, to_step, from_px, to_px (from_<unit>, to_<unit>)
//                            the fitted lines of each measured method's page
//                            ("1", "2"), then its suggested range ("suggested";
//                            "no scaling range" in the fd column when none)
//   step, step_feret, step_px (step_<unit>), one column per measured method
// The unit columns and rows are there only when the scale is known.
#pragma once

#include <string>

#include "core/graph/graph_data.h"
#include "core/image/image_scale.h"

enum class TableFormat {
    text, // tab-separated, for the clipboard
    csv   // comma-separated, fields quoted where needed
};

// Numbers as the command line's tables print them (NumberText: floats as
// the record holds them, lengths in the unit as doubles). The fitted
// lines are the record's as drawn: ends that are not step indices give no
// row. The suggested ranges keep plateaus of at least `minDecades`.
std::string MeasurementTable(const GRAPHDATA& data, TableFormat format, const CImageScale* pScale = nullptr,
                             double minDecades = 1.0);
