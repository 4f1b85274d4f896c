#pragma once

#include <QString>

#include <filesystem>
#include <string_view>
#include <system_error>

namespace tavrin {

// The model's texts are UTF-8; paths go through UTF-16 so no code page is involved.
inline QString toQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A path as the window shows it. Never throws: on POSIX a name's bytes that are not UTF-8 show
// as U+FFFD (and toPath finds the file again).
inline QString pathText(const std::filesystem::path& path) {
#ifdef _WIN32
    return QString::fromStdWString(path.native());
#else
    const std::string& bytes = path.native();
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
#endif
}

#ifndef _WIN32
namespace detail {

// The path of the text, each name that is not there as written taken from the entries of its
// folder whose shown name is the text's (the bytes of a name shown with U+FFFD).
inline std::filesystem::path resolveShownPath(const std::filesystem::path& written) {
    std::error_code error;
    if (std::filesystem::symlink_status(written, error).type() !=
        std::filesystem::file_type::not_found)
        return written;
    std::filesystem::path resolved;
    for (const std::filesystem::path& name : written) {
        std::filesystem::path next = resolved / name;
        const QString shown = pathText(name);
        if (shown.contains(QChar::ReplacementCharacter) &&
            std::filesystem::symlink_status(next, error).type() ==
                std::filesystem::file_type::not_found) {
            for (std::filesystem::directory_iterator it(resolved.empty() ? "." : resolved, error),
                 end;
                 !error && it != end; it.increment(error))
                if (pathText(it->path().filename()) == shown) {
                    next = resolved / it->path().filename();
                    break;
                }
        }
        resolved = std::move(next);
    }
    return resolved;
}

} // namespace detail
#endif

// The path a text of the window names (a file dialog's result, a stored setting).
inline std::filesystem::path toPath(const QString& path) {
#ifdef _WIN32
    return {path.toStdWString()};
#else
    const QByteArray bytes = path.toUtf8();
    const std::filesystem::path written(
        std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!path.contains(QChar::ReplacementCharacter))
        return written;
    return detail::resolveShownPath(written);
#endif
}

} // namespace tavrin
