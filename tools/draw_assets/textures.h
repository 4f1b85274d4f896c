#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <functional>

namespace tavrin::art {

// Fractal value noise in [0, 1]; the same coordinates always give the same value, so
// every run draws the same pictures.
double fractalNoise(double x, double y, int octaves, std::uint32_t seed);

// Distance from a point to the nearest cell border of a cellular pattern with cells of
// about one unit: 0 on a border, about 0.5 in a cell's middle. Pebbled leather creases.
double cellBorderDistance(double x, double y, std::uint32_t seed);

// A picture of the given logical size at the given pixel ratio, each pixel coloured by
// the function of its logical position.
QImage paintedTexture(QSize logicalSize, double pixelRatio,
                      const std::function<QColor(double x, double y)>& colourAt);

// Leather in the window colour, with pebble grain and slow mottling.
QColor leatherAt(double x, double y, QColor base, std::uint32_t seed);

// Dark, calm stone: soft clouds with a fine grain and no hard veins.
QColor stoneAt(double x, double y, QColor base, std::uint32_t seed);

// A soft copy of the picture (three box passes of the given radius in device pixels).
QImage blurred(const QImage& image, int radius);

// The colour scaled in brightness by the factor, each channel clamped.
QColor scaled(QColor colour, double factor);

} // namespace tavrin::art
