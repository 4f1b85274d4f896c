/*
 * Lists a game's items or spells as JSON and finds the names of those a creature holds. Both ways
 * build a GameCatalog from the resolved game texts and first ask whether its index has a key: the
 * listing fails without one, while the name lookup returns nullopt and lets its caller go on with
 * bare codes. Names are stored and looked up by upper-case code, so both sides must pass through
 * upperCaseCode.
 */
#include "cli/command_resources.h"

#include "cli/json.h"
#include "cli/usage.h"
#include "model/game_catalog.h"
#include "model/resource_key.h"
#include "model/text_codec.h"

#include <array>
#include <iostream>
#include <optional>
#include <vector>

namespace tavrin::cli {
namespace {

constexpr std::array kOptions = {Option::Game, Option::Profile};

std::string nameJson(const std::map<std::string, std::string, std::less<>>& names,
                     std::string_view code) {
    // The keys are in upper case, so a code in another case would miss its name without this
    // conversion.
    const auto found = names.find(upperCaseCode(code));
    return found == names.end() ? std::string("null") : jsonString(found->second);
}

std::string nameOf(const std::map<std::string, std::string, std::less<>>& names,
                   std::string_view code) {
    const auto found = names.find(upperCaseCode(code));
    return found == names.end() ? std::string() : found->second;
}

GameCatalog catalogOf(const GameTexts& texts) {
    return GameCatalog(ResourceIndex::load(texts.gameFolder), texts.tlkPath, texts.encoding);
}

// items|spells [--match TEXT] [--game DIR [--profile DIR]]
int listCommand(std::span<const std::string> words, bool spells) {
    std::vector<std::string> rest;
    std::optional<std::string> match;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] != "--match") {
            rest.push_back(words[i]);
            continue;
        }
        // A second --match, or one with no word after it, is malformed.
        if (match || i + 1 == words.size())
            return usage();
        match = words[++i];
    }
    const auto arguments = parseArguments(rest, kOptions);
    if (!arguments || !arguments->positional.empty())
        return usage();
    const auto texts = gameTextsFor(*arguments);
    if (!texts)
        return texts.error();
    GameCatalog catalog = catalogOf(*texts);
    // Without a key the first note becomes the error message, which counts on the catalog having
    // noted at least one.
    if (!catalog.index().hasKey())
        return failed(catalog.notes().front());
    const std::vector<GameEntry> entries = spells ? catalog.allSpells() : catalog.allItems();
    for (const std::string& note : catalog.notes())
        tell(note);

    std::string json = "[";
    bool first = true;
    for (const GameEntry& entry : entries) {
        if (match && !entryMatches(entry, *match))
            continue;
        json += first ? "\n" : ",\n";
        first = false;
        // The code is converted from Windows-1252 for the JSON, while the name goes in as the
        // catalog gives it.
        json += "  {\"Code\": " + jsonString(fromWindows1252(entry.code)) +
                ", \"Name\": " + jsonString(entry.name);
        if (spells)
            json += ", \"Level\": " + std::to_string(entry.level);
        json += "}";
    }
    // first is still true when no entry passed the filter, which then prints "[]" on one line.
    std::cout << json << (first ? "]\n" : "\n]\n");
    return kSucceeded;
}

} // namespace

std::string GameNames::itemJson(std::string_view code) const {
    return nameJson(items, code);
}

std::string GameNames::spellJson(std::string_view code) const {
    return nameJson(spells, code);
}

CodeNaming GameNames::naming() const {
    // Both functions capture this, so the GameNames must outlive the CodeNaming; diffCommand keeps
    // it in a local until its changes are computed.
    return {[this](std::string_view code) { return nameOf(items, code); },
            [this](std::string_view code) { return nameOf(spells, code); }};
}

std::optional<GameNames> gameNamesOf(const GameTexts& texts, const CreatureSections& sections) {
    GameCatalog catalog = catalogOf(texts);
    if (!catalog.index().hasKey())
        return std::nullopt;
    GameNames names;
    std::vector<std::string> items;
    for (const SectionEntry& entry : sections.items)
        items.push_back(entry.code());
    std::vector<std::string> spells;
    // Known and memorized spells share one list, so a spell in both is looked up twice.
    for (const auto* list : {&sections.knownSpells, &sections.memorized})
        for (const SectionEntry& entry : *list)
            spells.push_back(entry.code());
    const auto foundItems = catalog.items(items);
    // Results stand at the same positions as the codes asked for, with an empty one where nothing
    // was found. emplace keeps the first name when a code occurs again.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (foundItems[i])
            names.items.emplace(upperCaseCode(items[i]), foundItems[i]->name);
    const auto foundSpells = catalog.spells(spells);
    for (std::size_t i = 0; i < spells.size(); ++i)
        if (foundSpells[i])
            names.spells.emplace(upperCaseCode(spells[i]), foundSpells[i]->name);
    // Told after both lookups, so that notes added by them are printed too.
    for (const std::string& note : catalog.notes())
        tell(note);
    return names;
}

int itemsCommand(std::span<const std::string> words) {
    return listCommand(words, false);
}

int spellsCommand(std::span<const std::string> words) {
    return listCommand(words, true);
}

} // namespace tavrin::cli
