#include "gui/graph/graph_cursors.h"

#include <QBitmap>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygon>

namespace {

constexpr int kSide = 32;
constexpr int kHotX = 15;
constexpr int kHotY = 0;

// The shape in black on white: the arrow from the tip down, its caption below.
QImage DrawShape(const QString& caption)
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(QPolygon({QPoint(kHotX, kHotY), QPoint(kHotX + 7, kHotY + 7), QPoint(kHotX - 7, kHotY + 7)}));
    painter.drawRect(kHotX - 2, kHotY + 7, 5, 9);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 17, kSide, kSide - 17), Qt::AlignHCenter | Qt::AlignTop, caption);
    return image;
}

// 1 where the shape is black.
QBitmap ShapeBits(const QImage& shape)
{
    QImage bits(kSide, kSide, QImage::Format_MonoLSB);
    bits.setColorCount(2);
    bits.setColor(0, qRgb(255, 255, 255));
    bits.setColor(1, qRgb(0, 0, 0));
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            bits.setPixel(x, y, qGray(shape.pixel(x, y)) < 128 ? 1 : 0);
    return QBitmap::fromImage(bits);
}

// The shape grown by one pixel: a white rim keeps it visible on black.
QBitmap RimMask(const QImage& shape)
{
    QImage mask(kSide, kSide, QImage::Format_MonoLSB);
    mask.setColorCount(2);
    mask.setColor(0, qRgb(255, 255, 255));
    mask.setColor(1, qRgb(0, 0, 0));
    mask.fill(0);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            if (qGray(shape.pixel(x, y)) >= 128)
                continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int u = x + dx, v = y + dy;
                    if (u >= 0 && u < kSide && v >= 0 && v < kSide)
                        mask.setPixel(u, v, 1);
                }
        }
    return QBitmap::fromImage(mask);
}

} // namespace

QString GraphPickCaption(int nPickState)
{
    static const char* const captions[] = {"1L", "1R", "2L", "2R"};
    if (nPickState < 1 || nPickState > 4)
        return QString();
    return QString::fromLatin1(captions[nPickState - 1]);
}

QCursor GraphPickCursor(int nPickState)
{
    if (nPickState < 1 || nPickState > 4)
        return QCursor(Qt::ArrowCursor);
    // Drawn anew for each pick state change: a kept cursor would outlive
    // the application's pixmaps at exit.
    const QImage shape = DrawShape(GraphPickCaption(nPickState));
    return QCursor(ShapeBits(shape), RimMask(shape), kHotX, kHotY);
}
