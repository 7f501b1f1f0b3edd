/*
 * Builds page 0 as a flat list of drawing primitives: the frame, the title, the scaled contour on
 * the left, then the statistics text on the right. DrawGeneralPage divides the frame's rectangle
 * and appends the pieces in that order, DrawContour fits the outline into its box, and
 * GeneralInfoLines makes the strings without any layout. A font entry goes in ahead of the texts
 * it is meant for, so the order of the appends matters.
 */
#include "core/render/general_page.h"

#include "core/render/page_face.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/render/device_math.h"
#include "core/render/format_fixed.h"

namespace {

std::string YesNo(const char* what, int32_t flag)
{
    return std::string(what) + (flag != 0 ? " - yes" : " - no");
}

// The smaller of the two box-to-particle ratios; a particle side of 0 puts
// no bound on the scale. A one-pixel particle has neither bound and is
// drawn at one unit per pixel.
float ContourScale(int32_t boxW, int32_t boxH, int32_t nWidth, int32_t nHeight)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float sx = nWidth > 0 ? static_cast<float>(boxW) / static_cast<float>(nWidth) : inf;
    const float sy = nHeight > 0 ? static_cast<float>(boxH) / static_cast<float>(nHeight) : inf;
    const float s = sx < sy ? sx : sy;
    // Infinity is left only when both sides are 0 or less.
    return std::isinf(s) ? 1.0f : s;
}

void DrawContour(const GRAPHDATA& data, const PAGERECT& box, CPrimitiveList* out)
{
    const std::vector<CONTOURPOINT>& contour = GraphContour(data);
    const size_t count = contour.size();
    if (count == 0)
        return;
    const int32_t boxW = box.right - box.left;
    const int32_t boxH = box.bottom - box.top;
    const int32_t w = data.nWidth > 0 ? data.nWidth : 0;
    const int32_t h = data.nHeight > 0 ? data.nHeight : 0;
    const float s = ContourScale(boxW, boxH, w, h);
    // Half of the unused room goes on each side, which centres the particle. In a 200 by 100 box a
    // 50 by 50 particle has ratios 4 and 2, takes scale 2, and starts 50 units from the left with
    // no margin below.
    const int32_t xs = box.left + TruncCoord(boxW - static_cast<double>(w) * s) / 2;
    const int32_t ys = box.bottom - TruncCoord(boxH - static_cast<double>(h) * s) / 2;

    PrimPolyline outline{{}, true};
    outline.points.reserve(count);
    // Contour y grows upward from the bottom edge while device y grows downward, hence the
    // subtraction.
    for (size_t i = 0; i < count; ++i)
        outline.points.push_back(DEVPOINT{TruncCoord(xs + static_cast<double>(contour[i].x) * s),
                                          TruncCoord(ys - static_cast<double>(contour[i].y) * s)});
    out->emplace_back(std::move(outline));
}

} // namespace

std::array<std::string, kGeneralInfoLines> GeneralInfoLines(const GRAPHDATA& data)
{
    std::array<std::string, kGeneralInfoLines> lines;
    auto at = lines.begin();
    *at++ = "contour contains " + std::to_string(data.nContourPts) + " psets";
    *at++ = "particle contains " + std::to_string(data.lParticlePts) + " psets";
    *at++ = "perimeter = " + std::to_string(data.lPerimeter);
    *at++ = "Feret diameter = " + std::to_string(data.nFeret);
    *at++ = "width of contour = " + std::to_string(data.nWidth);
    *at++ = "height of contour = " + std::to_string(data.nHeight);
    // The array has room for exactly kMethodCount of these lines and the iterator is not checked,
    // so the table must not hold more rows than that.
    for (const MeasuringMethod& m : kMeasuringMethods)
        *at++ = YesNo(m.generalLabel, data.*m.flag);
    *at++ = "min size of step = " + FormatFixed(data.fMinStep, 4) + " Feret d.";
    *at++ = "max size of step = " + FormatFixed(data.fMaxStep, 4) + " Feret d.";
    *at++ = "number of steps = " + std::to_string(data.nSteps);
    return lines;
}

CPrimitiveList DrawGeneralPage(const GRAPHDATA& data, const PAGESOURCE& source)
{
    CPrimitiveList out;
    // Without a measurement not even the frame is drawn.
    if (!GraphHoldsMeasurement(data))
        return out;
    const PAGERECT rc = DrawPageFrame(source, &out);
    // The two edges at two thirds of the width are measured from 0.
    const int32_t third = 2 * (rc.right - rc.left) / 3;

    out.emplace_back(PrimFont{rc.bottom / 10 - rc.top - 4, (rc.right - rc.left - 4) / 22, kNormalWeight, false,
                           FontFamily::roman, kFace});
    out.emplace_back(PrimText{PAGERECT{rc.left + 2, rc.top + 2, rc.right - 2, rc.bottom / 10 - 2}, kBlack,
                           "General Information"});

    DrawContour(data, PAGERECT{rc.left + 2, rc.bottom / 10 + 2, third, rc.bottom - 4}, &out);

    const PAGERECT col{third + 2, rc.bottom / 10 + 2, rc.right - 2, rc.bottom - 2};
    // Two units a line on the screen, three in print.
    const int32_t u = (col.bottom - col.top) / (source.bPrinting ? 3 * kGeneralInfoLines : 2 * kGeneralInfoLines);
    // Letters and line boxes are both one and a half units high, at a pitch of two: with u = 20
    // the first box spans 0 to 30 below col.top and the second 40 to 70.
    out.emplace_back(PrimFont{u + u / 2, (col.right - col.left) / 35, kNormalWeight, false, FontFamily::roman, kFace});
    const std::array<std::string, kGeneralInfoLines> lines = GeneralInfoLines(data);
    for (int i = 0; i < kGeneralInfoLines; ++i)
        out.emplace_back(PrimText{PAGERECT{col.left, col.top + 2 * i * u, col.right, col.top + (2 * i + 1) * u + u / 2},
                               kBlack, lines[i]});
    return out;
}
