// The painter adapter against the page's SVG drawing: the screen shows what
// the figure shows.
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QSvgRenderer>
#include <QTest>

#include "core/render/graph_page.h"
#include "core/render/svg_writer.h"
#include "gui/render/page_font.h"
#include "gui/render/page_painter.h"
#include "support/graph_fixture.h"

namespace {

enum class Ink { none, black, red, blue };

Ink InkOf(QRgb px)
{
    if (qAlpha(px) < 128)
        return Ink::none;
    const int r = qRed(px), g = qGreen(px), b = qBlue(px);
    if (r > 160 && g < 110 && b < 110)
        return Ink::red;
    if (b > 160 && r < 110 && g < 110)
        return Ink::blue;
    if (std::max({r, g, b}) < 150)
        return Ink::black;
    return Ink::none;
}

QImage Blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage Painted(const CPrimitiveList& prims, int w, int h)
{
    QImage image = Blank(w, h);
    QPainter painter(&image);
    PaintPage(&painter, prims);
    return image;
}

QImage FromSvg(const CPrimitiveList& prims, int w, int h)
{
    QImage image = Blank(w, h);
    QSvgRenderer svg(QByteArray::fromStdString(SvgDocument(prims, w, h)));
    QPainter painter(&image);
    svg.render(&painter, QRectF(0, 0, w, h));
    return image;
}

// Ink of a colour in `a` with no ink of that colour within `d` pixels in `b`.
struct Misses {
    int ink = 0;
    int missed = 0;
};

Misses InkMissing(const QImage& a, const QImage& b, Ink ink, int d)
{
    Misses m;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (InkOf(a.pixel(x, y)) != ink)
                continue;
            ++m.ink;
            bool found = false;
            for (int yy = std::max(0, y - d); yy <= std::min(b.height() - 1, y + d) && !found; ++yy)
                for (int xx = std::max(0, x - d); xx <= std::min(b.width() - 1, x + d) && !found; ++xx)
                    found = InkOf(b.pixel(xx, yy)) == ink;
            m.missed += found ? 0 : 1;
        }
    return m;
}

// The bounding box of the ink inside a text's box.
QRect InkBox(const QImage& image, const PAGERECT& box)
{
    QRect ink;
    for (int y = std::max(0, box.top); y < std::min(image.height(), box.bottom); ++y)
        for (int x = std::max(0, box.left); x < std::min(image.width(), box.right); ++x)
            if (InkOf(image.pixel(x, y)) != Ink::none)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

bool UnderText(const CPrimitiveList& prims, const PAGERECT& box)
{
    for (const CPrimitive& prim : prims)
        if (const auto* t = std::get_if<PrimText>(&prim))
            if (t->box.left < box.right && box.left < t->box.right && t->box.top < box.bottom && box.top < t->box.bottom)
                return true;
    return false;
}

} // namespace

class RenderPagePainterTest : public QObject {
    Q_OBJECT
private slots:
    void screenEqualsFigure_data();
    void screenEqualsFigure();
    void stampedMarksEqualDrawnRings();
    void fontsAreTheFaceAtTheirCellHeight_data();
    void fontsAreTheFaceAtTheirCellHeight();
};

void RenderPagePainterTest::screenEqualsFigure_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    for (int page = 0; page <= 3; ++page) {
        QTest::addRow("page %d 1000x700", page) << page << 1000 << 700;
        QTest::addRow("page %d 640x900", page) << page << 640 << 900;
    }
}

void RenderPagePainterTest::screenEqualsFigure()
{
    QFETCH(int, page);
    QFETCH(int, width);
    QFETCH(int, height);
    static GRAPHDATA data = [] {
        GRAPHDATA d = MeasuredKoch(4, 400, 0.0f, 0.5f, 50);
        SetLines(&d, 2, 20, 25, 45);
        return d;
    }();
    QVERIFY(GraphHoldsMeasurement(data));
    const CPrimitiveList prims = DrawGraphPage(data, page, PAGESOURCE{width, height, false});
    QVERIFY(!prims.empty());
    const QImage painted = Painted(prims, width, height);
    const QImage figure = FromSvg(prims, width, height);
    // Every text and every mark in the same place: the ink inside its box
    // has the same bounds in both, to 3 pixels for texts and 1 for marks
    // (but for the few marks under a text, whose glyphs share the box).
    // Texts may differ that much because the font's width is reached with a
    // whole-percent stretch (within half a percent) and hinted advances and
    // ascents round to whole pixels.
    for (const CPrimitive& prim : prims) {
        PAGERECT box{};
        int tolerance = 0;
        QString what;
        if (const auto* t = std::get_if<PrimText>(&prim)) {
            box = t->box;
            tolerance = 3;
            what = QString::fromStdString(t->text);
        } else if (const auto* m = std::get_if<PrimMark>(&prim)) {
            box = PAGERECT{m->x - m->r - 1, m->y - m->r - 1, m->x + m->r + 2, m->y + m->r + 2};
            if (UnderText(prims, box))
                continue;
            tolerance = 1;
            what = QString("mark at %1,%2").arg(m->x).arg(m->y);
        } else {
            continue;
        }
        const QRect a = InkBox(painted, box);
        const QRect b = InkBox(figure, box);
        QVERIFY2(!a.isEmpty() && !b.isEmpty(), qPrintable(what));
        const int d = std::max({std::abs(a.left() - b.left()), std::abs(a.right() - b.right()),
                                std::abs(a.top() - b.top()), std::abs(a.bottom() - b.bottom())});
        QVERIFY2(d <= tolerance, qPrintable(QString("%1: %2 pixels apart").arg(what).arg(d)));
    }
    // Lines, outline, frame and glyphs: at most 3 % of either drawing's ink
    // of each colour has no ink of that colour within a pixel in the other
    // (antialiased edges of glyphs and slanted lines differ by a pixel).
    for (Ink ink : {Ink::black, Ink::red, Ink::blue}) {
        const Misses ab = InkMissing(painted, figure, ink, 1);
        const Misses ba = InkMissing(figure, painted, ink, 1);
        QVERIFY2(ab.missed * 100 <= 3 * ab.ink && ba.missed * 100 <= 3 * ba.ink,
                 qPrintable(QString("ink %1: %2 of %3 and %4 of %5 away").arg(int(ink)).arg(ab.missed).arg(ab.ink)
                                .arg(ba.missed).arg(ba.ink)));
        const bool expected = ink == Ink::black || (page != 0 && (ink == Ink::red || ink == Ink::blue));
        QCOMPARE(ab.ink > 0, expected);
    }
}

// On a pixel device the marks are stamped from one small picture; on any
// other (a picture replayed here, a printer) each is drawn as its rings.
// Both give the same pixels, overlapping marks included.
void RenderPagePainterTest::stampedMarksEqualDrawnRings()
{
    CPrimitiveList prims;
    prims.emplace_back(PrimSheet{PAGERECT{0, 0, 120, 60}});
    for (int i = 0; i < 12; ++i)
        prims.emplace_back(PrimMark{10 + 7 * i, 20 + (i % 3) * 4, 6, 3});
    prims.emplace_back(PrimMark{100, 45, 9, 4});
    const QImage stamped = Painted(prims, 120, 60);

    QPicture picture;
    {
        QPainter painter(&picture);
        PaintPage(&painter, prims);
    }
    QImage drawn = Blank(120, 60);
    {
        QPainter painter(&drawn);
        picture.play(&painter);
    }
    int worst = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x) {
            const QRgb a = stamped.pixel(x, y), b = drawn.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    // Two roundings to 8 bits instead of one.
    QVERIFY2(worst <= 2, qPrintable(QString("%1 levels apart").arg(worst)));
}

void RenderPagePainterTest::fontsAreTheFaceAtTheirCellHeight_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<int>("dpi");
    QTest::newRow("title, screen") << 46 << 28 << false << 96;
    QTest::newRow("labels, screen") << 23 << 9 << false << 96;
    QTest::newRow("captions, screen") << 28 << 14 << true << 96;
    QTest::newRow("narrow text column") << 37 << 9 << false << 96;
    QTest::newRow("title, 600 dpi") << 280 << 170 << false << 600;
}

// "Times New Roman" is the Liberation face of the same metrics; the cell
// (ascent + descent) is the asked height on any resolution.
void RenderPagePainterTest::fontsAreTheFaceAtTheirCellHeight()
{
    QFETCH(int, height);
    QFETCH(int, width);
    QFETCH(bool, italic);
    QFETCH(int, dpi);
    QImage device(10, 10, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(dpi / 0.0254));
    device.setDotsPerMeterY(qRound(dpi / 0.0254));
    const QFont font = PageFont(PrimFont{height, width, 400, italic, FontFamily::swiss, "Times New Roman"}, &device);
    const QFontMetricsF metrics(font, &device);
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(QFontInfo(font).italic(), italic);
    QVERIFY2(std::abs(metrics.ascent() + metrics.descent() - height) <= 1.0,
             qPrintable(QString::number(metrics.ascent() + metrics.descent())));
    // The width is the SVG drawing's: screenEqualsFigure holds every text's
    // extent to the figure's.
}

QTEST_MAIN(RenderPagePainterTest)
#include "render_page_painter_test.moc"
