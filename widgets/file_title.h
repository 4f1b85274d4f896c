#pragma once

#include <QString>

namespace tavrin {

// A file name without its four-character extension (".cre", ".bmp"); a shorter name whole.
inline QString withoutExtension(const QString& fileName) {
    return fileName.size() >= 4 ? fileName.chopped(4) : fileName;
}

} // namespace tavrin
