#include "commands.h"

#include "cli/assignments.h"
#include "cli/command_line.h"
#include "cli/json.h"
#include "cli/record_json.h"
#include "cli/usage.h"
#include "model/character_reader.h"
#include "model/character_writer.h"
#include "model/dialog_tlk.h"
#include "model/ee_install.h"
#include "model/game_files.h"
#include "model/path_lookup.h"
#include "model/rvh_export.h"
#include "model/shown_text.h"
#include "model/text_codec.h"
#include "shell/game_directory.h"
#include "tables/value_tables.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iostream>
#include <optional>
#include <string_view>

namespace tavrin::cli {
namespace {

namespace fs = std::filesystem;

constexpr int kRangerEntry = 11;
constexpr int kClericRangerEntry = 17;
constexpr int kFemaleEntry = 1;
constexpr std::string_view kNotACreatureFile = "Only a creature file can be exported to RVH.";
constexpr std::string_view kUpdatingTlk = "Updating DIALOG.TLK";
constexpr std::string_view kProfileNeedsEeGame =
    "--profile is for an Enhanced Edition game: the folder of --game holds no chitin.key and "
    "engine.lua.";

// A message box's text on standard error; the carriage return that parts its lines ends a line.
void tell(std::string_view text) {
    std::string line(text);
    std::ranges::replace(line, '\r', '\n');
    std::cerr << line << '\n';
}

int failed(std::string_view text) {
    tell(text);
    return kFailed;
}

// The string table of the game and the encoding of its names.
struct GameTexts {
    fs::path tlkPath;
    TextEncoding encoding = TextEncoding::Windows1252;
};

// The game folder given (an Enhanced Edition install when it holds chitin.key and engine.lua),
// else the game directory; the error is the exit status.
std::expected<GameTexts, int> gameTextsFor(const Arguments& arguments) {
    if (arguments.profile && !arguments.game)
        return std::unexpected(usage());
    if (arguments.game && isEeInstallFolder(*arguments.game)) {
        const auto install =
            readEeInstall(*arguments.game, {userFolders().dataHome}, arguments.profile);
        if (!install)
            return std::unexpected(failed(install.error()));
        return GameTexts{eeGameFiles(*install).dialogTlk, TextEncoding::Utf8};
    }
    if (arguments.profile)
        return std::unexpected(failed(kProfileNeedsEeGame));
    fs::path folder;
    if (arguments.game) {
        folder = *arguments.game;
    } else {
        const GamePathLookup lookup = lookUpGamePath();
        if (lookup.message)
            tell(*lookup.message);
        folder = lookup.GameDirectory;
    }
    return GameTexts{classicGameFiles(folder).dialogTlk};
}

// Reads the file; a failed name lookup is told and leaves the name empty.
std::expected<OpenedFile, int> openFile(const fs::path& file, const GameTexts& texts) {
    DialogTlk tlk;
    auto opened = readCharacterFile(file, texts.tlkPath, tlk, realFileSystem(), texts.encoding);
    if (!opened)
        return std::unexpected(failed(messageFor(opened.error()).text));
    if (tlk.TlkFailed)
        tell(tlk.TlkErrorText);
    return std::move(*opened);
}

SaveFacts factsOf(const CharacterRecord& record) {
    const auto classEntry = entryForCode(CodedList::Class, record.ClassCode);
    return {classEntry == kRangerEntry || classEntry == kClericRangerEntry,
            entryForCode(CodedList::Gender, record.Gender) == kFemaleEntry};
}

// A string reference: a whole number from 0 to 4294967295, written in decimal.
bool isReference(std::string_view text) {
    std::uint32_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

std::string asItIs(std::string_view text) {
    return std::string(text);
}

// One of the two table commands: what each word must be, and how each result is printed.
struct TableCommand {
    std::string_view choice; // of ReadOrWriteReferences
    bool (*accepts)(std::string_view word);
    std::string_view refusal; // why a word is refused
    std::string (*printed)(std::string_view result);
};

constexpr TableCommand kTlkGet{"Read", isReference, "not a string reference", jsonString};
constexpr TableCommand kTlkAppend{"Write", fitsWindows1252,
                                  "a character that Windows-1252 cannot hold", asItIs};

int runTable(const TableCommand& command, const fs::path& table,
             std::span<const std::string> words) {
    bool refused = false;
    for (const std::string& word : words)
        if (!command.accepts(word)) {
            tell(refusalOf(word, command.refusal));
            refused = true;
        }
    if (refused)
        return kFailed;
    DialogTlk tlk;
    tlk.TlkRequest.assign(words.begin(), words.end());
    tlk.ReadOrWriteReferences(command.choice, static_cast<int>(words.size()), table);
    if (tlk.TlkFailed)
        return failed(tlk.TlkErrorText);
    for (const std::string& result : tlk.TlkResult)
        std::cout << command.printed(result) << '\n';
    return kSucceeded;
}

constexpr std::array kGameOptions = {Option::Game, Option::Profile};
constexpr std::array kGameAndOutputOptions = {Option::Game, Option::Profile, Option::Output};

} // namespace

int showCommand(std::span<const std::string> words) {
    const auto arguments = parseArguments(words, kGameOptions);
    if (!arguments || arguments->positional.size() != 1)
        return usage();
    const auto texts = gameTextsFor(*arguments);
    if (!texts)
        return texts.error();
    const auto opened = openFile(arguments->positional[0], *texts);
    if (!opened)
        return opened.error();
    std::cout << recordJson(*opened);
    return kSucceeded;
}

int setCommand(std::span<const std::string> words) {
    const auto arguments = parseArguments(words, kGameAndOutputOptions);
    if (!arguments || arguments->positional.empty())
        return usage();
    const fs::path file = arguments->positional[0];
    const auto texts = gameTextsFor(*arguments);
    if (!texts)
        return texts.error();
    auto opened = openFile(file, *texts);
    if (!opened)
        return opened.error();

    const auto pairs = std::span(arguments->positional).subspan(1);
    const auto refusals = applyAssignments(pairs, opened->kind, opened->record, texts->encoding);
    for (const std::string& refusal : refusals)
        tell(refusal);
    if (!refusals.empty())
        return kFailed;

    const SaveRequest request{file,           arguments->output.value_or(file), opened->kind,
                              opened->record, factsOf(opened->record),          texts->tlkPath,
                              texts->encoding};
    const SaveSteps steps{[] { tell(kUpdatingTlk); },
                          [](const std::string& errorText) { tell(errorText); }};
    DialogTlk tlk;
    if (!saveCharacterFile(request, tlk, steps))
        return failed(kSaveErrorText);
    return kSucceeded;
}

int exportRvhCommand(std::span<const std::string> words) {
    const auto arguments = parseArguments(words, kGameOptions);
    if (!arguments || arguments->positional.size() != 2)
        return usage();
    const fs::path file = arguments->positional[0];
    const auto texts = gameTextsFor(*arguments);
    if (!texts)
        return texts.error();
    DialogTlk tlk;
    const auto opened =
        readCharacterFile(file, texts->tlkPath, tlk, realFileSystem(), texts->encoding);
    if (!opened)
        return failed(messageFor(opened.error()).text);
    if (opened->kind != FileKind::Creature)
        return failed(kNotACreatureFile);
    // The package holds the name twice; without the table there is no name to put there.
    if (tlk.TlkFailed) {
        tell(tlk.TlkErrorText);
        return failed(kRvhErrorText);
    }
    const fs::path package = rvhPackagePath(arguments->positional[1]);
    const std::string_view name = trimSpaces(cutAtZero(opened->record.Name));
    if (!exportRvh(file, file.filename().string(), name, package))
        return failed(kRvhErrorText);
    std::cout << package.string() << '\n';
    return kSucceeded;
}

int tlkCommand(std::span<const std::string> words) {
    if (words.size() < 3)
        return usage();
    const fs::path table = words[1];
    const auto rest = words.subspan(2);
    if (words[0] == "get")
        return runTable(kTlkGet, table, rest);
    if (words[0] == "append")
        return runTable(kTlkAppend, table, rest);
    return usage();
}

} // namespace tavrin::cli
