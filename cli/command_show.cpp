// show of many files in one process: one JSON array, or one object a line, an entry for every
// file in the order given, a file that cannot be opened an entry with its error.
#include "cli/command_show.h"

#include "cli/commands.h"
#include "cli/json.h"
#include "cli/record_json.h"
#include "model/character_reader.h"
#include "model/dialog_tlk.h"
#include "model/file_system.h"
#include "model/path_text.h"

#include <algorithm>
#include <iostream>
#include <set>
#include <string_view>

namespace tavrin::cli {
namespace {

// The object without its line breaks and indentation; strings keep theirs, escaped already.
std::string onOneLine(std::string_view json) {
    std::string line;
    line.reserve(json.size());
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            line += c;
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '\n') {
            while (i + 1 < json.size() && json[i + 1] == ' ')
                ++i;
            if (!line.empty() && line.back() == ',')
                line += ' ';
            continue;
        }
        inString = c == '"';
        line += c;
    }
    return line;
}

// What a single show tells on standard error about a file it cannot open, its lines parted by
// line ends.
std::string openError(const std::filesystem::path& file, OpenFailure failure) {
    std::string text;
    if (failure == OpenFailure::NotRegularFile)
        text = describeFailure(file, notRegularFileError()) + "\n";
    text += messageFor(failure).text;
    std::ranges::replace(text, '\r', '\n');
    return text;
}

// One entry: "File" first, then the object show prints for the file, or the error.
std::string entryFor(const std::string& name, const GameTexts& texts,
                     std::set<std::string>& toldLookups, bool& anyFailed) {
    const std::filesystem::path file = pathFromUtf8(name);
    DialogTlk tlk;
    const auto opened =
        readCharacterFile(file, texts.tlkPath, tlk, realFileSystem(), texts.encoding);
    std::string entry = "{\n  \"File\": " + jsonString(name) + ",\n";
    if (!opened) {
        anyFailed = true;
        return entry + "  \"Error\": " + jsonString(openError(file, opened.error())) + "\n}";
    }
    // A failed name lookup is told as a single show tells it, once for the run.
    if (tlk.TlkFailed && toldLookups.insert(tlk.TlkErrorText).second)
        tell(tlk.TlkErrorText);
    std::string record = recordJson(*opened);
    record.pop_back(); // the line end after the object
    return entry + record.substr(2);
}

} // namespace

int showFiles(std::span<const std::string> files, const GameTexts& texts, bool jsonLines) {
    std::set<std::string> toldLookups;
    bool anyFailed = false;
    if (!jsonLines)
        std::cout << "[\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string entry = entryFor(files[i], texts, toldLookups, anyFailed);
        if (jsonLines)
            std::cout << onOneLine(entry) << '\n';
        else
            std::cout << entry << (i + 1 < files.size() ? ",\n" : "\n");
    }
    if (!jsonLines)
        std::cout << "]\n";
    std::cout.flush();
    return anyFailed ? kFailed : kSucceeded;
}

} // namespace tavrin::cli
