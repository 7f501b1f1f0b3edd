// What the desktop tells the user when a click on a particle measures
// nothing: one sentence for the message box.
#pragma once

#include <QString>

#include "core/analysis/particle_analysis.h"

QString AnalysisRefusedText(AnalysisFailure failure);
