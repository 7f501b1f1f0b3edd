// The geometry of a method page: axes, font sizes and the two log scales.
#pragma once

#include <cstdint>

#include "core/graph/graph_data.h"
#include "core/render/primitives.h"

struct METHODLAYOUT {
    PAGERECT rc;
    int32_t x0; // device x of the y axis (nOriginX)
    int32_t y0; // device y of the x axis
    int32_t xR; // right end of the x axis
    int32_t W;  // plot width
    int32_t H;  // plot height
    int32_t hT, wT; // title font
    int32_t hL, wL; // label font
    int32_t hC, wC; // caption font

    // Value axis: yBot on the x axis, yTop at nine tenths of H.
    bool bYScale; // false: the values give no scale, nothing is placed by value
    float yBot;
    float yTop;
    double L0; // the log placed on the x axis
    float fScaleY;
    int32_t oY;

    // Step axis: fMinStep on the y axis, fMaxStep at fourteen fifteenths of W.
    bool bXScale; // false: the steps give no scale, nothing is placed by step
    float fScaleX;
    int32_t nOffsetX;
};

// Lays out a method page in the page rectangle. A single step size or a single
// value has no span to scale; the axis then spans one unit of ln around it,
// so the marks sit in the middle of the plot. An axis whose limits are not
// finite (no values, a Feret diameter or step limit of 0 or less) has no scale.
METHODLAYOUT LayoutMethodPage(const GRAPHDATA& data, int nPage, const PAGERECT& rc);

// Device y of a log value, x of a step fraction (both need their scale).
int32_t MethodY(const METHODLAYOUT& lay, double lnValue);
int32_t MethodX(const METHODLAYOUT& lay, const GRAPHDATA& data, float fStep);
