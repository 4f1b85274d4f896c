// diff: the values that differ between two character or creature files or characters of saved
// games.
#include "cli/command_resources.h"
#include "cli/commands.h"
#include "cli/json.h"
#include "cli/usage.h"
#include "model/path_text.h"
#include "tables/field_changes.h"

#include <array>
#include <iostream>
#include <optional>
#include <string_view>

namespace tavrin::cli {
namespace {

constexpr std::array kDiffOptions = {Option::Game, Option::Profile};

void printLines(const std::vector<FieldChange>& changes) {
    for (const FieldChange& change : changes)
        std::cout << change.key << ": " << valueText(change.before) << " -> "
                  << valueText(change.after) << '\n';
}

void printJson(const std::vector<FieldChange>& changes) {
    std::cout << '[';
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const FieldChange& change = changes[i];
        std::cout << (i == 0 ? "\n" : ",\n") << "  {\"Field\": " << jsonString(change.key)
                  << ", \"Label\": " << jsonString(change.label)
                  << ", \"Old\": " << jsonString(change.before)
                  << ", \"New\": " << jsonString(change.after) << '}';
    }
    std::cout << (changes.empty() ? "]\n" : "\n]\n");
}

// One side of the comparison: a character or creature file, or a saved game's BALDUR.gam and
// the character the --member or --npc after it chooses.
struct Side {
    std::string path;
    std::optional<SaveChoice> choice;
};

struct DiffLine {
    std::vector<Side> sides;
    bool json = false;
    Arguments arguments;
};

// nullopt for a malformed command line: not two sides, a choice before any side or two for one
// side, a repeated --json, an option diff does not take.
std::optional<DiffLine> parseDiffLine(std::span<const std::string> words) {
    DiffLine line;
    std::vector<std::string> options;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        const std::string_view next = i + 1 < words.size() ? words[i + 1] : std::string_view();
        if (word == "--json") {
            if (line.json)
                return std::nullopt;
            line.json = true;
        } else if (word == "--member" || word == "--npc") {
            const auto choice = saveChoice(word, next);
            if (!choice || line.sides.empty() || line.sides.back().choice)
                return std::nullopt;
            line.sides.back().choice = choice;
            ++i;
        } else if (word.starts_with("--")) {
            options.push_back(word);
            if (i + 1 < words.size())
                options.emplace_back(words[++i]);
        } else {
            line.sides.push_back({word, std::nullopt});
        }
    }
    auto arguments = parseArguments(options, kDiffOptions);
    if (!arguments || !arguments->positional.empty() || line.sides.size() != 2)
        return std::nullopt;
    line.arguments = std::move(*arguments);
    return line;
}

std::expected<OpenedFile, int> openSide(const Side& side, const GameTexts& texts) {
    const auto path = pathFromUtf8(side.path);
    return side.choice ? openCharacterOfSave(path, *side.choice, texts) : openFile(path, texts);
}

} // namespace

int diffCommand(std::span<const std::string> words) {
    const auto line = parseDiffLine(words);
    if (!line)
        return usage();
    const auto texts = gameTextsFor(line->arguments);
    if (!texts)
        return texts.error();
    const auto first = openSide(line->sides[0], *texts);
    if (!first)
        return first.error();
    const auto second = openSide(line->sides[1], *texts);
    if (!second)
        return second.error();
    // The game's own names of the items and spells of both, as show gives them.
    CreatureSections both = first->record.Sections;
    for (const auto& [into, from] : {std::pair{&both.items, &second->record.Sections.items},
                                     {&both.knownSpells, &second->record.Sections.knownSpells},
                                     {&both.memorized, &second->record.Sections.memorized}})
        into->insert(into->end(), from->begin(), from->end());
    const std::optional<GameNames> names = gameNamesOf(*texts, both);
    const std::vector<FieldChange> changes = fieldChanges(
        first->record, second->record, ChangeScope::All, names ? names->naming() : CodeNaming{});
    if (line->json)
        printJson(changes);
    else
        printLines(changes);
    return changes.empty() ? kSucceeded : kFailed;
}

} // namespace tavrin::cli
