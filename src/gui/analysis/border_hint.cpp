/*
 * Compares the measured box with the image's outermost columns and rows and words the result:
 * nothing, a cut particle, or a likely background.
 */
#include "gui/analysis/border_hint.h"

#include <QStringList>

QString BorderHint(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY, const QSize& image)
{
    if (image.isEmpty())
        return QString();
    const bool left = minX <= 0;
    // The box is inclusive, so in an image 100 pixels wide maxX = 99 is already the border.
    const bool right = maxX >= image.width() - 1;
    // Stored rows count from the bottom.
    const bool bottom = minY <= 0;
    const bool top = maxY >= image.height() - 1;
    // Tested before the list is built, which would otherwise name all four sides as cuts.
    if (left && right && top && bottom)
        return QStringLiteral("The measured region touches all four borders: it is probably the background. "
                              "Check the particle value (Image attributes).");
    QStringList sides;
    if (left)
        sides << QStringLiteral("left");
    if (right)
        sides << QStringLiteral("right");
    if (top)
        sides << QStringLiteral("top");
    if (bottom)
        sides << QStringLiteral("bottom");
    if (sides.isEmpty())
        return QString();
    return QStringLiteral("The particle touches the image's %1 border: it is cut there, and its outline and "
                          "dimension include the cut.")
        .arg(sides.join(QStringLiteral(" and ")));
}
