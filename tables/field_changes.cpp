/*
 * Compares two character records into a list of readable changes, and takes one such change back
 * in a copy of the edited record. fieldChanges goes through the name, the field map and, when the
 * sections of both records can be edited, the proficiencies, items, spells and effects.
 * withChangeTakenBack branches on the kind of change and expects one made by comparing the
 * original, as the first record, with the edited one. Both directions match list entries through
 * partners, so a removed entry returns beside the neighbours it had. Places in a change are those
 * at the time of the comparison, so the records have to be compared again after an entry is put
 * back or taken out.
 */
#include "tables/field_changes.h"

#include "model/text_codec.h"
#include "tables/field_text.h"
#include "tables/value_tables.h"

#include <algorithm>
#include <optional>

namespace tavrin {
namespace {

std::string elementKey(const FieldInfo& field, int index) {
    std::string key(field.name);
    // Element 2 of a field with several elements is keyed by the name and "[2]"; a field of one
    // element keeps the bare name.
    if (field.count > 1)
        key.append("[").append(std::to_string(index)).append("]"); // GCC 12 -O3: no "[" + &&
    return key;
}

bool sameValue(const FieldInfo& field, const CharacterRecord& a, const CharacterRecord& b,
               int index) {
    // A text is compared as a whole, so index plays no part for it.
    if (field.isText())
        return a.*field.text == b.*field.text;
    return fieldValue(field, a, index) == fieldValue(field, b, index);
}

// Both ends belong to the range: sectionChanges compares 115 - 89 + 1 = 27 proficiencies.
constexpr int kFirstProficiency = 89;
constexpr int kLastProficiency = 115;
// The slot table's last four bytes: the selected weapon's slot and its ability.
constexpr std::size_t kSelectedWeaponAt = 2 * kItemSlotCount;
// A bound on the comparisons of the entries between the equal ends of two lists (a hostile
// file may hold a great many); beyond it the entries there are told as removed and added.
constexpr std::size_t kMostComparisons = std::size_t{1} << 22;

// The name of a code (Windows-1252 in the file), else the code itself.
std::string named(const std::function<std::string(std::string_view)>& name,
                  const std::string& code) {
    // The code is converted before the lookup, so the naming function gets the same form of text
    // that is shown. An empty std::function throws when called, hence the test before the call. A
    // lookup that answers with an empty text falls back to the code.
    std::string shown = fromWindows1252(code);
    if (name) {
        std::string text = name(shown);
        if (!text.empty())
            return text;
    }
    return shown;
}

// Null for an empty slot. The pointer leads into sections.items, so it must not be kept across a
// change of that list.
const SectionEntry* itemIn(const CreatureSections& sections, int slot) {
    const int item = sections.itemInSlot(slot);
    return item < 0 ? nullptr : &sections.items[static_cast<std::size_t>(item)];
}

// An item by its name; two entries of one code by their charges and flags too.
std::string itemText(const SectionEntry* item, bool detailed, const CodeNaming& names) {
    if (item == nullptr)
        return {};
    // The three charges are two-byte numbers standing one after the other from ItemCharges, joined
    // by slashes: 5, 0 and 1 read "charges 5/0/1".
    std::string text = named(names.item, item->code());
    if (detailed) {
        text.append(", charges ");
        for (std::size_t i = 0; i < 3; ++i)
            text.append(i == 0 ? "" : "/")
                .append(std::to_string(item->number(entry::ItemCharges + 2 * i, 2)));
        text.append(", flags ").append(std::to_string(item->number(entry::ItemFlags, 4)));
    }
    return text;
}

std::string slotLabel(int slot) {
    // A row labelled "---" has no text to tell it from others like it, so the slot number goes
    // into the label, as in "Item slot 12". The slot must be a valid place in slotRows, since it
    // is used unchecked.
    const std::string_view text = slotRows()[static_cast<std::size_t>(slot)].text;
    return text == "---" ? "Item slot " + std::to_string(slot) : std::string(text);
}

// "wizard 1": the type and the level (stored minus one) as the Spells panel lists them.
std::string levelText(std::int64_t type, std::int64_t level) {
    // Types outside 0 to 2 have no SpellType, so they are shown by number instead of being cast. A
    // spell outside every info arrives as type -1 and level -1 and reads "type -1 0".
    const std::string kind = type >= 0 && type <= 2
                                 ? std::string(spellTypeName(static_cast<SpellType>(type)))
                                 : "type " + std::to_string(type);
    return kind + " " + std::to_string(level + 1);
}

// Type and level are passed in because their source differs: a known spell carries them itself, a
// memorised one takes them from the info it belongs to.
std::string spellText(const SectionEntry& spell, std::int64_t type, std::int64_t level,
                      const CodeNaming& names) {
    return named(names.spell, spell.code()) + " (" + levelText(type, level) + ")";
}

// The memorisation info each memorised spell belongs to, nullopt for one outside every info.
std::vector<std::optional<std::size_t>> groupsOf(const CreatureSections& sections) {
    // Each info claims the places from its first to before first + count, cut off at the end of
    // the list, and a place claimed twice stays with the earlier info. With four spells, infos of
    // first 0, count 2 and first 1, count 2 give 0, 0, 1 and none.
    std::vector<std::optional<std::size_t>> groups(sections.memorized.size());
    // One budget serves all infos together, because many infos with large counts could each walk
    // the whole list. Once it is used up, the spells not reached yet stay without an info.
    std::size_t budget = kMostComparisons;
    for (std::size_t info = 0; info < sections.memorization.size(); ++info) {
        const auto first = sections.memorization[info].number(entry::MemoFirst, 4);
        const auto count = sections.memorization[info].number(entry::MemoCount, 4);
        for (auto i = first; i < first + count && i < std::ssize(groups) && budget > 0;
             ++i, --budget)
            if (!groups[static_cast<std::size_t>(i)])
                groups[static_cast<std::size_t>(i)] = info;
    }
    return groups;
}

struct SpellLevel {
    // A level of -1 and a type of -1 mark a spell without an info; restoreMemorized tests the type
    // before it makes a SpellType of it.
    std::int64_t type = -1;
    std::int64_t level = -1;
};

SpellLevel levelOf(const CreatureSections& sections, std::optional<std::size_t> group) {
    if (!group)
        return {};
    const SectionEntry& info = sections.memorization[*group];
    return {info.number(entry::MemoType, 2), info.number(entry::MemoLevel, 2)};
}

// Entries of two lists paired in their order: partner[a] is the entry of b that a stands for,
// -1 when none. The equal ends first; between them each entry takes the first equal one after
// the last taken.
std::vector<int> partners(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    // The partners found rise from left to right, which entryRows and placeFor rely on. For a = A
    // B C D and b = A C X D the head pairs A, the tail pairs D, and between them C finds C while B
    // finds nothing: 0, -1, 1, 3.
    std::vector<int> partner(a.size(), -1);
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) {
        partner[head] = static_cast<int>(head);
        ++head;
    }
    std::size_t tail = 0;
    // Counting head in both limits keeps the tail from taking an entry the head has already
    // paired. With a = A and b = A A the head takes the first A, and the second is left as an
    // added entry.
    while (head + tail < a.size() && head + tail < b.size() &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
        partner[a.size() - 1 - tail] = static_cast<int>(b.size() - 1 - tail);
        ++tail;
    }
    const std::size_t aEnd = a.size() - tail;
    const std::size_t bEnd = b.size() - tail;
    // Only the stretch between the equal ends counts towards the bound. 2048 entries against 2048
    // are exactly 1 << 22 and are still compared; one more on either side leaves the whole stretch
    // without partners.
    if ((aEnd - head) * (bEnd - head) > kMostComparisons)
        return partner;
    // Searching on from next keeps the pairs in order, at the price of not finding the longest
    // match. For a = X Y Z and b = Y Z X, X takes the last place and next moves past the end, so Y
    // and Z come out as removed and added.
    std::size_t next = head;
    for (std::size_t i = head; i < aEnd; ++i)
        for (std::size_t j = next; j < bEnd; ++j)
            if (a[i] == b[j]) {
                partner[i] = static_cast<int>(j);
                next = j + 1;
                break;
            }
    return partner;
}

// One entry removed (now -1), added (was -1), or, paired, changed in place.
struct EntryRow {
    // was is a place in the first list and now one in the second; no row has -1 in both.
    int was = -1;
    int now = -1;
};

// The entries without a partner, gap by gap; `paired` pairs those of one gap in their order.
std::vector<EntryRow> entryRows(const std::vector<int>& partner, std::size_t bSize, bool paired) {
    std::vector<EntryRow> rows;
    std::size_t i = 0;
    std::size_t j = 0;
    // The bounds include the sizes so that one more round handles the gap behind the last pair.
    // Partners 0, -1, 1, 3 with bSize 4 give the rows {1, -1} and {-1, 2}; the pair between them
    // puts these in different gaps, so they stay two rows even when paired is true.
    while (i <= partner.size() && j <= bSize) {
        std::size_t ai = i;
        while (ai < partner.size() && partner[ai] < 0)
            ++ai;
        // The gap ends at the next paired entry, or at the end of both lists when there is none.
        // The subtraction for gapB is unsigned and needs partners that rise, otherwise it would
        // wrap round.
        const std::size_t bj = ai < partner.size() ? static_cast<std::size_t>(partner[ai]) : bSize;
        const std::size_t gapA = ai - i;
        const std::size_t gapB = bj - j;
        // A gap of two entries against three gives two rows changed in place and one added when
        // paired, but two removed and three added when not.
        const std::size_t both = paired ? std::min(gapA, gapB) : 0;
        for (std::size_t k = 0; k < both; ++k)
            rows.push_back({static_cast<int>(i + k), static_cast<int>(j + k)});
        for (std::size_t k = both; k < gapA; ++k)
            rows.push_back({static_cast<int>(i + k), -1});
        for (std::size_t k = both; k < gapB; ++k)
            rows.push_back({-1, static_cast<int>(j + k)});
        i = ai + 1;
        j = bj + 1;
    }
    return rows;
}

// Where entry `was` of a comes back into b: after the partner of the entry before it that has
// one, else before the partner of the next that has one, else at its own place.
std::size_t placeFor(const std::vector<int>& partner, std::size_t was, std::size_t bSize) {
    // The loop tests i before lowering it, so it reaches entry 0 without an unsigned wrap. With
    // partners 0, -1, 1, 3, entry 1 finds its left neighbour at place 0 and returns to place 1.
    for (std::size_t i = was; i-- > 0;)
        if (partner[i] >= 0)
            return static_cast<std::size_t>(partner[i]) + 1;
    for (std::size_t i = was + 1; i < partner.size(); ++i)
        if (partner[i] >= 0)
            return static_cast<std::size_t>(partner[i]);
    // Without any partner there is no neighbour to go by; the old place is cut to the length of
    // the list, so entry 3 goes to the end of a list of two.
    return std::min(was, bSize);
}

std::vector<std::string> rawOf(const std::vector<SectionEntry>& entries) {
    std::vector<std::string> keys;
    keys.reserve(entries.size());
    // Comparing the raw bytes means that two entries are equal only when nothing in them differs,
    // including fields no text here mentions.
    for (const SectionEntry& e : entries)
        keys.push_back(e.raw);
    return keys;
}

// A memorised spell is the same one only in the same type and level.
std::vector<std::string> memorizedKeys(const CreatureSections& sections) {
    const auto groups = groupsOf(sections);
    std::vector<std::string> keys;
    keys.reserve(sections.memorized.size());
    for (std::size_t i = 0; i < sections.memorized.size(); ++i) {
        const SpellLevel at = levelOf(sections, groups[i]);
        // The same bytes under type 0, level 2 and under type 0, level 3 give keys beginning
        // "0/2/" and "0/3/", so a spell moved between levels is told as removed and added. A spell
        // without an info gets "-1/-1/".
        keys.push_back(std::to_string(at.type) + "/" + std::to_string(at.level) + "/" +
                       sections.memorized[i].raw);
    }
    return keys;
}

// The effects the BG2 proficiencies do not stand for, by their place in the list.
std::vector<std::size_t> otherEffects(const CreatureSections& sections) {
    // The places come out in rising order, which restoreEffect needs for its bounds. Leaving the
    // proficiency effects out keeps a change of stars, reported by sectionChanges, from being told
    // a second time as an effect.
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < sections.effects.size(); ++i)
        if (sections.effect(i).opcode != kProficiencyOpcode)
            places.push_back(i);
    return places;
}

std::vector<std::string> effectKeys(const CreatureSections& sections,
                                    const std::vector<std::size_t>& places) {
    // Key k belongs to the effect at places[k], so a result of partners on these keys counts among
    // the chosen effects and has to be translated back through places.
    std::vector<std::string> keys;
    keys.reserve(places.size());
    for (const std::size_t i : places)
        keys.push_back(sections.effects[i].raw);
    return keys;
}

// The fields of an effect an independent reader of the format finds at these places (EFF V1
// entries of 48 bytes, EFF V2 of 264).
std::string effectText(const SectionEntry& e, bool v2) {
    // The two parameters are read as signed, so that a penalty shows as -2 and not as 4294967294;
    // the other numbers use the unsigned default.
    const auto n = [&](std::size_t at, int width, bool isSigned = false) {
        return std::to_string(e.number(at, width, isSigned));
    };
    std::string text =
        v2 ? "opcode " + n(0x08, 4) + ", target " + n(0x0C, 4) + ", power " + n(0x10, 4) +
                 ", parameters " + n(0x14, 4, true) + " and " + n(0x18, 4, true) + ", timing " +
                 n(0x1C, 2) + ", duration " + n(0x20, 4)
           : "opcode " + n(0x00, 2) + ", target " + n(0x02, 1) + ", power " + n(0x03, 1) +
                 ", parameters " + n(0x04, 4, true) + " and " + n(0x08, 4, true) + ", timing " +
                 n(0x0C, 1) + ", duration " + n(0x0E, 4);
    const std::string resource = e.code(v2 ? 0x28 : 0x14);
    if (!resource.empty())
        text.append(", resource ").append(resource);
    return text;
}

// Two texts alike of entries that differ: where the bytes first differ.
void tellApart(const SectionEntry& was, const SectionEntry& now, std::string& before,
               std::string& after) {
    if (before != after)
        return;
    // When one entry is a beginning of the other, the scan stops at the shorter length. Entries
    // that first differ at byte 40 both get ", bytes from 40 differ", so the two texts remain
    // equal and the note alone tells of the difference.
    std::size_t at = 0;
    while (at < was.raw.size() && at < now.raw.size() && was.raw[at] == now.raw[at])
        ++at;
    const std::string note = ", bytes from " + std::to_string(at) + " differ";
    before += note;
    after += note;
}

struct Slots {
    std::int64_t slots = 0;
    std::int64_t afterEffects = 0;
    bool operator==(const Slots&) const = default;
};

// The spell slots of a type and level, 0 where the creature has no info for it.
Slots slotsOf(const CreatureSections& sections, std::int64_t type, std::int64_t level) {
    // The first info of the type and level decides. As a missing info answers 0 and 0, an info
    // without slots and no info at all compare as equal, and no change is told.
    for (const SectionEntry& info : sections.memorization)
        if (info.number(entry::MemoType, 2) == type && info.number(entry::MemoLevel, 2) == level)
            return {info.number(entry::MemoSlots, 2), info.number(entry::MemoSlotsAfterEffects, 2)};
    return {};
}

std::string slotsText(Slots s) {
    return std::to_string(s.slots) + ", " + std::to_string(s.afterEffects) + " after effects";
}

// A spell level's place in FieldChange::index.
constexpr int kLevelsOfAType = 100;

void spellChanges(const CreatureSections& before, const CreatureSections& after,
                  const CodeNaming& names, std::vector<FieldChange>& changes) {
    const auto knownText = [&](const SectionEntry& spell) {
        return spellText(spell, spell.number(entry::SpellType, 2),
                         spell.number(entry::SpellLevel, 2), names);
    };
    // Known spells are matched by their bytes and their gaps are not paired, so replacing one
    // spell by another gives a removal and an addition, each of which can be taken back alone.
    const auto known = partners(rawOf(before.knownSpells), rawOf(after.knownSpells));
    for (const EntryRow row : entryRows(known, after.knownSpells.size(), false)) {
        // A row's -1 turns into a huge number here; was and now may be used as places only after
        // the sign of the row's own value was tested, as the push below does.
        const auto was = static_cast<std::size_t>(row.was);
        const auto now = static_cast<std::size_t>(row.now);
        changes.push_back({nullptr, row.now, ChangeOf::KnownSpell, "KnownSpells", "Known spell",
                           row.was < 0 ? "" : knownText(before.knownSpells[was]),
                           row.now < 0 ? "" : knownText(after.knownSpells[now]), row.was});
    }
    // The groups are worked out once for each record and handed to the lambda, since groupsOf
    // walks all the infos and would otherwise run again for each row.
    const auto groupsBefore = groupsOf(before);
    const auto groupsAfter = groupsOf(after);
    const auto memorizedText = [&](const CreatureSections& s, const auto& groups, int i) {
        const auto index = static_cast<std::size_t>(i);
        const SpellLevel at = levelOf(s, groups[index]);
        return spellText(s.memorized[index], at.type, at.level, names);
    };
    // The keys carry type and level, so the groups used for the text below and those used for the
    // matching agree.
    const auto memorized = partners(memorizedKeys(before), memorizedKeys(after));
    for (const EntryRow row : entryRows(memorized, after.memorized.size(), false))
        changes.push_back({nullptr, row.now, ChangeOf::MemorizedSpell, "MemorizedSpells",
                           "Memorised spell",
                           row.was < 0 ? "" : memorizedText(before, groupsBefore, row.was),
                           row.now < 0 ? "" : memorizedText(after, groupsAfter, row.now), row.was});
}

void unshownSectionChanges(const CreatureSections& before, const CreatureSections& after,
                           std::vector<FieldChange>& changes) {
    // Spell slots by type and level, of the levels either creature has.
    std::vector<SpellLevel> levels;
    // Both records are walked, because a level that only one of them has can differ too; each type
    // and level is kept once, in the order first met.
    for (const auto* s : {&before, &after})
        for (const SectionEntry& info : s->memorization) {
            const SpellLevel at{info.number(entry::MemoType, 2), info.number(entry::MemoLevel, 2)};
            if (std::ranges::none_of(levels, [&](const SpellLevel& l) {
                    return l.type == at.type && l.level == at.level;
                }))
                levels.push_back(at);
        }
    for (const SpellLevel& at : levels) {
        // A level found only in the second record, with two slots, reads "0, 0 after effects"
        // before and "2, 2 after effects" after.
        const Slots was = slotsOf(before, at.type, at.level);
        const Slots now = slotsOf(after, at.type, at.level);
        if (was != now)
            changes.push_back({nullptr, static_cast<int>(at.type * kLevelsOfAType + at.level),
                               ChangeOf::SpellSlots, "SpellSlots",
                               "Spell slots (" + levelText(at.type, at.level) + ")", slotsText(was),
                               slotsText(now)});
    }
    const auto selected = [](const CreatureSections& s) {
        return "slot " + std::to_string(s.slotTable.number(kSelectedWeaponAt, 2, true)) +
               ", ability " + std::to_string(s.slotTable.number(kSelectedWeaponAt + 2, 2, true));
    };
    // The four bytes are compared as they are, and read as two signed numbers only for the text.
    // substr throws when it starts beyond the end, so both tables must be at least
    // kSelectedWeaponAt bytes long.
    if (before.slotTable.raw.substr(kSelectedWeaponAt) !=
        after.slotTable.raw.substr(kSelectedWeaponAt))
        changes.push_back({nullptr, 0, ChangeOf::SelectedWeapon, "SelectedWeapon",
                           "Selected weapon", selected(before), selected(after)});
    const auto placesBefore = otherEffects(before);
    const auto placesAfter = otherEffects(after);
    // The rows below count among the other effects, not in the full lists. If the proficiency
    // effects stand at places 0 and 1, row place 0 means the effect at place 2.
    const auto effects = partners(effectKeys(before, placesBefore), effectKeys(after, placesAfter));
    for (const EntryRow row : entryRows(effects, placesAfter.size(), true)) {
        const SectionEntry* was =
            row.was < 0 ? nullptr
                        : &before.effects[placesBefore[static_cast<std::size_t>(row.was)]];
        const SectionEntry* now =
            row.now < 0 ? nullptr : &after.effects[placesAfter[static_cast<std::size_t>(row.now)]];
        // Each text is read with its own record's flag, because the two records may hold effects
        // of different versions.
        std::string wasText = was == nullptr ? "" : effectText(*was, before.effectsV2);
        std::string nowText = now == nullptr ? "" : effectText(*now, after.effectsV2);
        if (was != nullptr && now != nullptr)
            tellApart(*was, *now, wasText, nowText);
        const int place = now != nullptr
                              ? static_cast<int>(placesAfter[static_cast<std::size_t>(row.now)])
                              : static_cast<int>(placesBefore[static_cast<std::size_t>(row.was)]);
        changes.push_back({nullptr, now == nullptr ? -1 : place, ChangeOf::Effect,
                           "Effects[" + std::to_string(place) + "]", "Effect", std::move(wasText),
                           std::move(nowText), was == nullptr ? -1 : place});
    }
}

void sectionChanges(const CreatureSections& before, const CreatureSections& after,
                    ChangeScope scope, const CodeNaming& names, std::vector<FieldChange>& changes) {
    // Proficiencies are compared by value and not by their effects, so a difference that leaves
    // the number of stars alone gives no change here.
    for (int stat = kFirstProficiency; stat <= kLastProficiency; ++stat)
        if (before.proficiency(stat) != after.proficiency(stat))
            changes.push_back({nullptr, stat, ChangeOf::Proficiency,
                               "BG2Proficiency[" + std::to_string(stat) + "]",
                               std::string(proficiencyName(stat)),
                               std::to_string(before.proficiency(stat)),
                               std::to_string(after.proficiency(stat))});
    for (int slot = 0; slot < kItemSlotCount; ++slot) {
        const SectionEntry* was = itemIn(before, slot);
        const SectionEntry* now = itemIn(after, slot);
        // Nothing to tell when both slots are empty or when both hold equal entries. The entries
        // themselves are compared, not their places in the item lists, so a reordered list alone
        // is no change.
        if ((was == nullptr) == (now == nullptr) && (was == nullptr || *was == *now))
            continue;
        // With one code on both sides the names would be the same, so charges and flags are added
        // to show what changed.
        const bool sameCode = was != nullptr && now != nullptr && was->code() == now->code();
        std::string wasText = itemText(was, sameCode, names);
        std::string nowText = itemText(now, sameCode, names);
        if (!sameCode && was != nullptr && now != nullptr && wasText == nowText) {
            wasText += " (" + fromWindows1252(was->code()) + ")"; // two items of one name
            nowText += " (" + fromWindows1252(now->code()) + ")";
        }
        changes.push_back({nullptr, slot, ChangeOf::ItemSlot, "Items[" + std::to_string(slot) + "]",
                           slotLabel(slot), std::move(wasText), std::move(nowText)});
    }
    spellChanges(before, after, names, changes);
    // Spell slots, the selected weapon and the effects are told only when the caller asks for
    // every change; the narrower scope stops after the spells.
    if (scope == ChangeScope::All)
        unshownSectionChanges(before, after, changes);
}

// The original's memorised spell `was` put back into the edited sections, inside its level.
void restoreMemorized(CreatureSections& sections, const CreatureSections& original,
                      std::size_t was) {
    // The original comes first, so that placeFor can be asked with the spell's place in the
    // original and answers with one in the edited list.
    const auto partner = partners(memorizedKeys(original), memorizedKeys(sections));
    const SpellLevel at = levelOf(original, groupsOf(original)[was]);
    // Only types 0 to 2 may become a SpellType. A spell that stood outside every info has type -1
    // and is not put back, as there is no level to count it in.
    if (at.type < 0 || at.type > 2)
        return;
    // The stored level is one less than the one memorizationFor takes, as levelText shows it too.
    const std::size_t info =
        sections.memorizationFor(static_cast<SpellType>(at.type), static_cast<int>(at.level) + 1);
    const auto first =
        static_cast<std::size_t>(sections.memorization[info].number(entry::MemoFirst, 4));
    const auto count =
        static_cast<std::size_t>(sections.memorization[info].number(entry::MemoCount, 4));
    const std::size_t last = std::min(first + count, sections.memorized.size());
    // The neighbours may belong to another level, so the place is held between the level's first
    // spell and its end. Both bounds are cut to the length of the list, which keeps the insertion
    // inside it and the lower bound from passing the upper one.
    const std::size_t place =
        std::clamp(placeFor(partner, was, sections.memorized.size()), std::min(first, last), last);
    sections.memorized.insert(sections.memorized.begin() + static_cast<std::ptrdiff_t>(place),
                              original.memorized[was]);
    // The levels after it start one later: those that start behind the place, and of those
    // that start at it (empty ones) the ones that started behind the spell in the original.
    const auto startedBehind = [&](const SectionEntry& level) {
        // Take levels A (first 0, count 2) and B (first 2) in the original, with spell 1 since
        // removed, so that B now starts at 1. The spell returns to place 1, and B, starting just
        // there, has to move; its original start 2 lies behind spell 1, so it does. A level the
        // original lacks counts as behind.
        const auto found = std::ranges::find_if(original.memorization, [&](const SectionEntry& o) {
            return o.number(entry::MemoType, 2) == level.number(entry::MemoType, 2) &&
                   o.number(entry::MemoLevel, 2) == level.number(entry::MemoLevel, 2);
        });
        return found == original.memorization.end() ||
               found->number(entry::MemoFirst, 4) > static_cast<std::int64_t>(was);
    };
    for (std::size_t i = 0; i < sections.memorization.size(); ++i) {
        SectionEntry& other = sections.memorization[i];
        // The start is read before anything in this info is written. The level that received the
        // spell grows by one and keeps its start; the others keep their counts and at most move
        // their start.
        const auto start = static_cast<std::size_t>(other.number(entry::MemoFirst, 4));
        if (i == info)
            other.setNumber(entry::MemoCount, 4, other.number(entry::MemoCount, 4) + 1);
        else if (start > place || (start == place && startedBehind(other)))
            other.setNumber(entry::MemoFirst, 4, other.number(entry::MemoFirst, 4) + 1);
    }
}

// The edited sections' memorised spell `now` taken out; an info of no spells the original
// does not have goes with it.
void forgetMemorized(CreatureSections& sections, const CreatureSections& original,
                     std::size_t now) {
    // The spell is removed first, so that the counts tested below are those after the removal.
    sections.removeMemorizedSpell(now);
    std::erase_if(sections.memorization, [&](const SectionEntry& info) {
        const auto type = info.number(entry::MemoType, 2);
        const auto level = info.number(entry::MemoLevel, 2);
        // An info that still has slots stays even without spells, and one the original also has
        // stays whatever it holds. The test runs over all infos, not just the one the spell stood
        // in.
        return info.number(entry::MemoCount, 4) == 0 && info.number(entry::MemoSlots, 2) == 0 &&
               std::ranges::none_of(original.memorization, [&](const SectionEntry& o) {
                   return o.number(entry::MemoType, 2) == type &&
                          o.number(entry::MemoLevel, 2) == level;
               });
    });
}

void restoreEffect(CreatureSections& sections, const CreatureSections& original,
                   const FieldChange& change) {
    std::vector<SectionEntry>& effects = sections.effects;
    if (change.index >= 0 && change.originalIndex >= 0) {
        effects[static_cast<std::size_t>(change.index)] =
            original.effects[static_cast<std::size_t>(change.originalIndex)];
        return;
    }
    // Only index is set for an added effect. Erasing it moves the later effects down by one place.
    if (change.index >= 0) {
        effects.erase(effects.begin() + change.index);
        return;
    }
    // Its place among the other effects, then in the whole list.
    const auto placesOriginal = otherEffects(original);
    const auto placesEdited = otherEffects(sections);
    // originalIndex counts in the full list, while partners and placeFor work among the other
    // effects, so it is first translated into a place among those.
    const auto was = static_cast<std::size_t>(
        std::ranges::find(placesOriginal, static_cast<std::size_t>(change.originalIndex)) -
        placesOriginal.begin());
    // Reached when the index names a proficiency effect or none at all; the sections are then left
    // as they are.
    if (was == placesOriginal.size())
        return;
    const auto partner =
        partners(effectKeys(original, placesOriginal), effectKeys(sections, placesEdited));
    const std::size_t among = placeFor(partner, was, placesEdited.size());
    // Between the other effects it comes after and before, as near its own place as that allows.
    const std::size_t lowest = among > 0 ? placesEdited[among - 1] + 1 : 0;
    const std::size_t highest = among < placesEdited.size() ? placesEdited[among] : effects.size();
    const std::size_t place =
        std::clamp(static_cast<std::size_t>(change.originalIndex), lowest, highest);
    effects.insert(effects.begin() + static_cast<std::ptrdiff_t>(place),
                   original.effects[static_cast<std::size_t>(change.originalIndex)]);
}

// The stars of the proficiency as the original has them; effects it lost come back byte for
// byte where they stood.
void restoreProficiency(CreatureSections& sections, const CreatureSections& original, int stat) {
    // The proficiency's number is stored in parameter2 of an effect with the proficiency opcode,
    // and one stat may have several such effects.
    const auto ofStat = [stat](const CreatureSections& s, std::size_t i) {
        const Effect e = s.effect(i);
        return e.opcode == kProficiencyOpcode && e.parameter2 == stat;
    };
    bool edited = false;
    for (std::size_t i = 0; i < sections.effects.size(); ++i)
        edited = edited || ofStat(sections, i);
    // Copying whole effects works only if the edited list has none left for this stat, as they
    // would otherwise stand twice, and if both lists use the same effect version, as the entries
    // differ in size. In other cases only the value is set.
    if (edited || sections.effectsV2 != original.effectsV2) {
        sections.setProficiency(stat, original.proficiency(stat));
        return;
    }
    for (std::size_t i = 0; i < original.effects.size(); ++i) {
        if (!ofStat(original, i))
            continue;
        // The partners are worked out anew for each effect, because every insertion moves the
        // places behind it. Of two neighbours that were lost, the second then finds the first
        // already back and goes right after it.
        const auto partner = partners(rawOf(original.effects), rawOf(sections.effects));
        const std::size_t place = placeFor(partner, i, sections.effects.size());
        sections.effects.insert(sections.effects.begin() + static_cast<std::ptrdiff_t>(place),
                                original.effects[i]);
    }
}

// Whether an entry's change names entries the two records hold: one of fieldChanges(original,
// edited) does.
bool entriesHeld(const CreatureSections& edited, const CreatureSections& original,
                 const FieldChange& change) {
    // now and was become the lengths of the lists that index and originalIndex point into.
    std::size_t now = 0;
    std::size_t was = 0;
    switch (change.of) {
    case ChangeOf::KnownSpell:
        now = edited.knownSpells.size();
        was = original.knownSpells.size();
        break;
    case ChangeOf::MemorizedSpell:
        now = edited.memorized.size();
        was = original.memorized.size();
        break;
    case ChangeOf::Effect:
        now = edited.effects.size();
        was = original.effects.size();
        break;
    default:
        // The index of the other kinds is a slot, a proficiency, an element or a type and level,
        // not a place in these lists, so it is not tested here.
        return true;
    }
    // A place of -1 means no entry on that side and passes. Place 5 in a list of five is refused,
    // since the last one is 4.
    return (change.index < 0 || static_cast<std::size_t>(change.index) < now) &&
           (change.originalIndex < 0 || static_cast<std::size_t>(change.originalIndex) < was);
}

} // namespace

std::vector<FieldChange> fieldChanges(const CharacterRecord& before, const CharacterRecord& after,
                                      ChangeScope scope, const CodeNaming& names) {
    std::vector<FieldChange> changes;
    if (before.Name != after.Name)
        changes.push_back({nullptr, 0, ChangeOf::Name, "Name", "Name", before.Name, after.Name});
    for (const FieldInfo& field : fieldMap()) {
        if (scope == ChangeScope::Shown && field.shown == FieldShown::NotShown)
            continue;
        // Each element is compared on its own, so a field of several elements can give several
        // changes, told apart by their index and key.
        for (int i = 0; i < field.count; ++i) {
            if (sameValue(field, before, after, i))
                continue;
            // The change keeps the address of the map's entry, through which withChangeTakenBack
            // later reaches the member to restore.
            changes.push_back({&field, i, ChangeOf::Field, elementKey(field, i),
                               std::string(field.label(i)), fieldText(field, before, i),
                               fieldText(field, after, i)});
        }
    }
    // If either record's sections cannot be edited, none of them are compared, so the list then
    // covers only the name and the mapped fields.
    if (before.Sections.editable() && after.Sections.editable())
        sectionChanges(before.Sections, after.Sections, scope, names, changes);
    return changes;
}

CharacterRecord withChangeTakenBack(const CharacterRecord& edited, const CharacterRecord& original,
                                    const FieldChange& change) {
    // The work is done on a copy; neither record passed in is altered.
    CharacterRecord result = edited;
    CreatureSections& sections = result.Sections;
    const CreatureSections& was = original.Sections;
    // A change that names an entry outside either list gives back an unaltered copy, which keeps
    // the indexing below within bounds.
    if (!entriesHeld(sections, was, change))
        return result;
    // ChangeOf::Field alone leaves the switch by break. The other kinds carry a null field and
    // must return inside it, because the code after the switch reads through that pointer; a new
    // kind needs its own return too.
    switch (change.of) {
    case ChangeOf::Field:
        break;
    case ChangeOf::Name:
        result.Name = original.Name;
        return result;
    case ChangeOf::Proficiency:
        restoreProficiency(sections, was, change.index);
        return result;
    case ChangeOf::ItemSlot: {
        const SectionEntry* item = itemIn(was, change.index);
        if (item == nullptr) {
            sections.removeItem(change.index);
        } else {
            // An empty slot first gets an entry by addItem. The slot is then looked up again, and
            // the whole entry is overwritten, so charges and flags return along with the code.
            if (sections.itemInSlot(change.index) < 0)
                sections.addItem(change.index, item->code());
            sections.items[static_cast<std::size_t>(sections.itemInSlot(change.index))] = *item;
        }
        return result;
    }
    case ChangeOf::KnownSpell:
        if (change.index >= 0) { // added: removed again
            sections.removeKnownSpell(static_cast<std::size_t>(change.index));
        } else if (change.originalIndex >= 0) { // removed: back where it stood
            const auto at = static_cast<std::size_t>(change.originalIndex);
            // The lists are compared in the same order and by the same bytes as in spellChanges,
            // so the neighbours pair as they did when the change was told.
            const auto partner = partners(rawOf(was.knownSpells), rawOf(sections.knownSpells));
            sections.knownSpells.insert(
                sections.knownSpells.begin() +
                    static_cast<std::ptrdiff_t>(placeFor(partner, at, sections.knownSpells.size())),
                was.knownSpells[at]);
        }
        return result;
    case ChangeOf::MemorizedSpell:
        if (change.index >= 0)
            forgetMemorized(sections, was, static_cast<std::size_t>(change.index));
        else if (change.originalIndex >= 0)
            restoreMemorized(sections, was, static_cast<std::size_t>(change.originalIndex));
        return result;
    case ChangeOf::SpellSlots: {
        // The reverse of type * kLevelsOfAType + level: index 103 is type 1 and stored level 3,
        // shown as level 4. This holds for stored levels below 100.
        const int type = change.index / kLevelsOfAType;
        const int level = change.index % kLevelsOfAType;
        if (type < 0 || type > 2)
            return result;
        // A level the original has no info for gives 0 and 0, so both numbers are then cleared.
        const Slots slots = slotsOf(was, type, level);
        // The reference leads into the memorization list, so nothing may add or remove infos
        // before the two numbers are written.
        SectionEntry& info =
            sections
                .memorization[sections.memorizationFor(static_cast<SpellType>(type), level + 1)];
        info.setNumber(entry::MemoSlots, 2, slots.slots);
        info.setNumber(entry::MemoSlotsAfterEffects, 2, slots.afterEffects);
        return result;
    }
    case ChangeOf::SelectedWeapon:
        // The end of the table is replaced up to its last byte; asking for equal lengths first
        // keeps the table's size unchanged.
        if (sections.slotTable.raw.size() == was.slotTable.raw.size())
            sections.slotTable.raw.replace(kSelectedWeaponAt, std::string::npos,
                                           was.slotTable.raw.substr(kSelectedWeaponAt));
        return result;
    case ChangeOf::Effect:
        restoreEffect(sections, was, change);
        return result;
    }
    if (change.field->isText()) {
        result.*change.field->text = original.*change.field->text;
        // Some text fields have a second member, writtenText. It is copied along with text, so
        // that the two do not come from different records.
        if (change.field->writtenText != nullptr)
            result.*change.field->writtenText = original.*change.field->writtenText;
    } else {
        // Only the element the change names is set; the field's other elements keep their edited
        // values.
        setFieldValue(*change.field, result, change.index,
                      fieldValue(*change.field, original, change.index));
    }
    return result;
}

} // namespace tavrin
