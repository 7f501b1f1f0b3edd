// A graph page as an ordered list of drawing primitives, in device units
// (x to the right, y downward). The desktop painter, the SVG writer and the
// tests all consume the same list, so each primitive carries everything
// needed to draw it.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

struct PAGERECT {
    int32_t left{};
    int32_t top{};
    int32_t right{};
    int32_t bottom{};
};

inline bool operator==(const PAGERECT& a, const PAGERECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

struct RGBCOLOR {
    uint8_t r{};
    uint8_t g{};
    uint8_t b{};
};

inline bool operator==(const RGBCOLOR& a, const RGBCOLOR& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}
inline bool operator!=(const RGBCOLOR& a, const RGBCOLOR& b) { return !(a == b); }

constexpr RGBCOLOR kBlack{0, 0, 0};
constexpr RGBCOLOR kRed{255, 0, 0};
constexpr RGBCOLOR kBlue{0, 0, 255};

// The family hint of a font, used only when its face is missing.
enum class FontFamily { swiss, roman, modern };

// Rectangle(left, top, right, bottom) with the white brush and the default
// pen: a white sheet with a thin black frame (right and bottom exclusive).
struct PrimSheet {
    PAGERECT rect{};
};

// Selects a font for the texts that follow. Height is the character cell
// height, width the average character width (0 = the face's own aspect).
struct PrimFont {
    int32_t nHeight{};
    int32_t nWidth{};
    int32_t nWeight{}; // 400 = normal
    bool bItalic{};
    FontFamily family{};
    std::string face;
};

// One line of UTF-8 text, centred horizontally at the top of its box and
// clipped to it.
struct PrimText {
    PAGERECT box{};
    RGBCOLOR colour{};
    std::string text;
};

// A straight line. Width 1 black is the device's default pen; the fitted
// lines use a solid pen two units wide in their colour.
struct PrimLine {
    int32_t x0{};
    int32_t y0{};
    int32_t x1{};
    int32_t y1{};
    int32_t nPenWidth{};
    RGBCOLOR colour{};
};

// A point mark: two concentric circles of radii r and q, each a white disc
// with a black ring, the outer one drawn first.
struct PrimMark {
    int32_t x{};
    int32_t y{};
    int32_t r{};
    int32_t q{};
};

struct DEVPOINT {
    int32_t x{};
    int32_t y{};
};

// Lines from point to point with the default pen; when closed, a last line
// returns to the first point. A single point is drawn as one dot.
struct PrimPolyline {
    std::vector<DEVPOINT> points;
    bool bClosed{};
};

using CPrimitive = std::variant<PrimSheet, PrimFont, PrimText, PrimLine, PrimMark, PrimPolyline>;
using CPrimitiveList = std::vector<CPrimitive>;
