// A picture with known particles for the every-particle tests.
#pragma once

#include <cmath>

#include "samplegen/samplegen.h"

// 64 x 48, particle 255 on 0, in display coordinates (row 0 at the top):
//   a disc of radius 6 about (12.5, 12.5) and one of radius 8 about (40.5, 14.5);
//   a square ring x 20..35, y 26..41 with its hole x 24..31, y 30..37 (192 pixels);
//   a block x 56..63, y 30..35 touching the right border (48 pixels);
//   two 4 x 4 squares touching only at a corner, x 44..47 y 38..41 and x 48..51 y 42..45;
//   a 3 x 3 speck at x 5..7, y 40..42, below the default size cut of 10.
inline CSampleImage KnownParticles()
{
    CSampleImage img = MakeBlankImage(64, 48);
    auto rect = [&](int x0, int y0, int x1, int y1, uint8_t v) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                img.at(x, y) = v;
    };
    auto disc = [&](double cx, double cy, double r) {
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (std::hypot(x - cx, y - cy) <= r)
                    img.at(x, y) = 255;
    };
    disc(12.5, 12.5, 6);
    disc(40.5, 14.5, 8);
    rect(20, 26, 35, 41, 255);
    rect(24, 30, 31, 37, 0);
    rect(56, 30, 63, 35, 255);
    rect(44, 38, 47, 41, 255);
    rect(48, 42, 51, 45, 255);
    rect(5, 40, 7, 42, 255);
    return img;
}
