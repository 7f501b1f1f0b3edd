// The line-ends block: every end of the fitted lines, appended to the graph
// stream after the method arrays when any page has lines, because the
// 74-byte header keeps only the first two and a half of them.
//
//   0   "ZFIT"
//   4   version, uint32 = 1
//   8   length of the ends, uint32 = 64
//   12  16 int32: xLine1From[0..3], xLine1To[0..3], xLine2From[0..3], xLine2To[0..3]
//   76  CRC-32 of bytes 0..75
//
// Little-endian. Readers that go by the header's counts never reach it.
#pragma once

#include <cstdint>

#include "core/graph/graph_data.h"

constexpr uint32_t kLineEndsBlockBytes = 80;

// Whether a page has lines chosen (nLines[p] != 0 for some p), so that the
// stream carries the block.
bool GraphHasLines(const GRAPHDATA& data);

// The block of the record's sixteen line ends.
void EncodeLineEndsBlock(const GRAPHDATA& data, uint8_t block[kLineEndsBlockBytes]);

// The ends of a block whose tag, version, length and checksum all hold, in
// the order of the block; false, nothing written, for any other bytes.
bool DecodeLineEndsBlock(const uint8_t block[kLineEndsBlockBytes], int32_t ends[16]);

// Sets the record's sixteen line ends from ends[] in the block's order.
void SetLineEnds(GRAPHDATA* pData, const int32_t ends[16]);
