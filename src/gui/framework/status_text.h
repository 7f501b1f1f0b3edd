// One line of what just happened or what lies under the pointer, in the
// main window's status bar. It covers the idle text until cleared; a menu
// prompt covers it in turn.
//
//   SetStatusText(QStringLiteral("line 1: steps 5–31 (27 points)"));
//   SetStatusText(QString());   // the idle text again
#pragma once

#include <QString>

// Shows `text` in the main window's status bar; empty clears it. Nothing
// without a main window.
void SetStatusText(const QString& text);
// The text shown now (empty when the idle text shows).
QString StatusText();
