#pragma once

#include <QString>

#include <filesystem>
#include <string_view>

namespace tavrin {

// The model's texts are UTF-8; paths go through UTF-16 so no code page is involved.
inline QString toQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline QString pathText(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

inline std::filesystem::path toPath(const QString& path) {
    return {path.toStdU16String()};
}

} // namespace tavrin
