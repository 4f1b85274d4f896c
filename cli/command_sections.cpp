// The creature's sections on the command line: show's arrays, BG2Proficiency[STAT]=STARS for
// set, and the commands that add and remove items and spells.

#include "cli/command_sections.h"

#include "cli/command_resources.h"

#include "cli/assignments.h"
#include "cli/command_line.h"
#include "cli/command_resources.h"
#include "cli/commands.h"
#include "cli/json.h"
#include "cli/usage.h"
#include "model/path_text.h"
#include "model/text_codec.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>

namespace tavrin::cli {
namespace {

namespace fs = std::filesystem;

// Compared as a prefix, and its length, 14, is the offset where the bracket of a pair has to
// stand; applySectionAssignments counts its positions from it.
constexpr std::string_view kProficiencyField = "BG2Proficiency";
// The refusal in applySectionAssignments spells this limit out as text, so the two have to change
// together.
constexpr int kMostStars = 5;

// The whole text has to be the number: from_chars stops at the first character it cannot use, so
// "12x" leaves `stop` before `end` and gives nullopt, as do an empty text, a leading space or plus
// sign, and a value beyond 64 bits. A minus sign is taken, so callers test the lower bound
// themselves.
std::optional<std::int64_t> wholeNumber(std::string_view text) {
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// Joins what `format` makes of each entry and its index, indented to sit as a value inside the
// object of show. Entries a and b give "[", a on its own line with a comma, b on the next, then
// "]" indented by two; no entries give "[]" on one line.
template <typename Entries, typename Format>
std::string jsonArray(const Entries& entries, Format format) {
    std::string json = "[";
    for (std::size_t i = 0; i < entries.size(); ++i)
        json += (i ? ",\n    " : "\n    ") + format(entries[i], i);
    return json + (entries.empty() ? "]" : "\n  ]");
}

// The entry holds its code in Windows-1252, while the JSON is written from UTF-8 text, so the
// conversion has to come before the quoting.
std::string codeJson(const SectionEntry& entry) {
    return jsonString(fromWindows1252(entry.code()));
}

// The range is tested before the cast, so a number in the file that is no SpellType is shown as
// the bare number: 1 becomes a quoted name, 7 stays 7.
std::string typeJson(std::int64_t type) {
    if (type >= 0 && type <= 2)
        return jsonString(spellTypeName(static_cast<SpellType>(type)));
    return std::to_string(type);
}

// ", \"Name\": " and the game's name of an item or spell, nothing without the game's names.
std::string nameOf(const GameNames* names, const SectionEntry& entry, bool spell) {
    if (!names)
        return {};
    return ", \"Name\": " +
           (spell ? names->spellJson(entry.code()) : names->itemJson(entry.code()));
}

// An item entry does not say where it is worn or carried; the link runs from slot to item index.
// The slots are therefore searched for each item, the lowest slot that points at it is shown, and
// an item no slot points at has the slot null.
std::string itemsJson(const CreatureSections& sections, const GameNames* names) {
    return jsonArray(sections.items, [&](const SectionEntry& item, std::size_t index) {
        std::string slot = "null";
        for (int k = 0; k < kItemSlotCount; ++k)
            if (sections.itemInSlot(k) == static_cast<int>(index)) {
                slot = std::to_string(k);
                break;
            }
        std::string charges;
        // The three charges are two-byte numbers side by side, at offsets 0, 2 and 4 from
        // ItemCharges.
        for (std::size_t c = 0; c < 3; ++c)
            charges += (c ? ", " : "") + std::to_string(item.number(entry::ItemCharges + 2 * c, 2));
        return "{\"Slot\": " + slot + ", \"Code\": " + codeJson(item) + nameOf(names, item, false) +
               ", \"Charges\": [" + charges +
               "], \"Flags\": " + std::to_string(item.number(entry::ItemFlags, 4)) +
               ", \"Expiry\": " + std::to_string(item.number(entry::ItemExpiry, 2)) + "}";
    });
}

// Goes through the whole range of stats, both ends included, so a proficiency without stars is
// listed too. The key is the stat number that set takes between its brackets.
std::string proficienciesJson(const CreatureSections& sections) {
    std::string json = "{";
    for (int stat = kFirstProficiencyStat; stat <= kLastProficiencyStat; ++stat)
        json += std::string(stat == kFirstProficiencyStat ? "\n    " : ",\n    ") + "\"" +
                std::to_string(stat) + "\": {\"Name\": " + jsonString(proficiencyName(stat)) +
                ", \"Stars\": " + std::to_string(sections.proficiency(stat)) + "}";
    return json + "\n  }";
}

// The slot named by the word, 0 to 37.
std::optional<int> slotOf(std::string_view word) {
    // The bounds are tested on the 64-bit value before the cast to int; narrowed earlier, a number
    // such as 4294967296 could turn into slot 0.
    const auto slot = wholeNumber(word);
    if (!slot || *slot < 0 || *slot >= kItemSlotCount)
        return std::nullopt;
    return static_cast<int>(*slot);
}

// Reads the file, lets `edit` change its sections, and saves it (to --output when given). The
// edit returns the message that refuses it, empty when it is done.
template <typename Edit> int editSections(const Arguments& arguments, Edit edit) {
    // Reads the first positional word without a test, so each command checks its count of words
    // before it calls here.
    const fs::path file = pathFromUtf8(arguments.positional[0]);
    const auto texts = gameTextsFor(arguments);
    // The error is already an exit status, so it is handed on without another message; the same
    // holds for openFile below.
    if (!texts)
        return texts.error();
    auto opened = openFile(file, *texts);
    if (!opened)
        return opened.error();
    CharacterRecord& record = opened->record;
    // Tested before `edit` runs, so the edits of the commands can change the sections without
    // asking again.
    if (!record.Sections.editable())
        return failed("The sections of this file cannot be changed: " + record.Sections.problem +
                      ".");
    // A refusal leaves before anything is written. The edit worked on the record in memory, which
    // is dropped here.
    if (const std::string refusal = edit(record.Sections); !refusal.empty())
        return failed(refusal);
    // Has to stand between the edit and the save: it gets the record with the changed sections,
    // and the request below is built from what it leaves.
    prepareForSaving(record, opened->kind);
    // The file read and the file written are given separately; without --output they are the same
    // path.
    const SaveRequest request{file,
                              arguments.output.value_or(file),
                              opened->kind,
                              record,
                              texts->tlkPath,
                              texts->encoding,
                              texts->dialogFTlkPath};
    DialogTlk tlk;
    // The steps stay empty here, where set passes functions that tell about the string table.
    if (auto saved = saveCharacterFile(request, tlk, {}); !saved)
        return failed(withReason(kSaveErrorText, saved.error()));
    return kSucceeded;
}

// The options shared by the four commands that change sections. --unchecked is not among them, as
// it belongs to set.
constexpr std::array kOptions = {Option::Game, Option::Profile, Option::Output};

// The code as the file holds it, or the message that refuses it.
std::string refusalOfCode(std::string_view code) {
    // Turns the optional refusal into the convention of editSections: an empty string means the
    // code is taken. The code itself is not returned, and the callers convert it to Windows-1252
    // when they add the entry.
    if (auto refusal = codeRefusal(code))
        return refusalOf(code, *refusal);
    return {};
}

} // namespace

// Gives a run of members and not a whole object. Each one goes through `add`, which puts the comma
// in front, so the caller must have written the opening brace and at least one key before, and
// closes the object after.
std::string sectionsJson(const CharacterRecord& record, const GameNames* names) {
    const CreatureSections& s = record.Sections;
    std::string json;
    const auto add = [&](std::string_view key, const std::string& value) {
        json += ",\n  " + jsonString(key) + ": " + value;
    };
    // The table is read only when it has its full size; a shorter one gives an empty array instead
    // of reads past its end. Slot k is the two-byte number at byte 2k, so slot 5 is at byte 10.
    std::string slots = "[";
    if (s.slotTable.raw.size() >= kItemSlotTableSize)
        for (int k = 0; k < kItemSlotCount; ++k)
            slots += (k ? ", " : "") +
                     std::to_string(s.slotTable.number(2 * static_cast<std::size_t>(k), 2, true));
    add("ItemSlots", slots + "]");
    add("Items", itemsJson(s, names));
    // The file counts spell levels from 0 and show counts from 1, so a stored 2 is printed as 3.
    // The same shift is made for SpellMemorization below.
    add("KnownSpells", jsonArray(s.knownSpells, [&](const SectionEntry& e, std::size_t) {
            return "{\"Code\": " + codeJson(e) + nameOf(names, e, true) +
                   ", \"Type\": " + typeJson(e.number(entry::SpellType, 2)) +
                   ", \"Level\": " + std::to_string(e.number(entry::SpellLevel, 2) + 1) + "}";
        }));
    add("SpellMemorization", jsonArray(s.memorization, [](const SectionEntry& e, std::size_t) {
            return "{\"Type\": " + typeJson(e.number(entry::MemoType, 2)) +
                   ", \"Level\": " + std::to_string(e.number(entry::MemoLevel, 2) + 1) +
                   ", \"Slots\": " + std::to_string(e.number(entry::MemoSlots, 2)) +
                   ", \"SlotsAfterEffects\": " +
                   std::to_string(e.number(entry::MemoSlotsAfterEffects, 2)) +
                   ", \"First\": " + std::to_string(e.number(entry::MemoFirst, 4)) +
                   ", \"Count\": " + std::to_string(e.number(entry::MemoCount, 4)) + "}";
        }));
    add("MemorizedSpells", jsonArray(s.memorized, [&](const SectionEntry& e, std::size_t) {
            return "{\"Code\": " + codeJson(e) + nameOf(names, e, true) +
                   ", \"Flags\": " + std::to_string(e.number(entry::MemorizedFlags, 4)) + "}";
        }));
    // The raw entry is left unused: Sections.effect decodes the effect at that index, and the
    // entries serve only to count them.
    add("Effects", jsonArray(s.effects, [&](const SectionEntry&, std::size_t index) {
            const Effect e = s.effect(index);
            return "{\"Opcode\": " + std::to_string(e.opcode) +
                   ", \"Target\": " + std::to_string(e.target) +
                   ", \"Parameter1\": " + std::to_string(e.parameter1) +
                   ", \"Parameter2\": " + std::to_string(e.parameter2) +
                   ", \"Timing\": " + std::to_string(e.timing) + "}";
        }));
    add("BG2Proficiencies", proficienciesJson(s));
    // Null tells a reader that the sections can be changed; otherwise it is the reason that set
    // and the add and remove commands give when they refuse.
    add("SectionsProblem", s.editable() ? "null" : jsonString(s.problem));
    return json;
}

// Goes on after a refused pair, so one run reports them all. Accepted pairs change the record at
// once, even when another pair is refused, so a caller must not save the record unless the
// returned list is empty.
std::vector<std::string> applySectionAssignments(std::span<const std::string> pairs,
                                                 CharacterRecord& record,
                                                 std::vector<std::string>& rest) {
    std::vector<std::string> refusals;
    std::vector<int> assigned;
    for (const std::string& pair : pairs) {
        const std::string_view text = pair;
        // Only the name followed directly by a bracket belongs here. Any other pair, even one that
        // merely begins with the name, goes on in `rest` to be judged with the ordinary fields.
        if (!text.starts_with(kProficiencyField) ||
            text.substr(kProficiencyField.size()).find('[') != 0) {
            rest.push_back(pair);
            continue;
        }
        // In BG2Proficiency[89]=3 the bracket is at 14 and "]=" at 17, so the stat is the 2
        // characters from 15, "89", and the stars begin at 19. Without "]=" there is no stat and
        // the pair is refused.
        const auto close = text.find("]=");
        const auto stat = close == std::string_view::npos
                              ? std::nullopt
                              : wholeNumber(text.substr(kProficiencyField.size() + 1,
                                                        close - kProficiencyField.size() - 1));
        if (!stat || *stat < kFirstProficiencyStat || *stat > kLastProficiencyStat) {
            refusals.push_back(refusalOf(pair, "a stat number from 89 to 115 is needed"));
            continue;
        }
        // `close` is a real position here, since a pair without "]=" has no stat and was refused
        // above.
        const auto stars = wholeNumber(text.substr(close + 2));
        if (!stars || *stars < 0 || *stars > kMostStars) {
            refusals.push_back(refusalOf(pair, "stars from 0 to 5 are needed"));
            continue;
        }
        // Only pairs with a valid stat and valid stars are remembered, so a pair refused for its
        // stars does not make a later one for the same stat count as given twice.
        if (std::ranges::find(assigned, *stat) != assigned.end()) {
            refusals.push_back(refusalOf(pair, "the field is given twice"));
            continue;
        }
        assigned.push_back(static_cast<int>(*stat));
        if (!record.Sections.editable()) {
            refusals.push_back(refusalOf(pair, "the sections of this file cannot be changed: " +
                                                   record.Sections.problem));
            continue;
        }
        record.Sections.setProficiency(static_cast<int>(*stat), *stars);
    }
    return refusals;
}

// Takes the file, the slot and the code. Slot and code are checked before editSections opens
// anything, so a mistyped word costs no reading of the game or the file.
int addItemCommand(std::span<const std::string> words) {
    const auto arguments = parseArguments(words, kOptions);
    if (!arguments || arguments->positional.size() != 3)
        return usage();
    const auto slot = slotOf(arguments->positional[1]);
    if (!slot)
        return failed(refusalOf(arguments->positional[1], "a slot from 0 to 37 is needed"));
    const std::string code = arguments->positional[2];
    if (const std::string refusal = refusalOfCode(code); !refusal.empty())
        return failed(refusal);
    return editSections(*arguments, [&](CreatureSections& sections) -> std::string {
        // itemInSlot gives the index of the item, and a negative number for an empty slot. An
        // occupied slot is refused, never replaced; the item in it has to be removed by its own
        // command first.
        if (sections.itemInSlot(*slot) >= 0)
            return "Slot " + std::to_string(*slot) + " holds an item.";
        sections.addItem(*slot, toWindows1252(code));
        return {};
    });
}

int removeItemCommand(std::span<const std::string> words) {
    const auto arguments = parseArguments(words, kOptions);
    if (!arguments || arguments->positional.size() != 2)
        return usage();
    const auto slot = slotOf(arguments->positional[1]);
    if (!slot)
        return failed(refusalOf(arguments->positional[1], "a slot from 0 to 37 is needed"));
    return editSections(*arguments, [&](CreatureSections& sections) -> std::string {
        // removeItem itself reports whether there was something to remove; false becomes a
        // refusal, so the file is not written again for nothing.
        if (!sections.removeItem(*slot))
            return "Slot " + std::to_string(*slot) + " holds no item.";
        return {};
    });
}

int addSpellCommand(std::span<const std::string> words) {
    // --type and --level are this command's own; the others are taken as every command's.
    std::vector<std::string> rest;
    std::optional<std::string> type;
    std::optional<std::string> level;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Both are taken out before parseArguments sees the words, so they can stand anywhere:
        // FILE --type wizard --level 3 CODE leaves FILE and CODE as the two positional words.
        if (words[i] == "--type" || words[i] == "--level") {
            // A reference to the variable that the option fills. One that is already filled means
            // the option was given twice; that, or an option as the last word with no value after
            // it, ends in the usage text.
            auto& slot = words[i] == "--type" ? type : level;
            if (slot || i + 1 == words.size())
                return usage();
            slot = words[++i];
            continue;
        }
        rest.push_back(words[i]);
    }
    const auto arguments = parseArguments(rest, kOptions);
    if (!arguments || arguments->positional.size() != 2 || !type || !level)
        return usage();
    const auto spellType = spellTypeNamed(*type);
    if (!spellType)
        return failed(refusalOf(*type, "wizard, priest or innate is needed"));
    const auto spellLevel = wholeNumber(*level);
    // The highest level depends on the type: 9 for wizard, 7 for priest, and 1 for innate, where 1
    // is then the only level taken.
    const int most = *spellType == SpellType::Wizard ? 9 : *spellType == SpellType::Priest ? 7 : 1;
    if (!spellLevel || *spellLevel < 1 || *spellLevel > most)
        return failed(
            refusalOf(*level, "a level from 1 to " + std::to_string(most) + " is needed"));
    const std::string code = arguments->positional[1];
    if (const std::string refusal = refusalOfCode(code); !refusal.empty())
        return failed(refusal);
    return editSections(*arguments, [&](CreatureSections& sections) -> std::string {
        // The level is passed as typed, counted from 1, although the entries count from 0.
        sections.addKnownSpell(toWindows1252(code), *spellType, static_cast<int>(*spellLevel));
        return {};
    });
}

int removeSpellCommand(std::span<const std::string> words) {
    const auto arguments = parseArguments(words, kOptions);
    if (!arguments || arguments->positional.size() != 2)
        return usage();
    // The code is not put through refusalOfCode here; one that the sections do not hold simply
    // ends in the message below, with nothing saved.
    const std::string code = arguments->positional[1];
    return editSections(*arguments, [&](CreatureSections& sections) -> std::string {
        if (!sections.removeSpell(toWindows1252(code)))
            return "The file holds no spell " + code + ".";
        return {};
    });
}

} // namespace tavrin::cli
