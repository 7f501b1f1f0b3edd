// Cursor 112: the armed view's pointing hand, index finger up, drawn in code
// as a 32 x 32 monochrome cursor with its hot spot at the fingertip.
#pragma once

#include <QCursor>

constexpr int kHandHotSpotX = 12;
constexpr int kHandHotSpotY = 4;

const QCursor& LoadHandCursor();
