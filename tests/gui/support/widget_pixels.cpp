/*
 * Compares each grabbed pixel with the corner one, so a widget of one flat colour counts 0.
 */
#include "support/widget_pixels.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

int DrawnPixels(QWidget* pWidget)
{
    const QImage shot = pWidget->grab().toImage();
    int drawn = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            drawn += shot.pixel(x, y) != shot.pixel(0, 0);
    return drawn;
}
