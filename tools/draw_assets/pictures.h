#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace tavrin::art {

enum class Look { Normal, Over, Pressed, Disabled };
enum class Glyph { Close, Minimise };

// Every picture is drawn at its logical size times the pixel ratio (1 or 2).
QImage captionButton(QSize size, const QString& caption, Look look, double pixelRatio);
QImage glyphButton(QSize size, Glyph glyph, Look look, double pixelRatio);
QImage portraitPlaceholder(QSize size, double pixelRatio);
QImage panelBackground(QSize size, double pixelRatio);
QImage windowBackground(QSize size, double pixelRatio);
// The two example backgrounds of the "Background" menu: 1 slate, 2 oxblood leather.
QImage exampleBackground(QSize size, int example, double pixelRatio);
// The start-up window's picture, the program's icon and its mouse pointer (tip at 1, 1).
QImage splashPicture(QSize size, double pixelRatio);
QImage programIcon(QSize size, double pixelRatio);
QImage pointerPicture(QSize size, double pixelRatio);

} // namespace tavrin::art
