/*
 * Computes leather and stone colours point by point, turns such colour functions into pictures,
 * and softens pictures. A hash of whole-number grid corners and a seed feeds both the noise and
 * the cell pattern; their sum and product become a brightness factor that is applied to a base
 * colour. Pictures are sampled in logical units, so a higher pixel ratio refines the same pattern
 * instead of changing it. No state is kept between calls, and the blur alone counts in device
 * pixels.
 */
#include "textures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavrin::art {
namespace {

// The casts keep the low 32 bits of each product, so negative coordinates hash as well as positive
// ones. Changing a constant or a shift changes the pattern of all textures.
std::uint32_t latticeHash(std::int64_t x, std::int64_t y, std::uint32_t seed) {
    auto h = static_cast<std::uint32_t>(x * 0x8da6b343LL) ^
             static_cast<std::uint32_t>(y * 0xd8163841LL) ^ (seed * 0x9e3779b9u);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    h *= 0x27d4eb2du;
    h ^= h >> 16;
    return h;
}

// Uses the low 24 bits, so the result runs from 0 up to but not including 1; 0x800000 gives 0.5.
double unitOf(std::uint32_t hash) {
    return static_cast<double>(hash & 0xffffffu) / static_cast<double>(0x1000000u);
}

double smooth(double t) {
    return t * t * (3.0 - 2.0 * t);
}

// Blends the hashes of the four surrounding corners, along x first and then along y. Floor, unlike
// a plain cast, keeps cells even below zero: -0.25 lies in cell -1 at 0.75.
double valueNoise(double x, double y, std::uint32_t seed) {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<std::int64_t>(fx);
    const auto iy = static_cast<std::int64_t>(fy);
    const double tx = smooth(x - fx);
    const double ty = smooth(y - fy);
    const double a = unitOf(latticeHash(ix, iy, seed));
    const double b = unitOf(latticeHash(ix + 1, iy, seed));
    const double c = unitOf(latticeHash(ix, iy + 1, seed));
    const double d = unitOf(latticeHash(ix + 1, iy + 1, seed));
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Rounds before clamping, so 254.6 becomes 255, and 300 does too.
int clampedChannel(double value) {
    return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
}

// One box pass along rows (horizontal) or columns, on premultiplied ARGB.
void boxPass(const std::vector<QRgb>& from, std::vector<QRgb>& to, int width, int height,
             int radius, bool horizontal) {
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const auto at = [&](int line, int i) {
        const int x = horizontal ? i : line;
        const int y = horizontal ? line : i;
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x);
    };
    // Each line keeps a running sum over a window of this many pixels, so the cost per pixel does
    // not grow with the radius. The two buffers must differ, because pixels leaving the window are
    // read again from the source.
    const int span = 2 * radius + 1;
    for (int line = 0; line < lines; ++line) {
        int sums[4] = {0, 0, 0, 0};
        // Pixels beyond the ends add nothing while the divisor stays the full span, so borders
        // fade out: with radius 1, an opaque row starts with alpha (0 + 255 + 255) / 3 = 170.
        const auto add = [&](int i, int sign) {
            if (i < 0 || i >= length) {
                return;
            }
            const QRgb p = from[at(line, i)];
            sums[0] += sign * qAlpha(p);
            sums[1] += sign * qRed(p);
            sums[2] += sign * qGreen(p);
            sums[3] += sign * qBlue(p);
        };
        for (int i = -radius; i <= radius; ++i) {
            add(i, 1);
        }
        for (int i = 0; i < length; ++i) {
            to[at(line, i)] = qRgba(sums[1] / span, sums[2] / span, sums[3] / span, sums[0] / span);
            add(i - radius, -1);
            add(i + radius + 1, 1);
        }
    }
}

} // namespace

// Dividing by the summed weights keeps the range for any number of octaves; two octaves sum to
// 0.75. At least one octave is needed, or this divides zero by zero.
double fractalNoise(double x, double y, int octaves, std::uint32_t seed) {
    double sum = 0.0;
    double weight = 0.5;
    double total = 0.0;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += weight * valueNoise(x, y, seed + static_cast<std::uint32_t>(octave) * 101u);
        total += weight;
        // A factor slightly off 2 keeps the grids of successive octaves from lining up.
        x *= 2.03;
        y *= 2.03;
        weight *= 0.5;
    }
    return sum / total;
}

// Each cell holds one point, kept 0.15 away from the cell's sides, and the search covers the cell
// and its eight neighbours. Half the gap between the two smallest distances is 0 where two points
// are equally near; distances 0.2 and 0.8 give 0.3.
double cellBorderDistance(double x, double y, std::uint32_t seed) {
    const auto cx = static_cast<std::int64_t>(std::floor(x));
    const auto cy = static_cast<std::int64_t>(std::floor(y));
    double nearest = 1e9;
    double second = 1e9;
    for (std::int64_t dy = -1; dy <= 1; ++dy) {
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            const std::uint32_t h = latticeHash(cx + dx, cy + dy, seed);
            const double px = static_cast<double>(cx + dx) + 0.15 + 0.7 * unitOf(h);
            const double py = static_cast<double>(cy + dy) + 0.15 + 0.7 * unitOf(h * 0x2545f491u);
            const double d = std::hypot(px - x, py - y);
            if (d < nearest) {
                // The old nearest has to move down before it is overwritten.
                second = nearest;
                nearest = d;
            } else if (d < second) {
                second = d;
            }
        }
    }
    return (second - nearest) / 2.0;
}

QImage paintedTexture(QSize logicalSize, double pixelRatio,
                      const std::function<QColor(double x, double y)>& colourAt) {
    const QSize pixels(static_cast<int>(std::lround(logicalSize.width() * pixelRatio)),
                       static_cast<int>(std::lround(logicalSize.height() * pixelRatio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pixels.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            // Samples the pixel's centre: the first pixel is at 0.5 for ratio 1 and at 0.25 for
            // ratio 2.
            const QColor c = colourAt((x + 0.5) / pixelRatio, (y + 0.5) / pixelRatio);
            // rgb() sets full alpha, which makes the value valid as premultiplied; transparency
            // returned by the function is dropped.
            line[x] = c.rgb();
        }
    }
    image.setDevicePixelRatio(pixelRatio);
    return image;
}

QColor leatherAt(double x, double y, QColor base, std::uint32_t seed) {
    // Subtracting 0.5 centres the noise on zero, so it brightens as much as it darkens. The seed
    // offsets keep the layers unrelated.
    const double mottle = fractalNoise(x / 70.0, y / 70.0, 4, seed) - 0.5;
    const double grain = fractalNoise(x / 1.6, y / 1.6, 2, seed + 7u) - 0.5;
    const double crease = cellBorderDistance(x / 3.4, y / 3.4, seed + 13u);
    // On a crease the shade is 0.70, and at distance 0.1 it is already about 0.93. The pebble
    // factor rises from 1 to 1.10 at distance 0.4 and stays there.
    const double creaseShade = 1.0 - 0.30 * std::exp(-crease * 14.0);
    const double pebble = 1.0 + 0.10 * std::min(crease * 2.5, 1.0);
    return scaled(base, (1.0 + 0.34 * mottle + 0.10 * grain) * creaseShade * pebble);
}

QColor stoneAt(double x, double y, QColor base, std::uint32_t seed) {
    // Unequal divisors stretch the clouds sideways. With both noises at their limits the factor
    // stays between 0.825 and 1.175.
    const double cloud = fractalNoise(x / 55.0, y / 40.0, 5, seed) - 0.5;
    const double grain = fractalNoise(x / 1.3, y / 1.3, 2, seed + 3u) - 0.5;
    return scaled(base, 1.0 + 0.28 * cloud + 0.07 * grain);
}

QImage blurred(const QImage& image, int radius) {
    // Averaging premultiplied values keeps the colour of transparent pixels from bleeding into
    // their neighbours.
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = source.width();
    const int height = source.height();
    std::vector<QRgb> a(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        std::copy(line, line + width, a.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    std::vector<QRgb> b(a.size());
    // Each pass goes from a to b and back, so the result is in a whatever the number of passes.
    // Repeated box blurs approach a Gaussian.
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(a, b, width, height, radius, true);
        boxPass(b, a, width, height, radius, false);
    }
    QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        std::copy(a.begin() + static_cast<std::ptrdiff_t>(y) * width,
                  a.begin() + static_cast<std::ptrdiff_t>(y + 1) * width,
                  reinterpret_cast<QRgb*>(result.scanLine(y)));
    }
    result.setDevicePixelRatio(image.devicePixelRatio());
    return result;
}

// Alpha is kept. A channel that clips shifts the hue: (200, 100, 50) times 1.5 gives (255, 150,
// 75).
QColor scaled(QColor colour, double factor) {
    return QColor(clampedChannel(colour.red() * factor), clampedChannel(colour.green() * factor),
                  clampedChannel(colour.blue() * factor), colour.alpha());
}

} // namespace tavrin::art
