/*
 * Turns an ordered list of primitives into the text of one SVG document. SvgDocument walks the
 * list once and hands each drawable primitive to a writer, which appends its element to the shared
 * builder. A font primitive writes nothing itself: it replaces the current font, which later texts
 * use until the next one. The list order must be kept, because SVG paints later elements over
 * earlier ones.
 */
#include "core/render/svg_writer.h"

#include "core/render/times_metrics.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <type_traits>
#include <vector>

namespace {

// The face the page asks for, as the one name: some renderers (Qt's) take
// a list of names as one unknown name. Font configuration maps the Times
// face onto its metric twin where it is missing.
const char kDefaultFace[] = "serif";

// Accumulates the document in `out`. Numbers, colours and outside text go through its methods,
// while fixed markup is appended to `out` directly.
class CSvgBuilder {
public:
    std::string out;

    // Shortest round-trip decimal, independent of the locale.
    void Num(double v)
    {
        // SVG has no number form for NaN or infinity, so either is written as 0.
        if (!std::isfinite(v))
            v = 0.0;
        // The shortest form of a double needs at most 24 characters, so the conversion fits and
        // its error code is not consulted.
        char buf[32];
        const std::to_chars_result res = std::to_chars(buf, buf + sizeof buf, v);
        out.append(buf, res.ptr);
    }

    // Starts with a space so that calls can be chained after a tag name. The name is written
    // unescaped and must be a plain attribute name.
    void Attr(const char* name, double v)
    {
        out += ' ';
        out += name;
        out += "=\"";
        Num(v);
        out += '"';
    }

    void Colour(const RGBCOLOR& c)
    {
        // Each channel gives its high, then its low four bits: kRed becomes #ff0000.
        static const char hex[] = "0123456789abcdef";
        out += '#';
        for (uint8_t v : {c.r, c.g, c.b}) {
            out += hex[v >> 4];
            out += hex[v & 15];
        }
    }

    void Escaped(const std::string& text)
    {
        for (char ch : text) {
            switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            // The unsigned cast lets UTF-8 bytes from 0x80 up pass; as negative chars they would
            // fail the comparison and be lost. Line ends are dropped along with the other control
            // characters.
            default:
                // Control characters are not allowed in XML 1.0.
                if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\t')
                    out += ch;
                break;
            }
        }
    }
};

// One-unit lines are centred on pixel centres so that they stay crisp.
constexpr double kHalf = 0.5;

void WriteSheet(CSvgBuilder& b, const PrimSheet& s)
{
    // Right and bottom are exclusive and the outline runs through pixel centres, hence one less.
    // From left 2 to right 102 the width is 99, and the outline runs from 2.5 to 101.5.
    const double w = static_cast<double>(s.rect.right) - s.rect.left - 1;
    const double h = static_cast<double>(s.rect.bottom) - s.rect.top - 1;
    // An empty or inverted rectangle would give a negative size, which SVG does not allow.
    if (w < 0 || h < 0)
        return;
    b.out += "<rect";
    b.Attr("x", s.rect.left + kHalf);
    b.Attr("y", s.rect.top + kHalf);
    b.Attr("width", w);
    b.Attr("height", h);
    b.out += " fill=\"#ffffff\" stroke=\"#000000\" stroke-width=\"1\"/>\n";
}

void WriteLine(CSvgBuilder& b, const PrimLine& l)
{
    // A line two units wide, centred on a whole coordinate, covers one full unit on each side, so
    // only thin lines take the half-unit shift.
    const double off = l.nPenWidth <= 1 ? kHalf : 0.0;
    b.out += "<line";
    b.Attr("x1", l.x0 + off);
    b.Attr("y1", l.y0 + off);
    b.Attr("x2", l.x1 + off);
    b.Attr("y2", l.y1 + off);
    b.out += " stroke=\"";
    b.Colour(l.colour);
    b.out += '"';
    b.Attr("stroke-width", l.nPenWidth <= 1 ? 1 : l.nPenWidth);
    if (l.nPenWidth > 1)
        b.out += " stroke-linecap=\"round\"";
    b.out += "/>\n";
}

void WriteCircle(CSvgBuilder& b, int32_t x, int32_t y, int32_t r)
{
    // Also keeps the reduced radius below positive.
    if (r <= 0)
        return;
    b.out += "<circle";
    b.Attr("cx", x);
    b.Attr("cy", y);
    // The ring's stroke is one unit wide and centred on its radius, so taking off half a unit puts
    // the outer edge at r: for r = 4 the ring spans 3 to 4.
    b.Attr("r", r - kHalf);
    b.out += " fill=\"#ffffff\" stroke=\"#000000\" stroke-width=\"1\"/>\n";
}

void WritePolyline(CSvgBuilder& b, const PrimPolyline& p)
{
    // Consecutive points on the same device unit draw nothing between them.
    std::vector<DEVPOINT> pts;
    pts.reserve(p.points.size());
    for (const DEVPOINT& pt : p.points)
        if (pts.empty() || pts.back().x != pt.x || pts.back().y != pt.y)
            pts.push_back(pt);
    // The closing Z already draws the way back to the start, so an explicit return point would
    // only add a segment of no length. The points (0,0), (5,0), (0,0) are reduced to two.
    if (pts.size() > 1 && p.bClosed && pts.back().x == pts.front().x && pts.back().y == pts.front().y)
        pts.pop_back();
    if (pts.empty())
        return;
    // A path of a single point has no length and would paint nothing, so the dot is a filled unit
    // square. It covers the whole pixel and therefore takes no half-unit shift.
    if (pts.size() == 1) {
        b.out += "<rect";
        b.Attr("x", pts[0].x);
        b.Attr("y", pts[0].y);
        b.out += " width=\"1\" height=\"1\" fill=\"#000000\"/>\n";
        return;
    }
    b.out += "<path fill=\"none\" stroke=\"#000000\" stroke-width=\"1\" stroke-linejoin=\"miter\" d=\"";
    for (size_t i = 0; i < pts.size(); ++i) {
        b.out += i == 0 ? "M" : " L";
        b.Num(pts[i].x + kHalf);
        b.out += ' ';
        b.Num(pts[i].y + kHalf);
    }
    if (p.bClosed)
        b.out += " Z";
    b.out += "\"/>\n";
}

// Places the text from the built-in Times metrics instead of asking a renderer to centre it. The
// counter behind pClipId is shared by the whole document, since each clip path needs an id of its
// own.
void WriteText(CSvgBuilder& b, const PrimFont& font, const PrimText& t, int* pClipId)
{
    // A height of zero would also make the em zero and the stretch below a division by zero.
    if (t.text.empty() || t.box.right <= t.box.left || t.box.bottom <= t.box.top || font.nHeight == 0)
        return;
    // A positive height names the cell, a negative one the em; a width
    // names the average character width, reached by stretching.
    const double em = font.nHeight > 0 ? font.nHeight / kTimesCellEm : -static_cast<double>(font.nHeight);
    // For a cell height of 40 the em is about 36.1 and the average character about 14.5 wide, so a
    // requested width of 29 stretches the text by about 2.
    const double stretch = font.nWidth > 0 ? font.nWidth / (kTimesAverageWidthEm * em) : 1.0;
    // This is the width before stretching; the start position multiplies the stretch in, and the
    // scale transform applies it to the glyphs.
    const double width = TimesTextWidthEm(t.text, font.bItalic) * em;
    // Centred by placing the start: renderers differ in how they anchor
    // the middle of stretched text.
    const double start = (static_cast<double>(t.box.left) + t.box.right) / 2.0 - stretch * width / 2.0;
    // SVG places text by its baseline, while the box gives the top of the cell, so the ascent is
    // added.
    const double baseline = t.box.top + kTimesAscentEm * em;

    const int id = ++*pClipId;
    // In <defs>, so that renderers without clipping draw no box.
    b.out += "<defs><clipPath id=\"c" + std::to_string(id) + "\"><rect";
    b.Attr("x", t.box.left);
    b.Attr("y", t.box.top);
    b.Attr("width", static_cast<double>(t.box.right) - t.box.left);
    b.Attr("height", static_cast<double>(t.box.bottom) - t.box.top);
    b.out += "/></clipPath></defs>\n";

    b.out += "<g clip-path=\"url(#c" + std::to_string(id) + ")\"><text xml:space=\"preserve\" transform=\"translate(";
    b.Num(start);
    b.out += ' ';
    b.Num(baseline);
    b.out += ") scale(";
    b.Num(stretch);
    b.out += " 1)\"";
    // Measured inside the scaled coordinates, so the unstretched width belongs here. It holds a
    // substitute face to the width that the centring assumed.
    b.Attr("textLength", width);
    b.out += " lengthAdjust=\"spacingAndGlyphs\" font-family=\"";
    b.Escaped(font.face.empty() ? kDefaultFace : font.face);
    b.out += '"';
    b.Attr("font-size", em);
    b.Attr("font-weight", font.nWeight > 0 ? font.nWeight : 400);
    if (font.bItalic)
        b.out += " font-style=\"italic\"";
    b.out += " fill=\"";
    b.Colour(t.colour);
    b.out += "\">";
    b.Escaped(t.text);
    b.out += "</text></g>\n";
}

} // namespace

// The size sets only the canvas and its viewBox, with negative sides taken as 0; the primitives
// are neither scaled nor checked against it.
std::string SvgDocument(const CPrimitiveList& prims, int32_t nWidth, int32_t nHeight)
{
    CSvgBuilder b;
    const double w = nWidth > 0 ? nWidth : 0;
    const double h = nHeight > 0 ? nHeight : 0;
    b.out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
    b.Attr("width", w);
    b.Attr("height", h);
    b.out += " viewBox=\"0 0 ";
    b.Num(w);
    b.out += ' ';
    b.Num(h);
    b.out += "\">\n";

    // With a height of zero this initial font makes WriteText skip any text that comes before the
    // first PrimFont.
    PrimFont font{0, 0, 400, false, FontFamily::swiss, ""};
    int clipId = 0;
    for (const CPrimitive& prim : prims) {
        // A variant alternative without a branch here still compiles and is passed over, so a new
        // kind of primitive needs its own branch.
        std::visit(
            [&](const auto& p) {
                using T = std::decay_t<decltype(p)>;
                if constexpr (std::is_same_v<T, PrimSheet>) {
                    WriteSheet(b, p);
                } else if constexpr (std::is_same_v<T, PrimFont>) {
                    font = p;
                } else if constexpr (std::is_same_v<T, PrimText>) {
                    WriteText(b, font, p, &clipId);
                } else if constexpr (std::is_same_v<T, PrimLine>) {
                    WriteLine(b, p);
                } else if constexpr (std::is_same_v<T, PrimMark>) {
                    // Both discs are filled, so in the reverse order the outer one would cover the
                    // inner ring.
                    WriteCircle(b, p.x, p.y, p.r);
                    WriteCircle(b, p.x, p.y, p.q);
                } else if constexpr (std::is_same_v<T, PrimPolyline>) {
                    WritePolyline(b, p);
                }
            },
            prim);
    }
    b.out += "</svg>\n";
    return b.out;
}
