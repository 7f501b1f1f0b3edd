#include "gui/render/page_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <type_traits>
#include <variant>
#include <vector>

#include "gui/render/page_font.h"

namespace {

// One-unit lines are centred on pixel centres so that they stay crisp.
constexpr qreal kHalf = 0.5;

QColor Colour(const RGBCOLOR& c)
{
    return QColor(c.r, c.g, c.b);
}

QPen OneUnitPen()
{
    QPen pen(Qt::black, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    return pen;
}

void PaintSheet(QPainter* p, const PrimSheet& s)
{
    const qreal w = qreal(s.rect.right) - s.rect.left - 1;
    const qreal h = qreal(s.rect.bottom) - s.rect.top - 1;
    if (w < 0 || h < 0)
        return;
    p->setPen(OneUnitPen());
    p->setBrush(Qt::white);
    p->drawRect(QRectF(s.rect.left + kHalf, s.rect.top + kHalf, w, h));
}

void PaintLine(QPainter* p, const PrimLine& l)
{
    const bool thin = l.nPenWidth <= 1;
    const qreal off = thin ? kHalf : 0.0;
    QPen pen(Colour(l.colour), thin ? 1.0 : qreal(l.nPenWidth), Qt::SolidLine, thin ? Qt::FlatCap : Qt::RoundCap);
    p->setPen(pen);
    p->drawLine(QPointF(l.x0 + off, l.y0 + off), QPointF(l.x1 + off, l.y1 + off));
}

void PaintRing(QPainter* p, int32_t x, int32_t y, int32_t r)
{
    if (r <= 0)
        return;
    p->drawEllipse(QPointF(x, y), r - kHalf, r - kHalf);
}

void PaintMark(QPainter* p, const PrimMark& m)
{
    p->setPen(OneUnitPen());
    p->setBrush(Qt::white);
    PaintRing(p, m.x, m.y, m.r);
    PaintRing(p, m.x, m.y, m.q);
}

void PaintPolyline(QPainter* p, const PrimPolyline& line)
{
    // Consecutive points on the same device unit draw nothing between them.
    std::vector<DEVPOINT> pts;
    pts.reserve(line.points.size());
    for (const DEVPOINT& pt : line.points)
        if (pts.empty() || pts.back().x != pt.x || pts.back().y != pt.y)
            pts.push_back(pt);
    if (pts.size() > 1 && line.bClosed && pts.back().x == pts.front().x && pts.back().y == pts.front().y)
        pts.pop_back();
    if (pts.empty())
        return;
    if (pts.size() == 1) {
        p->fillRect(QRectF(pts[0].x, pts[0].y, 1, 1), Qt::black);
        return;
    }
    QPolygonF poly;
    poly.reserve(qsizetype(pts.size()) + 1);
    for (const DEVPOINT& pt : pts)
        poly.append(QPointF(pt.x + kHalf, pt.y + kHalf));
    p->setPen(OneUnitPen());
    p->setBrush(Qt::NoBrush);
    if (line.bClosed)
        p->drawPolygon(poly);
    else
        p->drawPolyline(poly);
}

void PaintText(QPainter* p, const PrimFont& font, const PrimText& t)
{
    if (t.text.empty() || t.box.right <= t.box.left || t.box.bottom <= t.box.top || font.nHeight == 0)
        return;
    const QRectF box(t.box.left, t.box.top, qreal(t.box.right) - t.box.left, qreal(t.box.bottom) - t.box.top);
    p->save();
    p->setClipRect(box, p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    p->setPen(Colour(t.colour));
    // Centred on one line from the top of the box, wider text overhanging
    // both sides into the clip.
    const QString text = QString::fromStdString(t.text);
    const qreal width = p->fontMetrics().horizontalAdvance(text);
    const QRectF line((box.left() + box.right()) / 2 - width / 2, box.top(), width, box.height());
    p->drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
    p->restore();
}

} // namespace

void PaintPage(QPainter* pDC, const CPrimitiveList& prims)
{
    pDC->save();
    pDC->setRenderHint(QPainter::Antialiasing, true);
    pDC->setRenderHint(QPainter::TextAntialiasing, true);
    PrimFont font{0, 0, 400, false, FontFamily::swiss, ""};
    for (const CPrimitive& prim : prims) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, PrimSheet>) {
                    PaintSheet(pDC, v);
                } else if constexpr (std::is_same_v<T, PrimFont>) {
                    font = v;
                    pDC->setFont(PageFont(v, pDC->device()));
                } else if constexpr (std::is_same_v<T, PrimText>) {
                    PaintText(pDC, font, v);
                } else if constexpr (std::is_same_v<T, PrimLine>) {
                    PaintLine(pDC, v);
                } else if constexpr (std::is_same_v<T, PrimMark>) {
                    PaintMark(pDC, v);
                } else if constexpr (std::is_same_v<T, PrimPolyline>) {
                    PaintPolyline(pDC, v);
                }
            },
            prim);
    }
    pDC->restore();
}
