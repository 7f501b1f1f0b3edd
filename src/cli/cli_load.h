// Reading an image as the analysis measures it: an indexed bitmap by its
// colour indexes, any other image through a threshold (particle 255 on 0).
// Shared by the one-particle run and --all, so both measure the same pixels.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "cli_options.h"
#include "core/platform/global_memory.h"

struct CLoadedImage {
    CGlobalHandle dib; // passes the core's verdict (DibWhyNotIndexed)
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
std::string LoadMeasurableImage(const std::string& path, const CMeasureOptions& opts, CLoadedImage* pImage,
                                std::mutex* stderrLock = nullptr);
