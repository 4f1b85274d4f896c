#pragma once

#include "model/file_system.h"
#include "model/text_codec.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

inline constexpr std::string_view kTlkErrorTitle = "Error Message";
inline constexpr std::string_view kTlkErrorLead =
    "There has been an error in the program. The specific information for this error is as "
    "follows:";
inline constexpr std::string_view kTlkChoiceNotRecognized =
    "Calling ReadorWrite Reference choice not recognized";
inline constexpr std::string_view kNoText = "<No Text>";
inline constexpr std::string_view kInvalidReference = "<Invalid Reference>";
// The reference that stands for no text.
inline constexpr std::uint32_t kNoTextReference = 4294967295u;

// The game's string table Dialog.tlk: reads texts by reference and appends texts. The object
// holds the state of one caller; nothing is shown, a failure leaves its box text here.
class DialogTlk {
public:
    std::vector<std::string> TlkRequest; // UTF-8 texts, or references as decimal text
    std::vector<std::string> TlkResult;
    bool TlkFailed = false;
    std::string TlkErrorText; // when TlkFailed: the whole text of the error box
    TextEncoding TlkEncoding = TextEncoding::Windows1252; // of the table's texts

    // Choice "Read" or "Write", compared exactly; Count elements of TlkRequest are processed.
    void ReadOrWriteReferences(std::string_view Choice, int Count,
                               const std::filesystem::path& TlkPath,
                               FileSystem& fs = realFileSystem());

    // The reference the next appended text will get (the table's string count C), after the
    // same checks as an append. On failure sets TlkFailed and TlkErrorText like an append.
    std::optional<std::uint32_t> NextReference(const std::filesystem::path& TlkPath,
                                               FileSystem& fs = realFileSystem());

private:
    void fail(std::string_view detail);
};

// The temporary file an append writes: the table's path with its last three characters
// replaced by "iee" (Dialog.tlk -> Dialog.iee).
std::filesystem::path tlkTemporaryPath(const std::filesystem::path& tlkPath);

} // namespace tavrin
