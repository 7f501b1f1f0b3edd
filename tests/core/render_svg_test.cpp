/*
 * Checks the SVG text that SvgDocument makes from a primitive list, mostly by searching for exact
 * fragments of markup. Small hand-made lists pin down escaping, font scaling, centring and pixel
 * alignment. The last test sends a whole drawn method page through the writer and compares element
 * counts with the primitives that went in. A font primitive precedes the texts it applies to, so
 * the order within a list matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/render/method_page.h"
#include "core/render/svg_writer.h"
#include "render_fixtures.h"

namespace {

// Counts matches that do not overlap, as each search resumes behind the last match: "aa" occurs
// once in "aaa". The pattern must not be empty, or the search would never advance.
size_t Count(const std::string& s, const std::string& what)
{
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size()))
        ++n;
    return n;
}

PrimFont Font(int32_t h, int32_t w, bool italic = false)
{
    return PrimFont{h, w, 400, italic, FontFamily::swiss, "Times New Roman"};
}

TEST(SvgWriter, StandaloneDocumentOfTheCanvasSize)
{
    // The sheet's right and bottom edges are exclusive. Its outline runs through the centres of
    // the border pixels, from 2.5 to 995.5, which gives a width of 996 - 2 - 1 = 993 and likewise
    // a height of 693.
    const std::string svg = SvgDocument({PrimSheet{{2, 2, 996, 696}}}, 1000, 700);
    // With a start position of 0, rfind can match only at the very beginning, so this tests a
    // prefix.
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
    EXPECT_NE(svg.find("width=\"1000\" height=\"700\" viewBox=\"0 0 1000 700\""), std::string::npos);
    EXPECT_NE(svg.find("<rect x=\"2.5\" y=\"2.5\" width=\"993\" height=\"693\" fill=\"#ffffff\" stroke=\"#000000\""),
              std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

TEST(SvgWriter, TextsAreEscapedAndKeepTheirUtf8)
{
    const CPrimitiveList prims = {
        Font(20, 0),
        PrimText{{0, 0, 200, 20}, kBlack, "a<b & \"c\" 'd'"},
        PrimText{{0, 30, 200, 50}, kRed, "FD = 1.25 \xC2\xB1 0.0000"},
        PrimText{{0, 60, 0, 80}, kBlack, "empty box"},
        PrimText{{0, 90, 200, 110}, kBlack, ""},
    };
    const std::string svg = SvgDocument(prims, 300, 200);
    EXPECT_NE(svg.find(">a&lt;b &amp; &quot;c&quot; &apos;d&apos;</text>"), std::string::npos);
    EXPECT_EQ(svg.find("a<b"), std::string::npos);
    EXPECT_NE(svg.find(">FD = 1.25 \xC2\xB1 0.0000</text>"), std::string::npos);
    EXPECT_NE(svg.find("fill=\"#ff0000\">FD"), std::string::npos);
    EXPECT_EQ(svg.find("empty box"), std::string::npos);
    // Of the four texts, the one in a box of no width and the one with an empty string yield no
    // element; the other two each get a clip path.
    EXPECT_EQ(Count(svg, "<text "), 2u);
    EXPECT_EQ(Count(svg, "<clipPath "), 2u);
    EXPECT_NE(svg.find("font-family=\"Times New Roman\""), std::string::npos);
}

// A font's width is its average character width: the face's own average
// at that height draws unstretched, twice it twice as wide.
TEST(SvgWriter, FontWidthStretchesTheText)
{
    // A positive height is that of the character cell, so 2268 gives an em of 2048; a negative one
    // is the em itself, so -30 gives 30. A width of 0 leaves the text unstretched.
    struct Case {
        PrimFont font;
        const char* transform;
        const char* style;
    } cases[] = {
        {Font(2268, 821), "scale(1 1)", "font-size=\"2048\""},
        {Font(2268, 1642), "scale(2 1)", "font-size=\"2048\""},
        {Font(2268, 0), "scale(1 1)", "font-size=\"2048\""},
        {Font(-30, 0, true), "scale(1 1)", "font-size=\"30\" font-weight=\"400\" font-style=\"italic\""},
    };
    for (const Case& c : cases) {
        const std::string svg = SvgDocument({c.font, PrimText{{0, 0, 100, 50}, kBlack, "x"}}, 100, 50);
        EXPECT_NE(svg.find(c.transform), std::string::npos) << c.font.nWidth;
        EXPECT_NE(svg.find(c.style), std::string::npos) << c.font.nHeight;
    }
}

// Centred by its start: "H" is 1479/2048 em wide, so at an em of 2048 in a
// box centred on 1500 it starts 739.5 to the left, or twice that stretched.
TEST(SvgWriter, StretchedTextIsCentredInItsBox)
{
    // The length is given before scaling, so it stays 1479 in both cases. Stretched, the text
    // covers 2 x 1479 = 2958 units and leaves 21 free on either side of the 3000.
    struct Case {
        int32_t width;
        const char* placement;
    } cases[] = {{0, "translate(760.5 1825) scale(1 1)\" textLength=\"1479\""},
                 {1642, "translate(21 1825) scale(2 1)\" textLength=\"1479\""}};
    for (const Case& c : cases) {
        const std::string svg = SvgDocument({Font(2268, c.width), PrimText{{0, 0, 3000, 2300}, kBlack, "H"}}, 3000, 2300);
        EXPECT_NE(svg.find(c.placement), std::string::npos) << c.width;
    }
}

TEST(SvgWriter, LinesMarksAndOutlines)
{
    // A line one unit wide is moved by half a unit so that it fills whole pixels: centred on 20.5,
    // it covers row 20 exactly. A line two units wide already does so on whole coordinates and is
    // not moved. A mark's radii lose half a unit, so that the outer rims of their strokes reach 6
    // and 3.
    const CPrimitiveList prims = {
        PrimLine{10, 20, 30, 20, 1, kBlack},
        PrimLine{10, 40, 90, 80, 2, kBlue},
        PrimMark{50, 50, 6, 3},
        PrimPolyline{{{1, 1}, {1, 1}, {5, 1}, {5, 5}, {1, 1}}, true},
        PrimPolyline{{{7, 7}, {7, 7}}, true},
    };
    const std::string svg = SvgDocument(prims, 100, 100);
    EXPECT_NE(svg.find("<line x1=\"10.5\" y1=\"20.5\" x2=\"30.5\" y2=\"20.5\" stroke=\"#000000\" stroke-width=\"1\"/>"),
              std::string::npos);
    EXPECT_NE(svg.find("<line x1=\"10\" y1=\"40\" x2=\"90\" y2=\"80\" stroke=\"#0000ff\" stroke-width=\"2\""),
              std::string::npos);
    EXPECT_NE(svg.find("<circle cx=\"50\" cy=\"50\" r=\"5.5\" fill=\"#ffffff\" stroke=\"#000000\""), std::string::npos);
    EXPECT_NE(svg.find("<circle cx=\"50\" cy=\"50\" r=\"2.5\" fill=\"#ffffff\" stroke=\"#000000\""), std::string::npos);
    // Repeated points dropped, the closing point left to Z.
    EXPECT_NE(svg.find("d=\"M1.5 1.5 L5.5 1.5 L5.5 5.5 Z\""), std::string::npos);
    // One distinct point is a dot.
    EXPECT_NE(svg.find("<rect x=\"7\" y=\"7\" width=\"1\" height=\"1\" fill=\"#000000\"/>"), std::string::npos);
}

TEST(SvgWriter, MethodPageHasEveryTextAndMark)
{
    GRAPHDATA d = MakeRecord(LogSteps(0.05f, 0.5f, 8), {300, 200, 120, 80, 50, 30, 20, 12});
    d.nLines[2] = 1;
    // Ends that are not negative are step indices already, so the line runs from step 1 to step 6
    // without being resolved first.
    d.xLine1From[2] = 1;
    d.xLine1To[2] = 6;
    const CPrimitiveList list = DrawMethodPage(d, 2, PAGESOURCE{1000, 700, false});
    const std::string svg = SvgDocument(list, 1000, 700);
    // The writer leaves out empty texts, so equal counts also mean that the page emitted none.
    EXPECT_EQ(Count(svg, "<text "), PrimsOf<PrimText>(list).size());
    EXPECT_EQ(Count(svg, "<circle "), 2 * PrimsOf<PrimMark>(list).size());
    EXPECT_EQ(Count(svg, "<line "), PrimsOf<PrimLine>(list).size());
    EXPECT_EQ(Count(svg, "stroke=\"#ff0000\" stroke-width=\"2\""), 1u);
}

} // namespace
