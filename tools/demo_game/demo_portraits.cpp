/*
 * Paints head-and-shoulders portraits from three colours, two flags and a seed. drawPortrait puts
 * one painter on an oversized canvas and hands it to the paint helpers from back to front:
 * background, long hair, body, head, vignette. Later layers hide parts of earlier ones, so the
 * order of the calls is part of the picture. The helpers share the painter's scale and work in
 * units of a 110 by 170 picture, whatever size is asked for.
 */
#include "demo_portraits.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <random>

namespace tavrin::demo {
namespace {

// Painted four times larger and scaled down, so every edge is smooth at the game's sizes.
constexpr int kOversample = 4;
constexpr double kWidth = 110.0;
constexpr double kHeight = 170.0;

// Takes a percentage: 100 keeps the colour, less darkens it, more brightens it. The top byte of
// rgb is ignored, so a plain 0xRRGGBB comes out opaque.
QColor colourOf(std::uint32_t rgb, int lighter = 100) {
    return QColor::fromRgb(rgb).lighter(lighter);
}

void paintBackground(QPainter& p, int seed) {
    const QColor tones[] = {QColor(58, 44, 32), QColor(30, 42, 58), QColor(40, 54, 36),
                            QColor(60, 30, 34)};
    // The seed must not be negative, as its remainder is the index: seed 6 picks the third tone.
    const QColor tone = tones[seed % 4];
    QRadialGradient glow(QPointF(kWidth * 0.35, kHeight * 0.3), kHeight * 0.8);
    glow.setColorAt(0, tone.lighter(190));
    glow.setColorAt(0.6, tone);
    glow.setColorAt(1, tone.darker(260));
    p.fillRect(QRectF(0, 0, kWidth, kHeight), glow);
    // Soft spots of light, like torchlight on a far wall.
    std::mt19937 random(static_cast<unsigned>(seed) * 7919u + 17u);
    // The standard fixes the engine's sequence but not the distribution's, so a seed repeats its
    // spots only with the same standard library.
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 14; ++i) {
        QColor spot = tone.lighter(150 + static_cast<int>(unit(random) * 80));
        spot.setAlpha(20 + static_cast<int>(unit(random) * 30));
        p.setBrush(spot);
        const double r = 6 + unit(random) * 16;
        p.drawEllipse(QPointF(unit(random) * kWidth, unit(random) * kHeight * 0.7), r, r);
    }
}

// Goes under body and head: the face covers x 34 to 76, which leaves strands showing on both
// sides.
void paintLongHair(QPainter& p, const PortraitLook& look) {
    QPainterPath hair;
    hair.moveTo(28, 60);
    hair.cubicTo(20, 100, 22, 135, 30, 150);
    hair.lineTo(80, 150);
    hair.cubicTo(88, 135, 90, 100, 82, 60);
    hair.closeSubpath();
    QLinearGradient shade(QPointF(25, 0), QPointF(85, 0));
    shade.setColorAt(0, colourOf(look.hair, 60));
    shade.setColorAt(0.5, colourOf(look.hair));
    shade.setColorAt(1, colourOf(look.hair, 50));
    p.fillPath(hair, shade);
}

void paintBody(QPainter& p, const PortraitLook& look) {
    QPainterPath body;
    body.moveTo(2, kHeight);
    body.cubicTo(4, 130, 16, 118, 40, 112);
    body.lineTo(70, 112);
    body.cubicTo(94, 118, 106, 130, 108, kHeight);
    body.closeSubpath();
    QLinearGradient cloth(QPointF(0, 110), QPointF(kWidth, kHeight));
    cloth.setColorAt(0, colourOf(look.cloth, 140));
    cloth.setColorAt(0.5, colourOf(look.cloth));
    cloth.setColorAt(1, colourOf(look.cloth, 40));
    p.fillPath(body, cloth);
    // A clasp and the fold of a collar.
    p.setPen(QPen(colourOf(look.cloth, 45), 1.6));
    p.drawLine(QPointF(55, 118), QPointF(55, kHeight));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(212, 176, 92));
    p.drawEllipse(QPointF(55, 126), 3.2, 3.2);

    // The face's ellipse later reaches down to 72 + 29 = 101, so of this neck only y 101 to 112
    // stays in sight.
    QLinearGradient neck(QPointF(44, 0), QPointF(66, 0));
    neck.setColorAt(0, colourOf(look.skin, 70));
    neck.setColorAt(1, colourOf(look.skin, 85));
    p.fillRect(QRectF(46, 94, 18, 18), neck);
}

void paintHead(QPainter& p, const PortraitLook& look) {
    QRadialGradient face(QPointF(48, 62), 34);
    face.setColorAt(0, colourOf(look.skin, 118));
    face.setColorAt(0.7, colourOf(look.skin));
    face.setColorAt(1, colourOf(look.skin, 72));
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawEllipse(QPointF(55, 72), 21, 29);

    // The beard must come before the mouth: its upper edge dips to y 86 in the middle, so the
    // mouth at 88 to 93 lies on top of it.
    if (look.beard) {
        QPainterPath beard;
        beard.moveTo(35, 74);
        beard.cubicTo(34, 104, 46, 116, 55, 118);
        beard.cubicTo(64, 116, 76, 104, 75, 74);
        beard.cubicTo(68, 90, 42, 90, 35, 74);
        p.fillPath(beard, colourOf(look.hair, 90));
    }

    // Eyes, brows, nose and mouth, lit from the upper left.
    for (const double x : {46.0, 64.0}) {
        p.setBrush(QColor(236, 230, 220));
        p.drawEllipse(QPointF(x, 70), 4.2, 2.2);
        p.setBrush(QColor(52, 40, 30));
        p.drawEllipse(QPointF(x + 0.6, 70), 1.8, 1.8);
        p.setPen(QPen(colourOf(look.hair, 70), 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x - 5, 64.5), QPointF(x + 4.5, 63.5));
        p.setPen(Qt::NoPen);
    }
    p.setPen(QPen(colourOf(look.skin, 70), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(56, 72), QPointF(58, 84));
    p.drawLine(QPointF(58, 84), QPointF(54, 85));
    p.setPen(QPen(QColor(140, 70, 64), 1.8, Qt::SolidLine, Qt::RoundCap));
    // Angles are sixteenths of a degree, counter-clockwise from three o'clock; 200 to 340 degrees
    // is the lower curve, a slight smile.
    p.drawArc(QRectF(48, 88, 14, 5), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);

    // The outer curve peaks near y 42, just above the top of the face at 43; the next two curves
    // return along the hairline.
    QPainterPath hair;
    hair.moveTo(33, 70);
    hair.cubicTo(30, 36, 80, 30, 77, 70);
    hair.cubicTo(72, 52, 56, 48, 44, 52);
    hair.cubicTo(38, 56, 35, 62, 33, 70);
    QLinearGradient shine(QPointF(40, 40), QPointF(70, 70));
    shine.setColorAt(0, colourOf(look.hair, 150));
    shine.setColorAt(1, colourOf(look.hair, 70));
    p.fillPath(hair, shine);
}

// Stays clear up to 0.6 * 119, about 71 units from the centre, so mainly the corners darken.
void paintVignette(QPainter& p) {
    QRadialGradient shade(QPointF(kWidth / 2, kHeight * 0.45), kHeight * 0.7);
    shade.setColorAt(0.6, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 150));
    p.fillRect(QRectF(0, 0, kWidth, kHeight), shade);
}

} // namespace

QImage drawPortrait(const PortraitLook& look, QSize size) {
    // The new image holds undefined pixels until paintBackground fills all of it.
    QImage large(static_cast<int>(kWidth) * kOversample, static_cast<int>(kHeight) * kOversample,
                 QImage::Format_RGB32);
    QPainter p(&large);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kOversample, kOversample);
    paintBackground(p, look.seed);
    if (look.female)
        paintLongHair(p, look);
    paintBody(p, look);
    paintHead(p, look);
    paintVignette(p);
    // Painting has to be finished before the image is read for scaling.
    p.end();
    // The game reads 24-bit bitmaps.
    return large.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB888);
}

} // namespace tavrin::demo
