/*
 * Paints the buttons, portrait placeholders and window backgrounds from gradients, textures and
 * paths. The picture functions near the end start from a transparent canvas or a texture and lay
 * shading, frame, shadows and ink over it, so the order of calls decides what covers what.
 * Coordinates are logical pixels, and the image's pixel ratio turns them into real ones. Helpers
 * that take a size and a ratio build a layer as large as the whole picture and need the picture's
 * own values. Pen, brush and font stay changed between helpers, and several outlines rely on the
 * brush having been cleared.
 */
#include "pictures.h"

#include "painting.h"
#include "textures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <vector>

namespace tavrin::art {

// The pressed metal runs from dark at the top to light at the bottom, the reverse of the other
// looks, which makes the band seem sunken. Normal leaves the switch and takes the colours after
// it.
Metal metalFor(Look look) {
    switch (look) {
    case Look::Over:
        return {QColor(255, 238, 168), QColor(224, 176, 86), QColor(156, 106, 42)};
    case Look::Pressed:
        return {QColor(86, 58, 24), QColor(146, 106, 50), QColor(204, 164, 92)};
    case Look::Disabled:
        return {QColor(146, 142, 134), QColor(106, 103, 97), QColor(68, 66, 62)};
    case Look::Normal:
        break;
    }
    return {QColor(230, 194, 118), QColor(176, 130, 60), QColor(108, 72, 30)};
}

// The flat leather colour under a button; paintButtonFace adds the light and shade for the look on
// top.
QColor plateColourFor(Look look) {
    switch (look) {
    case Look::Over:
        return {120, 54, 30};
    case Look::Pressed:
        return {54, 24, 15};
    case Look::Disabled:
        return {60, 58, 55};
    case Look::Normal:
        break;
    }
    return {86, 38, 25};
}

// Rounds to whole pixels: 83 by 32 at ratio 1.5 gives 125 by 48. The fill is needed because a new
// QImage holds undefined pixels. With the ratio set, a painter opened on the image works in
// logical units.
QImage canvas(QSize size, double ratio) {
    QImage image(static_cast<int>(std::lround(size.width() * ratio)),
                 static_cast<int>(std::lround(size.height() * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(ratio);
    return image;
}

// Render hints belong to one painter, so a painter opened on a separate layer needs this call as
// well.
void beginPainting(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

// `top` and `bottom` are painter coordinates, not fractions of a shape. Beyond them the end
// colours continue, so pass the extent of the shape to be filled.
QLinearGradient metalGradient(const Metal& metal, double top, double bottom) {
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0.0, metal.top);
    gradient.setColorAt(0.5, metal.middle);
    gradient.setColorAt(1.0, metal.bottom);
    return gradient;
}

QPainterPath roundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QFont serifFont(double pixelSize, bool bold) {
    QFont font("DejaVu Serif");
    // Qt takes whole pixel sizes here: 37.8 becomes 38 and 15.12 becomes 15. Without hinting,
    // letter shapes keep the same proportions at both pixel ratios.
    font.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The largest serif caption of at most the given size that fits the width.
QFont fittedFont(const QString& text, double width, double pixelSize) {
    QFont font = serifFont(pixelSize);
    // Steps down a pixel at a time, from 13 to 12 and so on, until the text fits. At 7 it stops,
    // even if the text is still too wide, so that the caption stays legible.
    while (pixelSize > 7.0 && QFontMetricsF(font).horizontalAdvance(text) > width) {
        pixelSize -= 1.0;
        font = serifFont(pixelSize);
    }
    return font;
}

// A soft halo around whatever the function paints, laid under it.
void paintGlow(QPainter& painter, QSize size, double ratio, int radius,
               const std::function<void(QPainter&)>& shape) {
    QImage layer = canvas(size, ratio);
    {
        // The inner block ends this painter before the layer is read for blurring.
        QPainter glow(&layer);
        beginPainting(glow);
        shape(glow);
    }
    // The radius is given in logical pixels and blurred in real ones: 2 becomes 4 at twice the
    // size, so the halo looks equally wide.
    painter.drawImage(QPointF(0, 0), blurred(layer, static_cast<int>(std::lround(radius * ratio))));
}

// Engraved caption: a dark cut above, a light edge below (or a glow when lit).
void paintCaption(QPainter& painter, QSize size, double ratio, const QRectF& box,
                  const QString& text, const QFont& font, Look look) {
    painter.setFont(font);
    if (look == Look::Over) {
        // The halo's painter is a new one with its own state, so the font has to be set on it
        // again.
        paintGlow(painter, size, ratio, 2, [&](QPainter& glow) {
            glow.setFont(font);
            glow.setPen(QColor(255, 184, 70));
            glow.drawText(box, Qt::AlignCenter, text);
            // A second copy half a pixel aside broadens the strokes before the blur thins them
            // out.
            glow.drawText(box.translated(0.5, 0), Qt::AlignCenter, text);
        });
    }
    // A disabled caption is finished here: flat grey over a faint light copy one pixel lower,
    // without the dark copies and the gradient below.
    if (look == Look::Disabled) {
        painter.setPen(QColor(255, 255, 255, 34));
        painter.drawText(box.translated(0, 1), Qt::AlignCenter, text);
        painter.setPen(QColor(112, 109, 103));
        painter.drawText(box, Qt::AlignCenter, text);
        return;
    }
    painter.setPen(QColor(10, 4, 0, 220));
    // Two dark copies, one pixel lower and the second also 0.6 to the right, are drawn before the
    // ink, so what remains visible is a dark edge under the letters.
    painter.drawText(box.translated(0, 1), Qt::AlignCenter, text);
    painter.drawText(box.translated(0.6, 1), Qt::AlignCenter, text);
    QLinearGradient ink(0, box.top() + 4, 0, box.bottom() - 4);
    switch (look) {
    case Look::Over:
        ink.setColorAt(0, QColor(255, 252, 232));
        ink.setColorAt(1, QColor(255, 222, 140));
        break;
    case Look::Pressed:
        ink.setColorAt(0, QColor(214, 180, 112));
        ink.setColorAt(1, QColor(166, 126, 66));
        break;
    default:
        ink.setColorAt(0, QColor(246, 224, 162));
        ink.setColorAt(1, QColor(204, 160, 86));
        break;
    }
    // Text is drawn with the pen, so the gradient has to go into the pen through a brush.
    painter.setPen(QPen(QBrush(ink), 1));
    painter.drawText(box, Qt::AlignCenter, text);
}

// Dark band inside the top and left edges of a sunken face.
void paintInnerShadow(QPainter& painter, const QRectF& face, double depth) {
    // Both gradients fill the whole rectangle but are transparent beyond `depth`. They overlap in
    // the top left corner, which becomes darkest. The fill is square, so callers with rounded
    // faces set a clip first.
    QLinearGradient fromTop(0, face.top(), 0, face.top() + depth);
    fromTop.setColorAt(0, QColor(0, 0, 0, 170));
    fromTop.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(face, fromTop);
    QLinearGradient fromLeft(face.left(), 0, face.left() + depth, 0);
    fromLeft.setColorAt(0, QColor(0, 0, 0, 120));
    fromLeft.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(face, fromLeft);
}

// The metal frame shared by every button: dark rim, bevelled band, dark seam round the face.
QPainterPath paintButtonFrame(QPainter& painter, QSize size, Look look, double band,
                              double radius) {
    // Fills rounded rectangles from the outside in, each covering the middle of the one before, so
    // that rings remain. The face is returned unfilled for the caller to paint. With a band of 2.4
    // it lies 3.4 inside each edge: a button of 83 by 32 has a face of 76.2 by 25.2.
    const QRectF outer(0, 0, size.width(), size.height());
    const QColor rim = look == Look::Disabled ? QColor(14, 14, 14) : rimColour;
    painter.fillPath(roundedRect(outer.adjusted(0.3, 0.3, -0.3, -0.3), radius), rim);
    const QRectF frameRect = outer.adjusted(1, 1, -1, -1);
    painter.fillPath(roundedRect(frameRect, radius - 0.8),
                     metalGradient(metalFor(look), frameRect.top(), frameRect.bottom()));
    // The bright line along the top edge would contradict the sunken look, so a pressed button
    // goes without it. It starts and ends a corner radius inwards, on the straight part of the
    // edge.
    if (look != Look::Pressed) {
        painter.setPen(QPen(QColor(255, 250, 220, look == Look::Disabled ? 40 : 110), 0.8));
        painter.drawLine(QPointF(frameRect.left() + radius, frameRect.top() + 0.6),
                         QPointF(frameRect.right() - radius, frameRect.top() + 0.6));
    }
    const QRectF face = outer.adjusted(1 + band, 1 + band, -1 - band, -1 - band);
    const QPainterPath facePath = roundedRect(face, std::max(radius - 2.0, 1.0));
    // The seam is filled 0.8 larger than the face; once the caller paints the face, a thin dark
    // ring is left.
    painter.fillPath(roundedRect(face.adjusted(-0.8, -0.8, 0.8, 0.8), std::max(radius - 1.6, 1.0)),
                     look == Look::Disabled ? QColor(16, 16, 16, 230) : QColor(24, 12, 4, 230));
    return facePath;
}

// Leather face of a large button, shaded and lit by its look.
void paintButtonFace(QPainter& painter, QSize size, double ratio, const QPainterPath& face,
                     Look look) {
    const QRectF box = face.boundingRect();
    // The clip must be undone at the end, or the rivets and caption drawn later would be confined
    // to the face.
    painter.save();
    painter.setClipPath(face);
    const QColor base = plateColourFor(look);
    // The texture covers the whole button and the clip cuts it to the face. Sampling at 1.6 times
    // the position makes the grain finer than on the window.
    painter.drawImage(QPointF(0, 0), paintedTexture(size, ratio, [&](double x, double y) {
                          return leatherAt(x * 1.6, y * 1.6, base, 91u);
                      }));
    QLinearGradient shade(0, box.top(), 0, box.bottom());
    // Pressed is dark at the top and faintly lit at the bottom; the other looks are lit from
    // above.
    if (look == Look::Pressed) {
        shade.setColorAt(0, QColor(0, 0, 0, 90));
        shade.setColorAt(1, QColor(255, 255, 255, 10));
    } else {
        shade.setColorAt(0, QColor(255, 236, 200, look == Look::Disabled ? 18 : 46));
        shade.setColorAt(0.45, QColor(255, 255, 255, 0));
        shade.setColorAt(1, QColor(0, 0, 0, 80));
    }
    painter.fillRect(box, shade);
    if (look == Look::Over) {
        // The glow fades out at 0.55 of the width, about 42 on a face of 76.2, so a trace of it
        // still reaches the left and right ends.
        QRadialGradient glow(box.center(), box.width() * 0.55);
        glow.setColorAt(0, QColor(255, 170, 60, 110));
        glow.setColorAt(1, QColor(255, 120, 30, 0));
        painter.fillRect(box, glow);
    }
    if (look == Look::Pressed) {
        paintInnerShadow(painter, box, 5);
    }
    painter.restore();
}

void paintRivet(QPainter& painter, QPointF centre, double radius, Look look) {
    // The pressed metal begins with its darkest colour, which would turn the rivet's highlight
    // into a dark spot, so a pressed button keeps normal rivets.
    const Metal metal = metalFor(look == Look::Pressed ? Look::Normal : look);
    // The highlight sits up and left of the centre. The farthest edge is then about 1.57 radii
    // away, so a gradient of 1.6 radii covers the whole rivet.
    QRadialGradient gradient(centre - QPointF(radius * 0.4, radius * 0.4), radius * 1.6);
    gradient.setColorAt(0, metal.top);
    gradient.setColorAt(0.6, metal.middle);
    gradient.setColorAt(1, metal.bottom);
    painter.setPen(QPen(rimColour, 0.6));
    painter.setBrush(gradient);
    painter.drawEllipse(centre, radius, radius);
    // Clears the brush, so that outlines drawn next are not filled with the rivet's gradient.
    painter.setBrush(Qt::NoBrush);
}

// A gem set in the small buttons: ruby for closing, sapphire for minimising.
QRadialGradient gemGradient(const QRectF& box, Glyph glyph, Look look) {
    QRadialGradient gradient(box.center() - QPointF(box.width() * 0.18, box.height() * 0.22),
                             box.width() * 0.75);
    const bool ruby = glyph == Glyph::Close;
    QColor light = ruby ? QColor(198, 54, 32) : QColor(70, 104, 168);
    QColor dark = ruby ? QColor(78, 12, 8) : QColor(16, 26, 60);
    if (look == Look::Over) {
        light = ruby ? QColor(255, 120, 70) : QColor(130, 176, 255);
        dark = ruby ? QColor(160, 34, 16) : QColor(40, 70, 140);
    } else if (look == Look::Pressed) {
        // The pressed colours are derived from the resting ones, so a change to those carries
        // over.
        light = scaled(light, 0.55);
        dark = scaled(dark, 0.6);
    }
    gradient.setColorAt(0, light);
    gradient.setColorAt(1, dark);
    return gradient;
}

// The sign takes the middle 44 percent of the face: on a face 10.8 wide it spans about 4.75. The
// round caps reach half a pen width further. Minimise gets one bar near the lower edge of that
// area.
void paintGlyph(QPainter& painter, const QRectF& face, Glyph glyph, const QColor& ink,
                double width) {
    painter.setPen(QPen(ink, width, Qt::SolidLine, Qt::RoundCap));
    const QRectF mark = face.adjusted(face.width() * 0.28, face.height() * 0.28,
                                      -face.width() * 0.28, -face.height() * 0.28);
    if (glyph == Glyph::Close) {
        painter.drawLine(mark.topLeft(), mark.bottomRight());
        painter.drawLine(mark.topRight(), mark.bottomLeft());
    } else {
        const double y = mark.bottom() - 0.4;
        painter.drawLine(QPointF(mark.left(), y), QPointF(mark.right(), y));
    }
}

// Head and shoulders of an unknown adventurer.
QPainterPath silhouette(const QRectF& area) {
    const double w = area.width();
    const double h = area.height();
    const double cx = area.center().x();
    // Maps fractions to points: `dx` is a share of the width counted from the middle line, `dy` a
    // share of the height counted from the top.
    const auto at = [&](double dx, double dy) { return QPointF(cx + dx * w, area.top() + dy * h); };
    QPainterPath head;
    // Both radii depend on the width, so the head keeps its shape in areas of other proportions.
    head.addEllipse(at(0, 0.33), w * 0.20, w * 0.24);
    QPainterPath body;
    // Goes down the left side and comes back up the right with the same numbers mirrored. A point
    // changed on one side needs the same change on the other.
    body.moveTo(at(-0.09, 0.45));
    body.lineTo(at(-0.10, 0.57));
    body.cubicTo(at(-0.25, 0.58), at(-0.32, 0.60), at(-0.38, 0.66));
    body.cubicTo(at(-0.46, 0.72), at(-0.48, 0.85), at(-0.48, 1.0));
    body.lineTo(at(0.48, 1.0));
    body.cubicTo(at(0.48, 0.85), at(0.46, 0.72), at(0.38, 0.66));
    body.cubicTo(at(0.32, 0.60), at(0.25, 0.58), at(0.10, 0.57));
    body.lineTo(at(0.09, 0.45));
    body.closeSubpath();
    // Joining the two shapes removes the lines inside them; otherwise the outline drawn by the
    // caller would cross the neck.
    return head.united(body);
}

void paintFrame(QPainter& painter, const QRectF& outer, double band) {
    painter.setPen(Qt::NoPen);
    // Two rectangles in one path: under the default odd-even fill the inner one becomes a hole, so
    // the picture inside the frame is untouched.
    QPainterPath ring;
    ring.addRect(outer);
    ring.addRect(outer.adjusted(band, band, -band, -band));
    painter.fillPath(ring, metalGradient(metalFor(Look::Normal), outer.top(), outer.bottom()));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(rimColour, 1));
    // Half a pixel inwards puts a line of width 1 on the centres of the outermost pixels, which
    // keeps it sharp.
    painter.drawRect(outer.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(QPen(QColor(20, 12, 6, 220), 1));
    // The inner dark line lies within the band, along its inner edge; `0.5 - band` is the same
    // inset with the sign that the right and bottom sides need.
    painter.drawRect(outer.adjusted(band - 0.5, band - 0.5, 0.5 - band, 0.5 - band));
    painter.setPen(QPen(QColor(255, 244, 200, 90), 0.7));
    painter.drawLine(QPointF(outer.left() + 1.5, outer.top() + 1.4),
                     QPointF(outer.right() - 1.5, outer.top() + 1.4));
}

void paintDiamond(QPainter& painter, QPointF centre, double radius, const QBrush& brush) {
    QPainterPath diamond;
    diamond.moveTo(centre.x(), centre.y() - radius);
    diamond.lineTo(centre.x() + radius, centre.y());
    diamond.lineTo(centre.x(), centre.y() + radius);
    diamond.lineTo(centre.x() - radius, centre.y());
    diamond.closeSubpath();
    painter.setPen(QPen(rimColour, 0.7));
    painter.setBrush(brush);
    painter.drawPath(diamond);
    // Callers draw outlines after this and expect no brush.
    painter.setBrush(Qt::NoBrush);
}

// A gold rule with a diamond at its outer end, drawn from the title outwards.
void paintFlourish(QPainter& painter, double from, double to, double y) {
    // The left flourish runs towards smaller x. The sign mirrors the offsets below, so one
    // function serves both sides.
    const double direction = to > from ? 1.0 : -1.0;
    const QBrush gold = metalGradient(metalFor(Look::Normal), y - 4, y + 4);
    painter.setPen(QPen(QColor(10, 6, 2, 160), 1.0));
    painter.drawLine(QPointF(from, y + 1.2), QPointF(to, y + 1.2));
    painter.setPen(QPen(QColor(214, 174, 96), 1.0));
    painter.drawLine(QPointF(from, y), QPointF(to, y));
    painter.setPen(QPen(QColor(170, 128, 62), 0.8));
    // The two thin lines begin 8 after the start and stop 14 before the end, leaving room for the
    // small diamond and the large one.
    painter.drawLine(QPointF(from + direction * 8, y - 3), QPointF(to - direction * 14, y - 3));
    painter.drawLine(QPointF(from + direction * 8, y + 3), QPointF(to - direction * 14, y + 3));
    paintDiamond(painter, QPointF(to, y), 4.2, gold);
    paintDiamond(painter, QPointF(from + direction * 3, y), 2.2, gold);
}

// Places on the window, in pixels at 96 DPI (15 twips a pixel).
struct Place {
    QRectF rect;
    double radius;
};

std::vector<Place> buttonPlaces() {
    // 1245 by 480 twips give 83 by 32 pixels and 2310 by 480 give 154 by 32, the sizes at which
    // the large and the reset buttons are drawn.
    const auto twips = [](int left, int top, int width, int height) {
        return QRectF(left / 15.0, top / 15.0, width / 15.0, height / 15.0);
    };
    // Four buttons in the upper row at y 80 and three in the lower at y 120. They have to agree
    // with the window's own layout, or the shadows painted from them show beside the buttons.
    return {
        {twips(480, 1200, 1245, 480), 4},  {twips(1800, 1200, 1245, 480), 4},
        {twips(3120, 1200, 1245, 480), 4}, {twips(4440, 1200, 1245, 480), 4},
        {twips(600, 1800, 2310, 480), 4},  {twips(3120, 1800, 1245, 480), 4},
        {twips(4440, 1800, 1245, 480), 4},
    };
}

void paintTitle(QPainter& painter, QSize size, double ratio, const QRectF& area) {
    QFont font = serifFont(31);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2.0);
    const QString title = QStringLiteral("Tavrin");
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(title);
    const QPointF origin(area.center().x() - width / 2.0, area.top() + 34);
    QPainterPath text;
    // The title is turned into a path so that it can have a gradient fill and an outline.
    text.addText(origin, font, title);

    paintGlow(painter, size, ratio, 3,
              [&](QPainter& glow) { glow.fillPath(text.translated(1, 2), QColor(0, 0, 0, 230)); });
    QLinearGradient gold(0, origin.y() - metrics.ascent() * 0.8, 0, origin.y() + 2);
    gold.setColorAt(0.0, QColor(255, 246, 200));
    // The two middle stops lie close together, so light gold turns into dark gold within a tenth
    // of the height, like a reflection on polished metal.
    gold.setColorAt(0.45, QColor(236, 190, 96));
    gold.setColorAt(0.55, QColor(196, 142, 56));
    gold.setColorAt(1.0, QColor(140, 92, 34));
    painter.setPen(QPen(QColor(26, 14, 4), 1.4));
    painter.setBrush(gold);
    painter.drawPath(text);
    painter.setBrush(Qt::NoBrush);

    // A little above half the height of the small letters, so the flourishes seem to continue
    // through the middle of the word.
    const double y = origin.y() - metrics.xHeight() * 0.55;
    paintFlourish(painter, origin.x() - 10, area.left() + 14, y);
    paintFlourish(painter, origin.x() + width + 8, area.right() - 14, y);

    QFont small("DejaVu Serif");
    small.setPixelSize(10);
    small.setItalic(true);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    painter.setFont(small);
    // Begins 38 below the top and is 14 high, so it ends at 52, the full height of the title
    // plate.
    const QRectF line(area.left(), area.top() + 38, area.width(), 14);
    const QString subtitle = QStringLiteral("Baldur's Gate II  \u2022  Character Editor");
    painter.setPen(QColor(0, 0, 0, 200));
    painter.drawText(line.translated(0, 1), Qt::AlignCenter, subtitle);
    painter.setPen(QColor(214, 188, 138));
    painter.drawText(line, Qt::AlignCenter, subtitle);
}

// A recessed plate of darker leather with a bronze edge.
void paintPlate(QPainter& painter, QSize size, double ratio, const QRectF& rect, double darkness) {
    const QPainterPath plate = roundedRect(rect, 3);
    painter.save();
    painter.setClipPath(plate);
    painter.drawImage(QPointF(0, 0), paintedTexture(size, ratio, [&](double x, double y) {
                          return leatherAt(x, y, scaled(windowColour, darkness), 5u);
                      }));
    paintInnerShadow(painter, rect, 6);
    // The clip ends before the outlines are drawn; inside it the outer half of each line would be
    // cut away.
    painter.restore();
    painter.setPen(QPen(QColor(10, 6, 2, 200), 1.2));
    // Needs a painter without a brush, or the plate just painted would be filled over.
    painter.drawPath(plate);
    painter.setPen(QPen(QColor(196, 152, 78, 150), 0.8));
    painter.drawPath(roundedRect(rect.adjusted(-1.2, -1.2, 1.2, 1.2), 4));
}

// A vignette: clear inside `clearUpTo` of the radius, then darkening to `edgeAlpha` black.
void darkenEdges(QPainter& painter, const QRectF& all, double radius, double clearUpTo,
                 int edgeAlpha) {
    // The radius need not reach the corners. On a window of 419 by 502 it is about 311 and the
    // corners are 327 away, so they get the full 120. On the panel it is about 249 and the corners
    // are 224 away, so they stay somewhat below 90. `clearUpTo` is a fraction from 0 to 1.
    QRadialGradient vignette(all.center(), radius);
    vignette.setColorAt(clearUpTo, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, edgeAlpha));
    painter.fillRect(all, vignette);
}

QImage captionButton(QSize size, const QString& caption, Look look, double pixelRatio) {
    QImage image = canvas(size, pixelRatio);
    QPainter painter(&image);
    beginPainting(painter);
    // The face path returned here limits the leather and places the rivets and the caption, so the
    // frame has to come first.
    const QPainterPath face = paintButtonFrame(painter, size, look, 2.4, 4.5);
    paintButtonFace(painter, size, pixelRatio, face, look);
    const QRectF faceBox = face.boundingRect();
    const double rivetX = faceBox.left() + 3.4;
    paintRivet(painter, QPointF(rivetX, faceBox.center().y()), 1.5, look);
    paintRivet(painter, QPointF(faceBox.right() - 3.4, faceBox.center().y()), 1.5, look);
    // Leaves 9 free at each side; a rivet reaches 4.9 in from the edge of the face. A large button
    // has 58.2 for its caption.
    const QFont font = fittedFont(caption, faceBox.width() - 18, 13);
    // A pressed caption moves down and right by one pixel, as if it went in with the face.
    const QPointF shift = look == Look::Pressed ? QPointF(1, 1) : QPointF(0, 0);
    paintCaption(painter, size, pixelRatio, faceBox.translated(shift).adjusted(0, 0, 0, -1),
                 caption, font, look);
    return image;
}

QImage glyphButton(QSize size, Glyph glyph, Look look, double pixelRatio) {
    QImage image = canvas(size, pixelRatio);
    QPainter painter(&image);
    beginPainting(painter);
    const QPainterPath face = paintButtonFrame(painter, size, look, 1.6, 3.5);
    const QRectF box = face.boundingRect();
    painter.fillPath(face, gemGradient(box, glyph, look));
    if (look == Look::Pressed) {
        painter.save();
        // The shadow fills a plain rectangle; without the clip it would darken the frame at the
        // rounded corners.
        painter.setClipPath(face);
        paintInnerShadow(painter, box, 3);
        painter.restore();
    } else {
        painter.setPen(QPen(QColor(255, 255, 255, look == Look::Over ? 150 : 90), 0.6));
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock: the gleam
        // runs from 60 to 140 degrees, across the top and a little to the left.
        painter.drawArc(box.adjusted(1, 1, -1, -1), 60 * 16, 80 * 16);
    }
    const QRectF markBox = look == Look::Pressed ? box.translated(0.7, 0.8) : box;
    if (look == Look::Over) {
        paintGlow(painter, size, pixelRatio, 1, [&](QPainter& glow) {
            // Drawn with a wider pen than the sign itself, so that light shows around its strokes
            // after the blur.
            paintGlyph(glow, markBox, glyph, QColor(255, 220, 130), 2.6);
        });
    }
    paintGlyph(painter, markBox.translated(0, 0.6), glyph, QColor(0, 0, 0, 170), 1.7);
    const QColor ink = look == Look::Over      ? QColor(255, 250, 226)
                       : look == Look::Pressed ? QColor(196, 168, 110)
                                               : QColor(240, 214, 150);
    paintGlyph(painter, markBox, glyph, ink, 1.5);
    return image;
}

QImage portraitPlaceholder(QSize size, double pixelRatio) {
    QImage image = paintedTexture(size, pixelRatio, [](double x, double y) {
        return stoneAt(x * 1.5, y * 1.5, QColor(40, 35, 30), 77u);
    });
    QPainter painter(&image);
    beginPainting(painter);
    const QRectF all(0, 0, size.width(), size.height());
    // A portrait 105 wide gets a band of 4, one 42 wide a band of 2.
    const double band = size.width() >= 80 ? 4.0 : 2.0;
    const QRectF inside = all.adjusted(band, band, -band, -band);

    QRadialGradient light(QPointF(inside.center().x(), inside.top() + inside.height() * 0.32),
                          inside.height() * 0.7);
    light.setColorAt(0, QColor(150, 110, 60, 70));
    light.setColorAt(1, QColor(0, 0, 0, 110));
    painter.fillRect(inside, light);

    // The upper edge moves down by 6 percent while the lower one stays, so the shoulders still
    // meet the frame.
    const QPainterPath figure = silhouette(inside.adjusted(0, inside.height() * 0.06, 0, 0));
    QLinearGradient body(0, inside.top(), 0, inside.bottom());
    body.setColorAt(0, QColor(104, 90, 72));
    body.setColorAt(1, QColor(36, 31, 26));
    painter.fillPath(figure, body);
    painter.setPen(QPen(QColor(196, 160, 100, 110), size.width() >= 80 ? 1.0 : 0.6));
    painter.drawPath(figure);

    // The middle of this strip lies 37 percent down, where the head's centre falls too: 0.06 +
    // 0.94 * 0.33. Moving the figure means moving the question mark.
    const QRectF mark(inside.left(), inside.top() + inside.height() * 0.17, inside.width(),
                      inside.height() * 0.40);
    QFont font = serifFont(size.width() * 0.36);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0, 200));
    painter.drawText(mark.translated(0.8, 1.2), Qt::AlignCenter, QStringLiteral("?"));
    painter.setPen(QColor(236, 200, 120));
    painter.drawText(mark, Qt::AlignCenter, QStringLiteral("?"));

    // The frame is painted last to cover the ends of the figure's outline.
    paintFrame(painter, all, band);
    // Rivets 3.8 across fit into the band of 4, centred 2 from the edges, but not into a band of
    // 2.
    if (band > 3) {
        const double inset = band / 2.0;
        for (const QPointF& corner : {QPointF(inset, inset), QPointF(all.right() - inset, inset),
                                      QPointF(inset, all.bottom() - inset),
                                      QPointF(all.right() - inset, all.bottom() - inset)}) {
            paintRivet(painter, corner, 1.9, Look::Normal);
        }
    }
    return image;
}

QImage panelBackground(QSize size, double pixelRatio) {
    QImage image = paintedTexture(size, pixelRatio, [](double x, double y) {
        return stoneAt(x, y, QColor(50, 45, 40), 31u);
    });
    QPainter painter(&image);
    beginPainting(painter);
    const QRectF all(0, 0, size.width(), size.height());
    darkenEdges(painter, all, all.width() * 0.62, 0.55, 90);
    painter.setPen(QPen(QColor(12, 9, 6), 1));
    // The insets end in a half, so the three outlines fall on whole pixel rings: the outermost,
    // the third and the fourth.
    painter.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(QPen(QColor(150, 114, 58, 170), 1));
    painter.drawRect(all.adjusted(2.5, 2.5, -2.5, -2.5));
    painter.setPen(QPen(QColor(0, 0, 0, 120), 1));
    painter.drawRect(all.adjusted(3.5, 3.5, -3.5, -3.5));
    return image;
}

namespace {

// The window's face on a ground of the given texture: the title plate, the buttons' shadows,
// the panels' slot, the knot of the bottom row and the frame.
QImage chromeBackground(QSize size, double pixelRatio,
                        const std::function<QColor(double, double)>& ground) {
    // The plates, shadows, slot and knot have fixed places meant for a window of 419 by 502. The
    // header's width, the vignette and the frame follow `size`, so another size would pull them
    // apart.
    QImage image = paintedTexture(size, pixelRatio, ground);
    QPainter painter(&image);
    beginPainting(painter);
    const QRectF all(0, 0, size.width(), size.height());

    darkenEdges(painter, all, all.height() * 0.62, 0.5, 120);

    // Title plate inside the drag band, with a socket for the exit and minimise buttons.
    const QRectF header(9, 8, all.width() - 18, 52);
    paintPlate(painter, size, pixelRatio, header, 0.62);
    paintTitle(painter, size, pixelRatio,
               QRectF(header.left(), header.top(), 352, header.height()));
    // The title's area ends at x 361, just left of this socket. The socket is 24 by 39, room for
    // two buttons of 16 by 15 above one another.
    paintPlate(painter, size, pixelRatio, QRectF(364, 20, 24, 39), 0.4);

    // Shadows under the image buttons, so they sit on the leather.
    paintGlow(painter, size, pixelRatio, 2, [](QPainter& shadow) {
        // The shadows share one layer and are blurred together. The offset lets them show below
        // and to the right of the buttons that cover the rest.
        for (const Place& place : buttonPlaces()) {
            shadow.fillPath(roundedRect(place.rect.translated(1, 2), place.radius),
                            QColor(0, 0, 0, 200));
        }
    });

    // The slot that holds the section panels.
    const QRectF panel(8, 192, 401, 200);
    painter.fillRect(panel.adjusted(-2, -2, 2, 2), QColor(10, 7, 4));
    painter.setPen(QPen(metalGradient(metalFor(Look::Normal), panel.top(), panel.bottom()), 1.2));
    painter.drawRect(panel.adjusted(-2.6, -2.6, 2.6, 2.6));
    painter.setPen(QPen(QColor(255, 240, 200, 50), 0.8));
    painter.drawLine(QPointF(panel.left() - 2, panel.bottom() + 3.6),
                     QPointF(panel.right() + 2, panel.bottom() + 3.6));

    // A knot between the two labels of the bottom text row.
    const QPointF knot(209.5, 473);
    const QBrush gold = metalGradient(metalFor(Look::Normal), knot.y() - 6, knot.y() + 6);
    painter.setPen(QPen(QColor(190, 148, 76, 160), 0.8));
    painter.drawLine(QPointF(knot.x() - 36, knot.y()), QPointF(knot.x() + 36, knot.y()));
    paintDiamond(painter, knot, 6, gold);
    paintDiamond(painter, knot, 2.4, QColor(120, 30, 20));
    paintDiamond(painter, knot - QPointF(36, 0), 2.2, gold);
    paintDiamond(painter, knot + QPointF(36, 0), 2.2, gold);

    // Comes after the vignette, so the gold at the edges is not darkened.
    paintFrame(painter, all, 4);
    for (const QPointF& corner :
         {QPointF(2, 2), QPointF(all.right() - 2, 2), QPointF(2, all.bottom() - 2),
          QPointF(all.right() - 2, all.bottom() - 2)}) {
        paintRivet(painter, corner, 2.6, Look::Normal);
    }
    return image;
}

} // namespace

QImage windowBackground(QSize size, double pixelRatio) {
    return chromeBackground(size, pixelRatio,
                            [](double x, double y) { return leatherAt(x, y, windowColour, 17u); });
}

// Both examples share the window's layout and differ in the ground: 1 is blue-grey stone, and
// another number gives red leather.
QImage exampleBackground(QSize size, int example, double pixelRatio) {
    if (example == 1) {
        return chromeBackground(size, pixelRatio, [](double x, double y) {
            return stoneAt(x, y, QColor(58, 66, 78), 211u);
        });
    }
    return chromeBackground(size, pixelRatio, [](double x, double y) {
        return leatherAt(x, y, QColor(92, 30, 28), 307u);
    });
}

} // namespace tavrin::art
