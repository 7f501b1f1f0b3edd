#include "gui/analysis/hand_cursor.h"

#include <QBitmap>
#include <QImage>

namespace {

constexpr int kSize = 32;


// The white inside of the hand; the black outline is every pixel next to it.
bool Inside(int x, int y)
{
    auto in = [&](int x0, int x1, int y0, int y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
    return in(11, 13, 5, 19)     // index finger, its tip just below the hot spot
           || in(15, 17, 11, 19) // middle finger
           || in(19, 21, 12, 19) // ring finger
           || in(23, 25, 14, 19) // little finger
           || in(11, 25, 18, 26) // palm
           || in(7, 9, 15, 17) || in(6, 10, 18, 23) // thumb, apart from the index finger above the palm
           || in(13, 23, 27, 27);
}

bool Outline(int x, int y)
{
    if (Inside(x, y))
        return false;
    return Inside(x - 1, y) || Inside(x + 1, y) || Inside(x, y - 1) || Inside(x, y + 1);
}

QCursor MakeHandCursor()
{
    // Bitmap bit set = black; mask bit set = drawn (white where the bitmap is clear).
    QImage bits(kSize, kSize, QImage::Format_MonoLSB);
    QImage mask(kSize, kSize, QImage::Format_MonoLSB);
    for (QImage* p : {&bits, &mask}) {
        p->setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)}); // index 1 is the set bit
        p->fill(0);
    }
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool edge = Outline(x, y);
            if (edge)
                bits.setPixel(x, y, 1);
            if (edge || Inside(x, y))
                mask.setPixel(x, y, 1);
        }
    return QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(mask), kHandHotSpotX, kHandHotSpotY);
}

} // namespace

const QCursor& LoadHandCursor()
{
    static const QCursor cursor = MakeHandCursor();
    return cursor;
}
