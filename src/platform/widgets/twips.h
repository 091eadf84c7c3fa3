// Conversion of twips (1/1440 inch) to logical pixels: 15 twips make one pixel at 96 dpi.
#pragma once

#include <QRect>
#include <QSize>

namespace td {

inline constexpr int kTwipsPerPixel = 15;

// Rounded to the nearest pixel, halves away from zero; a fractional twips
// value (a fitted picture's box) rounds the same way.
int twips(double t);
QRect twipsRect(int left, int top, int width, int height);
QSize twipsSize(int w, int h);

} // namespace td
