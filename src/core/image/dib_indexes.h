// Indexed bitmaps read by their colour indexes: 1-, 4- and 8-bit images,
// uncompressed or RLE4/RLE8, as one byte per pixel in the stored (bottom-up)
// row order, each row DibRowBytes(width, 8) long.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/platform/global_memory.h"

// Why the block's pixels cannot be read as colour indexes, or empty when
// they can: an info or core header, 1, 4 or 8 bits, a colour table,
// positive width and height, at most kMaxAnalysablePixelBytes as one byte
// per pixel, every stored row (or all RLE data) inside the block, and RLE
// data whose runs and deltas stay inside the image. This is the one verdict
// on what the analysis can measure.
std::string DibWhyNotIndexed(HGLOBAL hDib);

// The block's colour indexes, stored row r at r * DibRowBytes(width, 8);
// false with the reason (DibWhyNotIndexed) when they cannot be read.
bool DibReadIndexes(HGLOBAL hDib, std::vector<uint8_t>* pPlane, std::string* pWhy = nullptr);
// The same into rows the caller holds (already zeroed), stored row r at
// pRows + r * stride, stride at least DibRowBytes(width, 8): a twin block's
// own rows, so that no second plane is held.
bool DibReadIndexesInto(HGLOBAL hDib, uint8_t* pRows, size_t stride, std::string* pWhy = nullptr);

// The colour index at column x of stored row r (0 = the bottom row), read by
// the image's own layout; -1 outside the image or when it has no indexes.
int32_t DibPixelIndex(HGLOBAL hDib, int32_t x, int32_t r);

// Decodes RLE8 (bRle4 false) or RLE4 data of an image of `width` x `height`
// into `pPlane` (stored rows of `stride` bytes, already zeroed), or only
// checks it when pPlane is null. Every run must stay inside its padded row
// and every delta inside the image; data that ends before the end-of-bitmap mark leaves the rest 0,
// as the common decoders do.
bool DibDecodeRle(const uint8_t* pData, size_t size, bool bRle4, int32_t width, int32_t height, uint8_t* pPlane,
                  size_t stride, std::string* pWhy);
