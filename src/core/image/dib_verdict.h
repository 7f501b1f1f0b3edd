// The one verdict on whether a block can be measured, with its reason, for
// every front-end that measures (desktop, command line).
#pragma once

#include <string>

#include "core/platform/global_memory.h"

// Empty when the analysis can work on the block (DibIsAnalysable); otherwise
// one English sentence, ending in a full stop, saying why it cannot.
std::string DibWhyNotAnalysable(HGLOBAL hDib);
