// The line under a printed or exported page that says what it shows: the
// document, the image it came from, the limits and the date. It lies
// outside the page's frame, which stays as it is; the screen never shows it.
#pragma once

#include <cstdint>
#include <string>

#include "core/graph/graph_data.h"
#include "core/render/page_frame.h"
#include "core/render/primitives.h"

// Whether the record's steps are not the evenly spaced ones of its limits
// and count, as steps evenly spaced in the logarithm are not (the record
// keeps the steps, not how they were asked for). Steps so dense that both
// spacings give the same sizes read as even.
bool StepsLogSpaced(const GRAPHDATA& data);

// "Graph1 | image: /data/powder.bmp | limits 0.0500 to 0.5000 Feret d.,
// 50 steps, log | 2026-12-26": the image part only when `image` is not
// empty, "log" only for log-spaced steps.
std::string SheetFooterText(const GRAPHDATA& data, const std::string& document, const std::string& image,
                            const std::string& date);

// Appends the footer's font and line, centred below `frame` and small: a
// fortieth of the frame's height, less where the text would be wider
// than the frame.
void DrawSheetFooter(const PAGERECT& frame, const std::string& text, CPrimitiveList* out);

// How far down the footer under `frame` reaches, its margin included: the
// height an exported canvas needs.
int32_t SheetFooterBottom(const PAGERECT& frame);

// The sheet a printed page is laid out on, so that its footer fits on the
// paper: a portrait sheet's page takes its upper half and the footer lies
// below it, as it is; a page that would fill the sheet (landscape, square)
// leaves the footer's strip free at the bottom.
PAGESOURCE SheetPageSource(const PAGESOURCE& sheet);
