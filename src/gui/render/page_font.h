// The font a page primitive asks for, as a QFont for a given device.
#pragma once

#include <QFont>

#include "core/render/primitives.h"

class QPaintDevice;

// Cell height nHeight device units (a negative one names the em), the
// average character width nWidth reached by stretching, the face with its
// family hint for when the face is missing. The size is set in points for
// the device's own resolution, so that a printer gets the same device units.
QFont PageFont(const PrimFont& font, const QPaintDevice* pDevice);
