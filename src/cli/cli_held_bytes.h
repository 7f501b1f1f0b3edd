// What reading an image for --all will hold, judged from its header before
// it is read: the read-ahead counts these bytes, not the file's, so that
// small files declaring large images do not pile up.
#pragma once

#include <cstdint>
#include <string>

#include "cli_quiet_stderr.h"

// Bytes of the 8-bit image the analysis will work on (one a pixel), plus
// the stored file of a bitmap that is decoded into that form. 0 for what
// is not a regular file or has no readable header (its read fails, or
// holds nothing). `stderrLock` is the gate through which an image decoder's warnings
// are kept off standard error (see LoadMeasurableImage).
uint64_t HeldBytesOfImage(const std::string& path, CStderrGate& stderrLock);
