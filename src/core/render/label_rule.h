// Which tick labels a page draws: a label that would overlap a label
// already placed, a caption or the page edge is left out (its tick stays),
// and a label too long for its box gets a box it fits in. The screen, the
// printer and the SVG pages all draw the list this decides.
#pragma once

#include <vector>

#include "core/render/primitives.h"

// The part of a text that is drawn: its advance centred in the box, from
// the box's top down to the baseline, clipped to the box.
PAGERECT TextExtent(const PrimFont& font, const PrimText& text);

// Advance width of a text in device units, in the given font.
double TextAdvance(const PrimFont& font, const std::string& text);

bool Intersect(const PAGERECT& a, const PAGERECT& b);

class CLabelRule {
public:
    explicit CLabelRule(const PAGERECT& page)
        : m_page(page)
    {
    }

    // A text every label must keep clear of.
    void AddObstacle(const PrimFont& font, const PrimText& text);

    // Which edge of its box a widened label keeps.
    enum class Keep { right, centre };

    // Widens `label`'s box when its text would be cut, then says whether it
    // may be drawn; a label that may is kept clear of by the ones after it.
    bool Place(const PrimFont& font, PrimText* label, Keep keep);

private:
    PAGERECT m_page;
    std::vector<PAGERECT> m_taken;
};
