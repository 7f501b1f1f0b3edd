/*
 * Handles zooms as whole-number fractions, so choosing steps and mapping pixels bring in no
 * floating-point error. ZoomIn and ZoomOut search one step table from opposite ends, and FitZoom
 * takes the tighter of two ratios. ZoomedSize rounds up and ImagePixelAt rounds down, both through
 * FloorDiv.
 */
#include "gui/image/image_zoom.h"

#include <QString>
#include <algorithm>
#include <numeric>

namespace {

// Must stay in ascending order: ZoomIn takes the first larger step, ZoomOut the last smaller one,
// and the end entries are the limits.
const CZoom kSteps[] = {{1, 16}, {1, 8}, {1, 6}, {1, 4}, {1, 3}, {1, 2}, {2, 3}, {1, 1},
                        {3, 2},  {2, 1}, {3, 1}, {4, 1}, {6, 1}, {8, 1}, {12, 1}, {16, 1}};

// Less than: a / b against c / d, in whole numbers.
bool Below(const CZoom& a, const CZoom& b)
{
    return int64_t(a.num) * b.den < int64_t(b.num) * a.den;
}

int64_t FloorDiv(int64_t a, int64_t b)
{
    // C++ division truncates towards zero, so -1 / 2 gives 0 and has to be lowered to -1.
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b)
{
    return -FloorDiv(-a, b);
}

} // namespace

CZoom ZoomIn(const CZoom& z)
{
    for (const CZoom& s : kSteps)
        if (Below(z, s))
            return s;
    return kSteps[std::size(kSteps) - 1];
}

CZoom ZoomOut(const CZoom& z)
{
    for (auto it = std::rbegin(kSteps); it != std::rend(kSteps); ++it)
        if (Below(*it, z))
            return *it;
    return kSteps[0];
}

CZoom FitZoom(const QSize& image, const QSize& area)
{
    if (image.width() <= 0 || image.height() <= 0 || area.width() <= 0 || area.height() <= 0)
        return CZoom{};
    CZoom byWidth{area.width(), image.width()};
    CZoom byHeight{area.height(), image.height()};
    // The smaller ratio fits both ways: 300 x 200 in 600 x 300 compares 600/300 with 300/200 and
    // gives 3:2.
    CZoom z = Below(byWidth, byHeight) ? byWidth : byHeight;
    if (Below(kSteps[std::size(kSteps) - 1], z))
        return kSteps[std::size(kSteps) - 1];
    const int32_t g = std::gcd(z.num, z.den);
    return CZoom{z.num / g, z.den / g};
}

QSize ZoomedSize(const QSize& image, const CZoom& z)
{
    return QSize(int(CeilDiv(int64_t(image.width()) * z.num, z.den)),
                 int(CeilDiv(int64_t(image.height()) * z.num, z.den)));
}

QPoint ImagePixelAt(const QPoint& viewPixel, const CZoom& z)
{
    // The centre of view pixel d is d + 1/2: image pixel floor((2d + 1) den / (2 num)).
    auto at = [&](int d) { return int(FloorDiv((2 * int64_t(d) + 1) * z.den, 2 * int64_t(z.num))); };
    return QPoint(at(viewPixel.x()), at(viewPixel.y()));
}

QString ZoomText(const CZoom& z)
{
    return QStringLiteral("Zoom %1:%2").arg(z.num).arg(z.den);
}
