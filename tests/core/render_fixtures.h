// Hand-made measurement records and primitive filters for the page tests.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "core/graph/graph_data.h"
#include "core/render/primitives.h"

// A record holding a measurement: a small square contour, the given steps
// and the same values on every method page unless a page is given its own.
inline GRAPHDATA MakeRecord(const std::vector<float>& steps, const std::vector<float>& values,
                            int32_t nFeret = 100)
{
    GRAPHDATA d;
    GraphDataInit(&d);
    d.bHybrid = d.bBoxCount = d.bMass = 1;
    d.pContour = std::vector<CONTOURPOINT>{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    d.nContourPts = 4;
    d.nWidth = d.nHeight = 10;
    d.nFeret = nFeret;
    d.nSteps = static_cast<int32_t>(steps.size());
    d.pSteps = steps;
    d.pHybrid = values;
    d.pBoxes = values;
    d.pMass = values;
    if (!steps.empty()) {
        d.fMinStep = steps.front();
        d.fMaxStep = steps.back();
    }
    return d;
}

// n steps from lo to hi, evenly spaced on a log scale.
inline std::vector<float> LogSteps(float lo, float hi, int n)
{
    std::vector<float> s;
    for (int i = 0; i < n; ++i)
        s.push_back(static_cast<float>(lo * std::pow(double(hi) / lo, n > 1 ? double(i) / (n - 1) : 0.0)));
    return s;
}

template <class T>
std::vector<T> PrimsOf(const CPrimitiveList& list)
{
    std::vector<T> out;
    for (const CPrimitive& p : list)
        if (const T* t = std::get_if<T>(&p))
            out.push_back(*t);
    return out;
}

inline std::vector<std::string> TextsOf(const std::vector<PrimText>& texts)
{
    std::vector<std::string> out;
    for (const PrimText& t : texts)
        out.push_back(t.text);
    return out;
}
