// Bitmap files written by Qt's own BMP writer: what another program would
// put on the clipboard or save, independent of the document's writer.
#pragma once

#include <QByteArray>
#include <QImage>

QByteArray QtBmp(const QImage& image);
