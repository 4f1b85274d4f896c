#pragma once

#include "model/file_system.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace tavrin {

// The title of the error box of the open, save and export commands.
inline constexpr std::string_view kFileErrorTitle = "FILE ERROR";

// Why a file command failed: the system's error and the file it came from (empty when no file
// is to blame).
struct FileFailure {
    std::error_code error;
    std::filesystem::path file{};

    // "/games/bg2/Characters/x.cre: No such file or directory", or the error alone.
    std::string reason() const {
        const std::string message = describeFailure(file, error);
        if (file.empty() || error == notRegularFileError())
            return message;
        return file.string() + ": " + message;
    }
};

// A message box's text with the failure's reason on a second line.
inline std::string withReason(std::string_view text, const FileFailure& failure) {
    return std::string(text) + "\r\n" + failure.reason();
}

} // namespace tavrin
