// The graph view's lines in the status bar: what the pointer is over on a
// method page, which line end the next click places, and what a pick gave.
#pragma once

#include <QString>

#include "core/graph/graph_data.h"

struct STEPPROBE;

// "Click the left end of line 1" ... "Click the right end of line 2" for
// pick states 1..4; empty otherwise.
QString PickPromptText(int nPickState);

// The step under the pointer: "step 12: 23.45 px (0.0812 of Feret), P = 3.1234"
// ("N = 850" on the two count pages).
QString StepProbeText(const STEPPROBE& probe, int nPage);

// What the ends of line 1 or 2 of the page gave, once resolved:
// "line 1: steps 5–31 (27 points)", "line 1: both ends fall on step 7; no
// line drawn", or "line 1: the ends fall outside the steps; no line drawn".
QString LineOutcomeText(const GRAPHDATA& data, int nPage, int nLine);

// Said when Escape ends a pick.
QString PickCancelledText();
