// Paints a graph page's primitives with a QPainter: the one drawing of the
// pages on the screen, in print preview and on paper.
#pragma once

#include "core/render/primitives.h"

class QPainter;

// In the painter's device units, as the page was laid out. Texts are
// centred at the top of their boxes and clipped to them; lines, rings and
// the sheet's frame sit on pixel centres as in the page's SVG drawing.
void PaintPage(QPainter* pDC, const CPrimitiveList& prims);
