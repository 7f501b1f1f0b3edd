#include "gui/render/page_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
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

// On paper a device unit is a few hundredths of a millimetre: lines and
// rings are drawn at least this wide there, while the screen keeps its
// one-pixel lines.
constexpr qreal kPaperMinLineMm = 0.25;

qreal MinPenWidth(const QPainter* p)
{
    const QPaintDevice* d = p->device();
    if (!d || d->devType() != QInternal::Printer)
        return 1.0;
    return std::max(1.0, kPaperMinLineMm * d->logicalDpiX() / 25.4);
}

QPen OneUnitPen(const QPainter* p)
{
    const qreal w = MinPenWidth(p);
    QPen pen(Qt::black, w, Qt::SolidLine, w > 1.0 ? Qt::SquareCap : Qt::FlatCap, Qt::MiterJoin);
    return pen;
}

void PaintSheet(QPainter* p, const PrimSheet& s)
{
    const qreal w = qreal(s.rect.right) - s.rect.left - 1;
    const qreal h = qreal(s.rect.bottom) - s.rect.top - 1;
    if (w < 0 || h < 0)
        return;
    p->setPen(OneUnitPen(p));
    p->setBrush(Qt::white);
    p->drawRect(QRectF(s.rect.left + kHalf, s.rect.top + kHalf, w, h));
}

void PaintLine(QPainter* p, const PrimLine& l)
{
    const qreal minWidth = MinPenWidth(p);
    const bool thin = l.nPenWidth <= 1 && minWidth <= 1.0;
    const qreal off = thin ? kHalf : 0.0;
    const qreal width = minWidth * std::max<int32_t>(l.nPenWidth, 1);
    QPen pen(Colour(l.colour), thin ? 1.0 : width, Qt::SolidLine, thin ? Qt::FlatCap : Qt::RoundCap);
    p->setPen(pen);
    p->drawLine(QPointF(l.x0 + off, l.y0 + off), QPointF(l.x1 + off, l.y1 + off));
}

void PaintRing(QPainter* p, int32_t x, int32_t y, int32_t r)
{
    if (r <= 0)
        return;
    p->drawEllipse(QPointF(x, y), r - kHalf, r - kHalf);
}

void PaintMarkRings(QPainter* p, const PrimMark& m)
{
    p->setPen(OneUnitPen(p));
    p->setBrush(Qt::white);
    PaintRing(p, m.x, m.y, m.r);
    PaintRing(p, m.x, m.y, m.q);
}

// Thousands of marks on a pixel device: each is the same small picture, so
// it is drawn once, antialiased exactly as in place, and copied to every
// mark. Painting it over the page gives the pixels the two rings give.
class CMarkStamp {
public:
    void Paint(QPainter* p, const PrimMark& m)
    {
        if (!Fits(p)) {
            PaintMarkRings(p, m);
            return;
        }
        const int32_t half = std::max(m.r, m.q) + 1;
        if (m_image.isNull() || m.r != m_r || m.q != m_q) {
            m_r = m.r;
            m_q = m.q;
            m_image = QImage(2 * half + 1, 2 * half + 1, QImage::Format_ARGB32_Premultiplied);
            m_image.fill(Qt::transparent);
            QPainter stamp(&m_image);
            stamp.setRenderHints(p->renderHints());
            PaintMarkRings(&stamp, PrimMark{half, half, m.r, m.q});
        }
        p->drawImage(QPoint(m.x - half, m.y - half), m_image);
    }

private:
    // A device of whole pixels, drawn on without scaling or a fractional shift.
    static bool Fits(const QPainter* p)
    {
        const QPaintDevice* d = p->device();
        const int type = d ? d->devType() : 0;
        if (type != QInternal::Image && type != QInternal::Pixmap && type != QInternal::Widget)
            return false;
        const QTransform t = p->deviceTransform();
        return d->devicePixelRatioF() == 1.0 && t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) &&
               t.dy() == std::floor(t.dy());
    }

    QImage m_image;
    int32_t m_r = 0;
    int32_t m_q = 0;
};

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
    p->setPen(OneUnitPen(p));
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
    CMarkStamp stamp;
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
                    stamp.Paint(pDC, v);
                } else if constexpr (std::is_same_v<T, PrimPolyline>) {
                    PaintPolyline(pDC, v);
                }
            },
            prim);
    }
    pDC->restore();
}
