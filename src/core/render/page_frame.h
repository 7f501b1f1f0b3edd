// The page rectangle and its framed white sheet, shared by every page.
#pragma once

#include <cstdint>

#include "core/render/primitives.h"

// Where a page is drawn. On the screen: the view window's size (its window
// rectangle, border included). When printing: HORZRES and VERTRES.
struct PAGESOURCE {
    int32_t nWidth;
    int32_t nHeight;
    bool bPrinting;
};

// The page rectangle: 2 units inside the window at the left and top and
// 4 at the right and bottom on the screen; the whole sheet when printing,
// or its upper half when the sheet is portrait.
PAGERECT PageRect(const PAGESOURCE& source);

// PageRect, with the sheet appended to `out`.
PAGERECT DrawPageFrame(const PAGESOURCE& source, CPrimitiveList* out);
