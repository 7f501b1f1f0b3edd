// What the status bar says after a measurement whose particle reaches the
// image border: its outline there is the border's, not the particle's.
#pragma once

#include <QSize>
#include <QString>
#include <cstdint>

// The particle's contour box (inclusive, any row order) in an image of
// `image` pixels; empty when no side of it lies on the border.
QString BorderHint(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY, const QSize& image);
