// The saved games: listing them, showing and setting a character of one, exporting one as a
// character file.

#include "cli/assignments.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/json.h"
#include "cli/record_json.h"
#include "cli/usage.h"
#include "model/ee_install.h"
#include "model/path_text.h"
#include "model/saved_games.h"
#include "platform/game_directory.h"
#include "tables/class_rules.h"
#include "tables/value_tables.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <iostream>
#include <optional>
#include <string_view>

namespace tavrin::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUpdatingTlk = "Updating DIALOG.TLK";

using Choice = SaveChoice;

// The choice taken out of the words; nullopt when there is none or it is malformed (then
// `malformed` is set).
std::optional<Choice> takeChoice(std::span<const std::string> words, std::vector<std::string>& rest,
                                 bool& malformed) {
    std::optional<Choice> choice;
    malformed = false;
    // Other words go to rest in their order, ready for parseArguments, which would refuse --member
    // and --npc.
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] != "--member" && words[i] != "--npc") {
            rest.push_back(words[i]);
            continue;
        }
        const auto taken =
            saveChoice(words[i], i + 1 < words.size() ? words[i + 1] : std::string_view());
        // A second choice is malformed even when well written, as in "--member 1 --npc 2". An
        // option at the end of the line gets an empty number, which saveChoice refuses.
        if (choice || !taken) {
            malformed = true;
            return std::nullopt;
        }
        choice = taken;
        // Steps over the number, which would otherwise land in rest as a positional word.
        ++i;
    }
    return choice;
}

constexpr std::array kGameOptions = {Option::Game, Option::Profile};

// Why the saved game has no such character, nullopt when it has.
std::optional<std::string> missingCharacter(const SavedGame& game, Choice choice) {
    // The index counts from 0 and the message from 1: with two party members, --member 3 has index
    // 2, which is not below 2, and the answer is "The saved game has 2 party members, no number
    // 3."
    const auto& list = choice.inParty ? game.party() : game.others();
    if (choice.index < list.size())
        return std::nullopt;
    const bool one = list.size() == 1;
    const std::string_view held =
        choice.inParty ? (one ? " party member" : " party members")
                       : (one ? " character outside the party" : " characters outside the party");
    return "The saved game has " + std::to_string(list.size()) + std::string(held) +
           ", no number " + std::to_string(choice.index + 1) + ".";
}

// The saved game and its character named by the command line.
struct Chosen {
    fs::path gam;
    SavedGame game;
    Choice choice;
    GameTexts texts;
    Arguments arguments;
};

// The error is an exit status whose message is already out, so callers return it as it is. The
// command line is checked in full before the game's texts and the saved game are read.
std::expected<Chosen, int> choose(std::span<const std::string> words, std::size_t positional,
                                  std::span<const Option> options, bool takesPairs = false) {
    std::vector<std::string> rest;
    bool malformed = false;
    const auto choice = takeChoice(words, rest, malformed);
    // No choice and a malformed one end alike in the usage text, so malformed needs no look here.
    if (!choice)
        return std::unexpected(usage());
    auto arguments = parseArguments(rest, options);
    // positional is the exact number of words wanted, or the least number when FIELD=VALUE pairs
    // may follow.
    if (!arguments || arguments->positional.size() < positional ||
        (!takesPairs && arguments->positional.size() != positional))
        return std::unexpected(usage());
    auto texts = gameTextsFor(*arguments);
    if (!texts)
        return std::unexpected(texts.error());
    const fs::path gam = pathFromUtf8(arguments->positional[0]);
    auto game = readSavedGame(gam);
    if (!game)
        return std::unexpected(failed(game.error().text));
    // Settles that the index is in range; readCharacter and exportChrCommand dereference the
    // character without a check of their own.
    if (const auto missing = missingCharacter(*game, *choice))
        return std::unexpected(failed(*missing));
    return Chosen{gam, std::move(*game), *choice, std::move(*texts), std::move(*arguments)};
}

std::expected<MemberRecord, int> readCharacter(const SavedGame& game, Choice choice,
                                               const GameTexts& texts) {
    DialogTlk tlk;
    // Dereferences the character unchecked, so missingCharacter must have passed for this game and
    // choice first.
    auto member = readMember(game, *game.character(choice.inParty, choice.index), texts.tlkPath,
                             tlk, texts.encoding);
    if (!member)
        return std::unexpected(failed(member.error().text));
    return std::move(*member);
}

std::expected<MemberRecord, int> readChosen(const Chosen& chosen) {
    return readCharacter(chosen.game, chosen.choice, chosen.texts);
}

// Whole seconds since the start of 1970 in UTC, the epoch of system_clock.
std::int64_t now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string saveJson(const SaveEntry& save) {
    std::string out = "{\"name\": " + jsonString(save.name) +
                      ", \"kind\": " + jsonString(save.kind) +
                      ", \"folder\": " + jsonString(shownPath(save.folder)) +
                      ", \"time\": " + jsonString(timeText(save.time)) + ", \"party\": [";
    for (std::size_t i = 0; i < save.party.size(); ++i)
        out += (i == 0 ? "" : ", ") + jsonString(save.party[i]);
    out += "]";
    // The error key is there just for a save that has one; the other keys are written for every
    // save.
    if (!save.error.empty())
        out += ", \"error\": " + jsonString(save.error);
    return out + "}";
}

} // namespace

std::optional<SaveChoice> saveChoice(std::string_view option, std::string_view number) {
    if (option != "--member" && option != "--npc")
        return std::nullopt;
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The whole word must be a number: "12x" stops before its end, and "-1" and "+1" do not parse
    // as unsigned. 0 is refused because value - 1 would wrap round to the largest index; "3" gives
    // index 2.
    if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
        value == 0)
        return std::nullopt;
    return SaveChoice{option == "--member", value - 1};
}

std::expected<OpenedFile, int> openCharacterOfSave(const fs::path& gam, SaveChoice choice,
                                                   const GameTexts& texts) {
    const auto game = readSavedGame(gam);
    if (!game)
        return std::unexpected(failed(game.error().text));
    if (const auto missing = missingCharacter(*game, choice))
        return std::unexpected(failed(*missing));
    auto member = readCharacter(*game, choice, texts);
    if (!member)
        return std::unexpected(member.error());
    // Passed on as a creature file, so that diff can compare a saved character with a file through
    // the same type.
    return OpenedFile{FileKind::Creature, std::move(member->record)};
}

bool namesCharacterOfSave(std::span<const std::string> words) {
    // Looks for the option word alone; whether a usable number follows is left to saveChoice.
    return std::ranges::any_of(
        words, [](const std::string& word) { return word == "--member" || word == "--npc"; });
}

int savesCommand(std::span<const std::string> words) {
    const auto arguments = parseArguments(words, kGameOptions);
    // A profile without --game is malformed, so the message below about the folder of --game has a
    // folder to speak of.
    if (!arguments || !arguments->positional.empty() || (arguments->profile && !arguments->game))
        return usage();
    std::vector<fs::path> folders;
    TextEncoding encoding = TextEncoding::Windows1252;
    // The kind of install decides both where the saves are sought and how their text is read:
    // UTF-8 for the Enhanced Edition, Windows-1252 otherwise.
    if (arguments->game && isEeInstallFolder(*arguments->game)) {
        const auto install =
            readEeInstall(*arguments->game, {userFolders().dataHome}, arguments->profile);
        if (!install)
            return failed(install.error());
        folders = profileSaveFolders(install->profile);
        encoding = TextEncoding::Utf8;
    } else {
        if (arguments->profile)
            return failed("--profile is for an Enhanced Edition game: the folder of --game holds "
                          "no chitin.key and engine.lua.");
        fs::path game;
        if (arguments->game) {
            game = *arguments->game;
        } else {
            const GamePathLookup lookup = lookUpGamePath();
            // A message from the lookup does not end the command; the listing goes on with the
            // directory that came with it.
            if (lookup.message)
                std::cerr << *lookup.message << '\n';
            game = lookup.GameDirectory;
        }
        folders = classicSaveFolders(game);
    }
    const auto saves = listSaves(folders, encoding);
    std::cout << "[";
    for (std::size_t i = 0; i < saves.size(); ++i)
        std::cout << (i == 0 ? "\n  " : ",\n  ") << saveJson(saves[i]);
    // Without saves the output is "[]" on one line, still valid JSON, and the command succeeds.
    std::cout << (saves.empty() ? "]\n" : "\n]\n");
    return kSucceeded;
}

int showMemberCommand(std::span<const std::string> words) {
    const auto chosen = choose(words, 1, kGameOptions);
    if (!chosen)
        return chosen.error();
    const auto member = readChosen(*chosen);
    if (!member)
        return member.error();
    std::cout << recordJson(OpenedFile{FileKind::Creature, member->record});
    return kSucceeded;
}

int setMemberCommand(std::span<const std::string> words) {
    const auto chosen = choose(words, 1, kGameOptions, true);
    if (!chosen)
        return chosen.error();
    auto member = readChosen(*chosen);
    if (!member)
        return member.error();
    // The first positional word is the saved game, the rest are pairs. With no pairs the span is
    // empty and the character is saved as read.
    const auto pairs = std::span(chosen->arguments.positional).subspan(1);
    // unchecked stays false, and kGameOptions does not admit --unchecked either, so the window's
    // ranges hold for saved characters.
    const auto refusals =
        applyAssignments(pairs, FileKind::Creature, member->record, chosen->texts.encoding);
    for (const std::string& refusal : refusals)
        std::cerr << refusal << '\n';
    // Every refusal is printed before this stops, so one run shows them all, and one refused pair
    // keeps the whole set from being saved.
    if (!refusals.empty())
        return kFailed;

    MemberSave request;
    request.gam = chosen->gam;
    // Points into chosen, which must therefore stay alive and unmoved until saveMember returns.
    request.asRead = &chosen->game;
    request.inParty = chosen->choice.inParty;
    request.index = chosen->choice.index;
    request.record = member->record;
    // Handed back as readMember gave it; the assignments work on the record and do not touch it.
    request.creatureGold = member->creatureGold;
    request.tlkPath = chosen->texts.tlkPath;
    request.dialogFTlkPath = chosen->texts.dialogFTlkPath;
    request.encoding = chosen->texts.encoding;
    request.backupsFolder = saveBackupsFolder(userFolders().dataHome);
    request.now = now();
    // Progress and errors of the save go to standard error, which leaves standard output to the
    // line naming the backup.
    const SaveSteps steps{[] { std::cerr << kUpdatingTlk << '\n'; },
                          [](const std::string& errorText) { std::cerr << errorText << '\n'; }};
    // A new table for the save, since the one used for reading ended with readCharacter.
    DialogTlk tlk;
    const auto saved = saveMember(request, tlk, steps);
    if (!saved)
        return failed(saved.error().text);
    std::cout << "The earlier BALDUR.gam is kept in " << shownPath(saved->backup) << '\n';
    return kSucceeded;
}

int exportChrCommand(std::span<const std::string> words) {
    // Wants exactly two words, the saved game and the file to write. choose also resolves the
    // game's texts, so a bad --game stops the export although the texts are not used below.
    const auto chosen = choose(words, 2, kGameOptions);
    if (!chosen)
        return chosen.error();
    const fs::path out = pathFromUtf8(chosen->arguments.positional[1]);
    // Exports straight from the saved game as read, without going through readMember and its
    // record.
    const auto written = exportCharacterFile(
        chosen->game, *chosen->game.character(chosen->choice.inParty, chosen->choice.index), out);
    if (!written)
        return failed(written.error().text);
    std::cout << shownPath(out) << '\n';
    return kSucceeded;
}

} // namespace tavrin::cli
