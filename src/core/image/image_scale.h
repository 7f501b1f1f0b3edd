// How many pixels make one unit of length in an image, and the unit's name:
// read from the file where it carries one, or given by the user. Lengths
// are reported in the unit beside pixels; dimensions have no unit.
#pragma once

#include <string>

struct CImageScale {
    double pxPerUnit = 0.0; // pixels per unit; 0 when unknown
    std::string unit;       // e.g. "um", "mm"; empty when unknown

    bool Known() const { return pxPerUnit > 0.0 && !unit.empty(); }
    // A length of `px` pixels in the unit (only meaningful when Known).
    double Length(double px) const { return px / pxPerUnit; }
    // An area of `px2` square pixels in the unit squared.
    double Area(double px2) const { return px2 / (pxPerUnit * pxPerUnit); }
};
