// Cursors 121-124 of the line-end picks: a 32 x 32 monochrome upward arrow,
// hot spot at its tip (column 15, row 0), over a caption naming the end the
// next click sets: "1L", "1R", "2L", "2R".
#pragma once

#include <QCursor>
#include <QString>

// The caption of cursor 120 + nPickState (pick states 1..4); empty otherwise.
QString GraphPickCaption(int nPickState);

// The cursor of pick state 1..4; the arrow otherwise.
QCursor GraphPickCursor(int nPickState);
