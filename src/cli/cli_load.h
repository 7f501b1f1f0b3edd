// Reading an image as the analysis measures it: an indexed bitmap by its
// colour indexes, any other image through a threshold (particle 255 on 0).
// Shared by the one-particle run and --all, so both measure the same pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "cli_options.h"
#include "core/image/dib_file.h"
#include "core/platform/file.h"
#include "core/platform/global_memory.h"

// What a file changed or cut short while it was read or measured gets.
constexpr const char* kFileChangedText = "the file changed while it was measured; measure it again";

struct CLoadedImage {
    CGlobalHandle dib; // passes the core's verdict (DibWhyNotIndexed)
    // With rows left to read (see LoadMeasurableImage): the open file, and
    // where they lie.
    std::unique_ptr<CDiskFile> file;
    DIBPENDINGROWS pending;
    bool thresholded = false;
    uint32_t level = 0;
    uint32_t maxValue = 255;
    bool otsu = false;
    bool darkParticles = false;
};

// Empty on success; otherwise the one line that says why (without the
// program's name). With --save-binary the two-valued image is saved.
// `stderrLock`, when given, is held while the image decoders' own warnings
// are kept off standard error (that redirects the whole process's stream,
// so whoever else writes there takes the same lock).
// With `leaveRows`, the rows of an 8-bit uncompressed bottom-up bitmap (the
// common case, which is measured as it is stored) are left for the caller
// to read (pImage->pending.rows > 0), in pieces at the same time if it
// likes; every check has been made, and DibReadPendingRows on pImage->file
// can only still find the file cut short or failing. Such a bitmap laid out
// as the block itself is mapped instead, with nothing left to read; ask
// GlobalFileChanged after measuring it.
std::string LoadMeasurableImage(const std::string& path, const CMeasureOptions& opts, CLoadedImage* pImage,
                                std::mutex* stderrLock = nullptr, bool leaveRows = false);
