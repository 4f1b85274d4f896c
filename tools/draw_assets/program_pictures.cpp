// The start-up picture, the program's icon and its mouse pointer.
#include "painting.h"
#include "pictures.h"
#include "textures.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tavrin::art {

// Paints from back to front: black ground, leather plate, frame, rivets, title, version text and a
// small diamond. The margins are fixed logical units, so a 640 by 400 picture gets a plate of 584
// by 332.
QImage splashPicture(QSize size, double pixelRatio) {
    QImage image = canvas(size, pixelRatio);
    image.fill(Qt::black);
    QPainter painter(&image);
    beginPainting(painter);
    const QRectF all(0, 0, size.width(), size.height());

    // A leather plate in a gold frame, lit from its middle.
    const QRectF plate = all.adjusted(28, 34, -28, -34);
    // The clip must end before paintFrame, whose rectangle lies 5 units outside the plate and
    // would be cut off.
    painter.save();
    painter.setClipRect(plate);
    // The texture covers the whole picture and starts at its origin; the clip cuts it down to the
    // plate.
    painter.drawImage(QPointF(0, 0), paintedTexture(size, pixelRatio, [](double x, double y) {
                          return leatherAt(x, y, windowColour, 41u);
                      }));
    darkenEdges(painter, plate, plate.width() * 0.6, 0.35, 170);
    painter.restore();
    paintFrame(painter, plate.adjusted(-5, -5, 5, 5), 5);
    for (const QPointF& corner :
         {plate.topLeft(), plate.topRight(), plate.bottomLeft(), plate.bottomRight()}) {
        paintRivet(painter, corner, 4, Look::Normal);
    }

    // The title with its subtitle, as on the window's own title plate but larger.
    constexpr double kTitleScale = 1.6;
    // The title is laid out small and then enlarged, so its width is divided by the scale first. A
    // plate of 584 gives 340, which grows back to 544 and leaves 20 units free on each side.
    const double titleWidth = (plate.width() - 40) / kTitleScale; // the flourishes stay inside
    const QRectF title(plate.center().x() - titleWidth / 2, plate.top() + 70, titleWidth, 52);
    painter.save();
    // Moving the centre to the origin and back makes the title grow around its own middle instead
    // of sliding right and down.
    painter.translate(title.center());
    painter.scale(kTitleScale, kTitleScale);
    painter.translate(-title.center());
    paintTitle(painter, size, pixelRatio, title);
    painter.restore();

    QFont small = serifFont(12, false);
    small.setItalic(true);
    painter.setFont(small);
    const QRectF version(plate.left(), plate.bottom() - 56, plate.width(), 18);
    // The dark copy, one unit lower, must come first so that the gold text lies over its own
    // shadow.
    painter.setPen(QColor(0, 0, 0, 200));
    painter.drawText(
        version.translated(0, 1), Qt::AlignCenter,
        QStringLiteral("version 1.0.0  \u2022  for the Shadows of Amn and Throne of Bhaal"));
    painter.setPen(QColor(214, 188, 138));
    painter.drawText(
        version, Qt::AlignCenter,
        QStringLiteral("version 1.0.0  \u2022  for the Shadows of Amn and Throne of Bhaal"));
    const QPointF knot(all.center().x(), plate.bottom() - 26);
    paintDiamond(painter, knot, 6,
                 metalGradient(metalFor(Look::Normal), knot.y() - 6, knot.y() + 6));
    return image;
}

// The measures are fractions of the width and the height is not consulted, so the layout expects a
// square size.
QImage programIcon(QSize size, double pixelRatio) {
    QImage image = canvas(size, pixelRatio);
    QPainter painter(&image);
    beginPainting(painter);
    const double s = size.width();
    const QRectF face(s * 0.04, s * 0.04, s * 0.92, s * 0.92);
    const QPainterPath shape = roundedRect(face, s * 0.16);
    painter.save();
    painter.setClipPath(shape);
    // The icon spans 64 units of the leather pattern at any size: at 32 wide, the point 16 samples
    // the pattern at 32.
    painter.drawImage(QPointF(0, 0), paintedTexture(size, pixelRatio, [s](double x, double y) {
                          // The grain scaled to the icon, so small icons stay calm.
                          return leatherAt(x * 64.0 / s, y * 64.0 / s, QColor(110, 40, 28), 59u);
                      }));
    darkenEdges(painter, face, s * 0.7, 0.3, 150);
    painter.restore();
    // The path is inset by half of the 0.06 pen, so the border's outer edge meets the face's edge,
    // and the corner radius shrinks by the same 0.03. Below about 17 units the pen stays at 1.
    painter.setPen(QPen(metalGradient(metalFor(Look::Normal), face.top(), face.bottom()),
                        std::max(1.0, s * 0.06)));
    painter.drawPath(
        roundedRect(face.adjusted(s * 0.03, s * 0.03, -s * 0.03, -s * 0.03), s * 0.13));

    // A gold serif T.
    QFont font = serifFont(s * 0.72);
    // As a path, the letter can take a dark outline and a gradient fill in one call.
    QPainterPath letter;
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(QStringLiteral("T"));
    // addText places the baseline, so half the capital height is added to centre the letter: at
    // 100 wide with capitals 50 high, the baseline is 75.
    letter.addText(QPointF((s - width) / 2.0, s * 0.5 + metrics.capHeight() / 2.0), font,
                   QStringLiteral("T"));
    painter.setPen(QPen(QColor(26, 14, 4), std::max(0.8, s * 0.02)));
    painter.setBrush(metalGradient(metalFor(Look::Over), s * 0.2, s * 0.8));
    painter.drawPath(letter);
    return image;
}

// The outline is set on a grid of 32 units and scaled by the width. The tip is at (1, 1) when the
// width is 32; at 48 it moves to (1.5, 1.5).
QImage pointerPicture(QSize size, double pixelRatio) {
    QImage image = canvas(size, pixelRatio);
    QPainter painter(&image);
    beginPainting(painter);
    const double s = size.width() / 32.0;
    // An arrow with a gold blade and a dark rim; its tip is the hot spot at (1, 1).
    QPainterPath arrow;
    arrow.moveTo(1 * s, 1 * s);
    arrow.lineTo(1 * s, 22 * s);
    arrow.lineTo(6.5 * s, 17 * s);
    arrow.lineTo(10.5 * s, 26 * s);
    arrow.lineTo(14 * s, 24.5 * s);
    arrow.lineTo(10 * s, 15.5 * s);
    arrow.lineTo(17 * s, 15.5 * s);
    arrow.closeSubpath();
    // The shadow goes first, shifted right and down, so that the arrow covers all but its far
    // edge.
    painter.fillPath(arrow.translated(1.2 * s, 1.5 * s), QColor(0, 0, 0, 110));
    painter.setPen(QPen(rimColour, 1.3 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(metalGradient(metalFor(Look::Over), 1 * s, 24 * s));
    painter.drawPath(arrow);
    painter.setPen(QPen(QColor(255, 250, 220, 170), 0.8 * s));
    painter.drawLine(QPointF(2.6 * s, 4.5 * s), QPointF(2.6 * s, 18 * s));
    return image;
}

} // namespace tavrin::art
