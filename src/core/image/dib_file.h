// Bitmap files: a 14-byte file header followed by the DIB block.
#pragma once

#include <string>

#include "core/platform/file.h"
#include "core/image/pixel_budget.h"
#include "core/platform/global_memory.h"

constexpr uint16_t kBitmapFileType = 0x4D42; // "BM"
constexpr uint32_t kFileHeaderSize = 14;

// Whether the file at `path` is a bitmap to be read by its colour indexes
// (it starts with "BM" and does not declare more than 8 bits a pixel, or it
// is named *.bmp without being one), as opposed to an image for the
// threshold. A file that cannot be opened counts as one: the bitmap reader
// then says why it cannot be read.
bool IsIndexedBitmapFile(const std::string& path);
// The same judged from the first bytes of a file already read (`got` of
// them, up to kBitmapSniffBytes), so that a pipe is read once.
constexpr size_t kBitmapSniffBytes = 30;
bool IsIndexedBitmapHead(const uint8_t* head, size_t got, const std::string& path);

// Reads a bitmap file into a new DIB block owned by the caller; null when the
// file is not a bitmap this system can hold (the reason goes to *pWhy),
// among them one whose header declares more pixels than `budget` allows:
// that is refused before anything is allocated or decoded.
// Errors of the file itself arrive as CFileException.
HGLOBAL DibReadFile(CFile& file, std::string* pWhy = nullptr, const CPixelBudget& budget = CPixelBudget());

// The stored rows of an uncompressed bottom-up bitmap file, left unread in
// the block that DibReadFileHead made for them.
struct DIBPENDINGROWS {
    uint64_t fileOffset = 0; // of the first stored row
    size_t blockOffset = 0;  // where that row goes in the block
    size_t rowBytes = 0;     // each row as stored, padding included
    size_t rows = 0;         // 0: nothing left to read
    CFileStamp stamp;        // the file as its header was checked
};

// Why a disk file whose stamp differs after its read is refused.
constexpr const char* kFileChangedWhileRead = "the file changed while it was read";

// As DibReadFile, except that the rows of an uncompressed bottom-up image
// (the common case) are left for the caller, who can read them in pieces on
// several threads with DibReadPendingRows: *pRows says where they lie. All
// checks of the file are made before it returns; the only fault left is a
// file cut short (or failing) while the rows are read.
// With `bMapRows`, a disk file whose block is its own bytes from the file
// header on (the header as stored, the colour table and the rows back to
// back)
// becomes a mapped block (GlobalMapFile) with nothing left to read; ask
// GlobalFileChanged before trusting what was measured on it.
HGLOBAL DibReadFileHead(CFile& file, DIBPENDINGROWS* pRows, std::string* pWhy = nullptr, bool bMapRows = false,
                        const CPixelBudget& budget = CPixelBudget());
// Reads the stored rows y0 .. y1 - 1 into the locked block; false when the
// file ends first ("the file is cut short"). File errors pass on as
// CFileException. Once every row is read, compare the file's Stamp() with
// rows.stamp: a file written meanwhile holds what it held neither before
// nor after.
bool DibReadPendingRows(CDiskFile& file, const DIBPENDINGROWS& rows, uint8_t* pBlock, size_t y0, size_t y1);

// Writes the file header and the block's body. False when there is no block,
// it is not an info-header image, or its header claims more than the block
// holds. Sets biSizeImage of an uncompressed image, as saving always has.
// File errors pass on as CFileException.
bool DibWriteFile(HGLOBAL hDib, CFile& file);
