// What a widget draws, counted from a grab of it.
#pragma once

class QWidget;

// Pixels of the widget's drawing that differ from its top-left one.
int DrawnPixels(QWidget* pWidget);
