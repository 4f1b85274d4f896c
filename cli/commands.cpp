/*
 * Runs show, set, the RVH export and the string table commands, and holds the helpers that other
 * commands share with them. Show, set and the export go the same way: parse the words, find the
 * game's string tables, read the character file, then print, save or pack it. Helpers that return
 * std::expected carry an exit status as their error, so a command returns it as it stands. Results
 * go to standard output and messages to standard error, which lets a script read the one without
 * the other.
 */
#include "commands.h"

#include "cli/assignments.h"
#include "cli/command_line.h"
#include "cli/command_resources.h"
#include "cli/command_sections.h"
#include "cli/command_show.h"
#include "cli/json.h"
#include "cli/record_json.h"
#include "cli/usage.h"
#include "model/character_reader.h"
#include "model/character_writer.h"
#include "model/dialog_tlk.h"
#include "model/ee_install.h"
#include "model/game_files.h"
#include "model/path_lookup.h"
#include "model/path_text.h"
#include "model/rvh_export.h"
#include "model/shown_text.h"
#include "model/text_codec.h"
#include "platform/game_directory.h"
#include "tables/class_rules.h"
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

constexpr std::string_view kNotACreatureFile = "Only a creature file can be exported to RVH.";
constexpr std::string_view kUpdatingTlk = "Updating DIALOG.TLK";
constexpr std::string_view kProfileNeedsEeGame =
    "--profile is for an Enhanced Edition game: the folder of --game holds no chitin.key and "
    "engine.lua.";

} // namespace

// A message box's text on standard error; the carriage return (and line feed) that parts its
// lines ends a line.
void tell(std::string_view text) {
    std::string lines;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            continue; // the line feed ends the line
        // A carriage return alone also ends a line: "a\rb\r\nc" comes out as three lines, a, b and
        // c.
        lines += text[at] == '\r' ? '\n' : text[at];
    }
    std::cerr << lines << '\n';
}

// Returns the status so that a command can tell and leave in one statement.
int failed(std::string_view text) {
    tell(text);
    return kFailed;
}

namespace {

// Tells why the file was not opened: a file that is not a regular file is named first.
int refusedOpen(const fs::path& file, OpenFailure failure) {
    if (failure == OpenFailure::NotRegularFile)
        tell(describeFailure(file, notRegularFileError()));
    return failed(messageFor(failure).text);
}

// A game without a second table gets an empty path, which is how GameTexts marks its absence.
GameTexts textsOf(const GameFiles& files, const fs::path& gameFolder) {
    return {files.dialogTlk, files.encoding, files.dialogFTlk.value_or(fs::path()), gameFolder,
            files.characters};
}

} // namespace

// The order of the tests matters: --profile without --game is a usage error, an Enhanced Edition
// folder is taken next, and only then is a leftover --profile known to belong to a game that has
// no profiles.
std::expected<GameTexts, int> gameTextsFor(const Arguments& arguments) {
    if (arguments.profile && !arguments.game)
        return std::unexpected(usage());
    if (arguments.game && isEeInstallFolder(*arguments.game)) {
        const auto install =
            readEeInstall(*arguments.game, {userFolders().dataHome}, arguments.profile);
        if (!install)
            return std::unexpected(failed(install.error()));
        return textsOf(eeGameFiles(*install), install->folder);
    }
    if (arguments.profile)
        return std::unexpected(failed(kProfileNeedsEeGame));
    fs::path folder;
    if (arguments.game) {
        folder = *arguments.game;
    } else {
        // Its message does not end the command: the text is told, and the folder that the lookup
        // gave is used all the same.
        const GamePathLookup lookup = lookUpGamePath();
        if (lookup.message)
            tell(*lookup.message);
        folder = lookup.GameDirectory;
    }
    return textsOf(classicGameFiles(folder), folder);
}

std::expected<OpenedFile, int> openFile(const fs::path& file, const GameTexts& texts) {
    DialogTlk tlk;
    auto opened = readCharacterFile(file, texts.tlkPath, tlk, realFileSystem(), texts.encoding);
    if (!opened)
        return std::unexpected(refusedOpen(file, opened.error()));
    // Not an error here, as the rest of the record was read. exportRvhCommand, which cannot do
    // without the name, reads its file itself.
    if (tlk.TlkFailed)
        tell(tlk.TlkErrorText);
    // `opened` is an lvalue, so without the move the whole record would be copied into the result.
    return std::move(*opened);
}

namespace {

// A string reference: a whole number from 0 to 4294967295, written in decimal.
std::optional<std::uint32_t> referenceOf(std::string_view text) {
    // The unsigned type sets the range: from_chars takes no minus sign for it and reports
    // 4294967296 as out of range, so both give nullopt.
    std::uint32_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// Refuses the words that `accepts` does not take, telling why; true when all are taken.
template <class Accepts>
bool allAccepted(std::span<const std::string> words, Accepts accepts, std::string_view refusal) {
    // Does not stop at the first bad word, so one run names every word that has to be corrected.
    bool all = true;
    for (const std::string& word : words)
        if (!accepts(word)) {
            tell(refusalOf(word, refusal));
            all = false;
        }
    return all;
}

int tlkGet(const fs::path& table, std::span<const std::string> words) {
    if (!allAccepted(
            words, [](const std::string& w) { return referenceOf(w).has_value(); },
            "not a string reference"))
        return kFailed;
    std::vector<std::uint32_t> references;
    // Dereferenced without a test because allAccepted has already put each word through
    // referenceOf.
    for (const std::string& word : words)
        references.push_back(*referenceOf(word));
    const auto texts = readTexts(table, references);
    if (!texts)
        return failed(texts.error().boxText());
    // Written as JSON strings, so a text with line breaks still takes one line and the lines match
    // the references in order.
    for (const std::string& text : *texts)
        std::cout << jsonString(text) << '\n';
    return kSucceeded;
}

int tlkAppend(const fs::path& table, std::span<const std::string> words) {
    // All texts are checked before the table is touched; one that does not fit keeps the others
    // from being appended as well.
    if (!allAccepted(words, fitsWindows1252, "a character that Windows-1252 cannot hold"))
        return kFailed;
    const auto references = appendTexts(table, words);
    if (!references)
        return failed(references.error().boxText());
    for (const std::uint32_t reference : *references)
        std::cout << reference << '\n';
    return kSucceeded;
}

constexpr std::array kGameOptions = {Option::Game, Option::Profile};
constexpr std::array kSetOptions = {Option::Game, Option::Profile, Option::Output,
                                    Option::Unchecked};

} // namespace

int showCommand(std::span<const std::string> words) {
    if (namesCharacterOfSave(words))
        return showMemberCommand(words);
    // --json-lines, a word without a value, stands anywhere once.
    std::vector<std::string> rest(words.begin(), words.end());
    // remove moves the other words to the front and returns the leftover tail, one place for each
    // --json-lines found. Whether it is empty has to be read before the erase, which makes its
    // iterators invalid.
    const auto lines = std::ranges::remove(rest, std::string_view("--json-lines"));
    const bool jsonLines = !lines.empty();
    rest.erase(lines.begin(), lines.end());
    const auto arguments = parseArguments(rest, kGameOptions);
    // The difference in size is the number of --json-lines words taken out; two or more are a
    // usage error.
    if (!arguments || arguments->positional.empty() || words.size() - rest.size() > 1)
        return usage();
    const auto texts = gameTextsFor(*arguments);
    if (!texts)
        return texts.error();
    // With --json-lines even a single file goes through showFiles, so its line has the same "File"
    // key as those of many files.
    if (jsonLines || arguments->positional.size() > 1)
        return showFiles(arguments->positional, *texts, jsonLines);
    const auto opened = openFile(pathFromUtf8(arguments->positional[0]), *texts);
    if (!opened)
        return opened.error();
    // Names are looked up for a single file only. When there are none, the null pointer makes
    // sectionsJson leave out the Name keys.
    const auto names = gameNamesOf(*texts, opened->record.Sections);
    std::cout << recordJson(*opened, names ? &*names : nullptr);
    return kSucceeded;
}

int setCommand(std::span<const std::string> words) {
    if (namesCharacterOfSave(words))
        return setMemberCommand(words);
    const auto arguments = parseArguments(words, kSetOptions);
    if (!arguments || arguments->positional.empty())
        return usage();
    const fs::path file = pathFromUtf8(arguments->positional[0]);
    const auto texts = gameTextsFor(*arguments);
    if (!texts)
        return texts.error();
    // Not const, since the pairs change the record in place.
    auto opened = openFile(file, *texts);
    if (!opened)
        return opened.error();

    std::vector<std::string> fieldPairs;
    // The first positional word is the file, the rest are pairs. Those for proficiencies are
    // applied here, and what is left in fieldPairs goes to applyAssignments, so refusals of
    // proficiencies are told first, whatever the order typed.
    auto refusals = applySectionAssignments(std::span(arguments->positional).subspan(1),
                                            opened->record, fieldPairs);
    for (std::string& refusal : applyAssignments(fieldPairs, opened->kind, opened->record,
                                                 texts->encoding, arguments->unchecked))
        refusals.push_back(std::move(refusal));
    for (const std::string& refusal : refusals)
        tell(refusal);
    // One refused pair stops the save for all of them: the record may hold the accepted values by
    // now, but it is dropped and the file stays as it was.
    if (!refusals.empty())
        return kFailed;

    const SaveRequest request{file,
                              arguments->output.value_or(file),
                              opened->kind,
                              opened->record,
                              texts->tlkPath,
                              texts->encoding,
                              texts->dialogFTlkPath};
    // Functions handed to the save so that it can report on the string table through standard
    // error; the model code does not write there itself.
    const SaveSteps steps{[] { tell(kUpdatingTlk); },
                          [](const std::string& errorText) { tell(errorText); }};
    DialogTlk tlk;
    if (auto saved = saveCharacterFile(request, tlk, steps); !saved)
        return failed(withReason(kSaveErrorText, saved.error()));
    return kSucceeded;
}

int exportRvhCommand(std::span<const std::string> words) {
    const auto arguments = parseArguments(words, kGameOptions);
    if (!arguments || arguments->positional.size() != 2)
        return usage();
    const fs::path file = pathFromUtf8(arguments->positional[0]);
    const auto texts = gameTextsFor(*arguments);
    if (!texts)
        return texts.error();
    // Reads the file directly and not through openFile, which tells a failed name lookup but does
    // not hand it on. Here `tlk` is needed afterwards to decide whether the export can go ahead.
    DialogTlk tlk;
    const auto opened =
        readCharacterFile(file, texts->tlkPath, tlk, realFileSystem(), texts->encoding);
    if (!opened)
        return refusedOpen(file, opened.error());
    if (opened->kind != FileKind::Creature)
        return failed(kNotACreatureFile);
    // The package holds the name twice; without the table there is no name to put there.
    if (tlk.TlkFailed) {
        tell(tlk.TlkErrorText);
        return failed(kRvhErrorText);
    }
    const fs::path package = rvhPackagePath(pathFromUtf8(arguments->positional[1]));
    // The name ends at its first zero character and loses the spaces around it. It is a view, so
    // `opened` has to live until exportRvh returns.
    const std::string_view name = trimSpaces(cutAtZero(opened->record.Name));
    // The package is made from the file on disk; the record that was read serves only for its kind
    // and its name.
    if (auto exported = exportRvh(file, utf8Of(file.filename()), name, package); !exported)
        return failed(withReason(kRvhErrorText, exported.error()));
    std::cout << shownPath(package) << '\n';
    return kSucceeded;
}

int tlkCommand(std::span<const std::string> words) {
    // Needs get or append, the table and at least one more word. The words do not go through
    // parseArguments, so a text to append may begin with dashes.
    if (words.size() < 3)
        return usage();
    const fs::path table = pathFromUtf8(words[1]);
    const auto rest = words.subspan(2);
    if (words[0] == "get")
        return tlkGet(table, rest);
    if (words[0] == "append")
        return tlkAppend(table, rest);
    return usage();
}

} // namespace tavrin::cli
