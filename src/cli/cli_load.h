// Reading an image as the analysis measures it (OpenMeasurableImage), with
// this tool's options for the threshold and its messages. Shared by the
// one-particle run and --all, so both measure the same pixels.
#pragma once

#include <string>

#include "cli_quiet_stderr.h"

#include "cli_options.h"
#include "core/image/measurable_image.h"

// What a file changed or cut short while it was read or measured gets.
constexpr const char* kFileChangedText = "the file changed while it was measured; measure it again";

// Empty on success; otherwise the one line that says why (without the
// program's name). "-" is standard input. With --save-binary the two-valued
// image is saved.
// `stderrLock`, when given, is the gate through which the decoders' own warnings
// are kept off standard error (the whole process's stream: whoever else
// writes there goes through the same gate).
// `leaveRows` as for OpenMeasurableImage.
std::string LoadMeasurableImage(const std::string& path, const CMeasureOptions& opts, CMeasurableImage* pImage,
                                CStderrGate* stderrLock = nullptr, bool leaveRows = false);

// Grey levels already in memory (`name` stands for them in the messages),
// made two-valued by the options' threshold as an imported image is, with
// the same faults and verdict.
std::string LoadMeasurableGrey(const std::string& name, CGreyImage grey, const CMeasureOptions& opts,
                               CMeasurableImage* pImage);
