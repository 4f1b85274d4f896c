#pragma once

#include "model/file_system.h"
#include "model/text_codec.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

inline constexpr std::string_view kTlkErrorTitle = "Error Message";
inline constexpr std::string_view kTlkErrorLead =
    "There has been an error in the program. The specific information for this error is as "
    "follows:";
inline constexpr std::string_view kNoText = "<No Text>";
inline constexpr std::string_view kInvalidReference = "<Invalid Reference>";
// The reference that stands for no text.
inline constexpr std::uint32_t kNoTextReference = 4294967295u;
// The first eight bytes of every table this program reads or extends.
inline constexpr std::string_view kTlkSignature = "TLK V1  ";

// Why a call on the table failed: the detail of the "Error Message" box.
struct TlkError {
    std::string detail;
    // The whole text of the box.
    std::string boxText() const;
};

template <class T> using TlkResultOf = std::expected<T, TlkError>;

// The texts (UTF-8, read in the table's encoding) of the references, in their order: "<No Text>"
// for 4294967295,
// "<Invalid Reference>" for a reference the table does not hold.
TlkResultOf<std::vector<std::string>> readTexts(const std::filesystem::path& tlkPath,
                                                std::span<const std::uint32_t> references,
                                                FileSystem& fs = realFileSystem(),
                                                TextEncoding encoding = TextEncoding::Windows1252);

// An append written to its temporary file and flushed, not in place yet: commit the table (or
// commit it together with the file that stores the references) to make it count.
struct PreparedAppend {
    std::vector<std::uint32_t> references; // of the new texts, in their order
    SafeReplacement table;
};

// Checks the table and writes the extended one beside it. `reads` are further files the
// operation reads, which the replacement leaves alone.
TlkResultOf<PreparedAppend> prepareAppend(const std::filesystem::path& tlkPath,
                                          std::span<const std::string> texts,
                                          FileSystem& fs = realFileSystem(),
                                          std::span<const std::filesystem::path> reads = {},
                                          TextEncoding encoding = TextEncoding::Windows1252);

// The same texts appended to tables that must give them the same references (Dialog.tlk and
// the dialogF.tlk beside it), one prepared append a table in their order. Tables that do not
// hold the same number of entries are refused before anything is written.
TlkResultOf<std::vector<PreparedAppend>>
prepareAppendInStep(std::span<const std::filesystem::path> tlkPaths,
                    std::span<const std::string> texts, FileSystem& fs = realFileSystem(),
                    std::span<const std::filesystem::path> reads = {},
                    TextEncoding encoding = TextEncoding::Windows1252);

// Appends the texts (UTF-8) and returns their references (the old count C, C + 1, ...).
TlkResultOf<std::vector<std::uint32_t>>
appendTexts(const std::filesystem::path& tlkPath, std::span<const std::string> texts,
            FileSystem& fs = realFileSystem(), TextEncoding encoding = TextEncoding::Windows1252);

// The state a name lookup or a save leaves for its caller: nothing is shown, a failure leaves
// its box text here.
class DialogTlk {
public:
    std::vector<std::string> TlkRequest; // UTF-8 texts, or references as decimal text
    std::vector<std::string> TlkResult;
    bool TlkFailed = false;
    std::string TlkErrorText; // when TlkFailed: the whole text of the error box
    TextEncoding TlkEncoding = TextEncoding::Windows1252; // of the table's texts

    // Takes the outcome of a typed call: clears TlkFailed, or sets it with the error's text.
    void noteFailure(const TlkError& error);
};

} // namespace tavrin
