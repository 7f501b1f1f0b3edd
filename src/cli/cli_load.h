// Reading an image as the analysis measures it (OpenMeasurableImage), with
// this tool's options for the threshold and its messages. Shared by the
// one-particle run and --all, so both measure the same pixels.
#pragma once

#include <mutex>
#include <string>

#include "cli_options.h"
#include "core/image/measurable_image.h"

// What a file changed or cut short while it was read or measured gets.
constexpr const char* kFileChangedText = "the file changed while it was measured; measure it again";

// Empty on success; otherwise the one line that says why (without the
// program's name). "-" is standard input. With --save-binary the two-valued
// image is saved.
// `stderrLock`, when given, is held while the image decoders' own warnings
// are kept off standard error (that redirects the whole process's stream,
// so whoever else writes there takes the same lock).
// `leaveRows` as for OpenMeasurableImage.
std::string LoadMeasurableImage(const std::string& path, const CMeasureOptions& opts, CMeasurableImage* pImage,
                                std::mutex* stderrLock = nullptr, bool leaveRows = false);
