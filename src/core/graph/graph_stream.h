// The graph stream: the byte form of a measurement record, the whole content
// of a *.gra file and of the graph clipboard block. Little-endian, a 74-byte
// header, then the contour, the steps and the method arrays of set flags;
// when any page has lines, the line-ends block (line_ends_block.h) last.
#pragma once

#include <cstdint>
#include <string>

#include "core/graph/graph_data.h"
#include "core/platform/file.h"

constexpr uint32_t kGraphHeaderBytes = 74;

// 74 + 8 * nContourPts + 4 * nSteps * (1 + number of set flags), and 80
// more when any page has lines.
uint32_t GraphStreamSize(const GRAPHDATA& data);

// Writes the stream; file errors pass on as CFileException.
void GraphStreamWrite(const GRAPHDATA& data, CFile& sink);

// Replaces the record's contents from a stream. A sound line-ends block after
// the arrays gives all sixteen line ends. Without one (absent, short, damaged
// or of another version) the line ends the header does not carry keep their
// values, and the high half of xLine1From[2] stays. A stream
// with a negative count, or shorter than its header calls for, is refused:
// false, the record untouched, the reason in *pWhy. File errors pass on as
// CFileException, also leaving the record untouched.
bool GraphStreamRead(GRAPHDATA* pData, CFile& source, std::string* pWhy = nullptr);
