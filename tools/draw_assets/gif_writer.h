#pragma once

#include <QImage>
#include <QString>

namespace tavrin::art {

// Writes the picture as a GIF89a file of one frame: its colours reduced to a palette of 256 with
// error diffusion, the pixels LZW-compressed. Qt reads GIF files but cannot write them.
bool writeGif(const QImage& image, const QString& path);

} // namespace tavrin::art
