// Draws the program's icon for the desktop's icon theme: draw-icon FOLDER SIZE... writes
// FOLDER/SIZExSIZE/apps/example.tavrin.Tavrin.png for each size.
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdlib>
#include <iostream>

namespace {

// Side of the square grid on which paintIcon places its shapes; drawIcon scales it to the real
// image.
constexpr double kUnit = 256.0;

// A red and gold shield with a sword over it, on a dark stone tile.
void paintIcon(QPainter& p) {
    QPainterPath tile;
    tile.addRoundedRect(QRectF(8, 8, 240, 240), 44, 44);
    QLinearGradient stone(QPointF(0, 8), QPointF(0, 248));
    stone.setColorAt(0, QColor(70, 64, 92));
    stone.setColorAt(1, QColor(28, 24, 40));
    p.fillPath(tile, stone);
    // Half of the pen lies outside the tile, which reaches to 5 units from the image's edge and so
    // is not cut off.
    p.setPen(QPen(QColor(150, 130, 90), 6));
    p.drawPath(tile);

    QPainterPath shield;
    // The curves mirror each other around x = 128, such as 206 with 50 and 178 with 78, so a
    // change on one side needs its twin.
    shield.moveTo(128, 40);
    shield.cubicTo(160, 54, 190, 56, 206, 54);
    shield.cubicTo(208, 140, 178, 196, 128, 222);
    shield.cubicTo(78, 196, 48, 140, 50, 54);
    shield.cubicTo(66, 56, 96, 54, 128, 40);
    QRadialGradient field(QPointF(104, 96), 140);
    field.setColorAt(0, QColor(206, 52, 44));
    field.setColorAt(1, QColor(110, 18, 22));
    p.fillPath(shield, field);
    p.setPen(QPen(QColor(226, 186, 92), 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(shield);

    // The sword: blade, cross-guard, grip and pommel.
    p.setPen(Qt::NoPen);
    QPainterPath blade;
    // The blade points down, with its tip at y 196 and its flat top at 92.
    blade.moveTo(128, 196);
    blade.lineTo(140, 176);
    blade.lineTo(140, 92);
    blade.lineTo(116, 92);
    blade.lineTo(116, 176);
    blade.closeSubpath();
    QLinearGradient steel(QPointF(116, 0), QPointF(140, 0));
    steel.setColorAt(0, QColor(250, 250, 255));
    steel.setColorAt(1, QColor(160, 170, 188));
    p.fillPath(blade, steel);
    p.setBrush(QColor(236, 200, 104));
    // Drawn after the blade, the guard spans y 80 to 96 and hides the blade's flat top. The grip
    // ends where the guard begins, and the pommel covers the grip's upper end.
    p.drawRoundedRect(QRectF(84, 80, 88, 16), 8, 8);
    p.setBrush(QColor(96, 60, 32));
    p.drawRect(QRectF(120, 52, 16, 28));
    p.setBrush(QColor(236, 200, 104));
    p.drawEllipse(QPointF(128, 48), 12, 12);
}

// Paints at twice the wanted size, but at no less than 512 pixels, and then shrinks: 16 is drawn
// at 512, and 512 at 1024.
QImage drawIcon(int size) {
    // Drawn larger and scaled down so that small sizes stay smooth.
    const int drawn = std::max(size, 256) * 2;
    QImage image(drawn, drawn, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(drawn / kUnit, drawn / kUnit);
    paintIcon(p);
    // Painting must be finished before the image is read for scaling.
    p.end();
    return image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

// Returns 2 when arguments are lacking and 1 at the first size that fails; icons written before
// that stay on disk.
int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::cerr << "usage: draw-icon FOLDER SIZE...\n";
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        // The order matters: atoi gives 0 for text that is no number, and the size test then stops
        // before a folder is made or an icon is drawn.
        if (size <= 0 || !root.mkpath(folder) ||
            !drawIcon(size).save(root.filePath(folder + "/example.tavrin.Tavrin.png"))) {
            std::cerr << "cannot draw the icon of size " << argv[i] << '\n';
            return 1;
        }
    }
    return 0;
}
