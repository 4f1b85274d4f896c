/*
 * Turns the variable part of a creature's bytes into editable entry lists and builds a new file
 * from the edited lists. readSections follows the header's offsets and counts, copies each entry's
 * raw bytes and records the first problem it meets. The editing methods of CreatureSections then
 * change those lists and keep the indexes between them in step: slot words point into items, and
 * memorisation infos describe ranges of memorized. layOutSections reads the original again,
 * refuses edits that do not belong to it, and writes the sections back with new offsets and
 * counts. The constant tables at the top are indexed by SectionKind, so their order must match
 * that enum.
 */
#include "model/creature_sections.h"

#include "model/ascii_case.h"
#include "model/byte_access.h"

#include <algorithm>
#include <limits>

namespace tavrin {
namespace {

constexpr std::size_t kCodeLength = 8;

// A kind added to SectionKind needs its name at the same position. A missing last name would still
// compile and give an empty text in the messages of readSections.
constexpr std::array<std::string_view, kSectionKinds> kSectionNames = {
    "known spells", "spell memorisation info", "memorised spells", "item slots", "items",
    "effects"};

// Indexed by stat minus kFirstProficiencyStat: 89 gives entry 0 and 115 gives entry 26, "Club".
// The array's length comes from the two limits, so they and the list must change together.
constexpr std::array<std::string_view, kLastProficiencyStat - kFirstProficiencyStat + 1>
    kProficiencyNames = {"Bastard Sword",
                         "Long Sword",
                         "Short Sword",
                         "Axe",
                         "Two-Handed Sword",
                         "Katana",
                         "Scimitar/Wakizashi/Ninja-To",
                         "Dagger",
                         "War Hammer",
                         "Spear",
                         "Halberd",
                         "Flail/Morning Star",
                         "Mace",
                         "Quarterstaff",
                         "Crossbow",
                         "Long Bow",
                         "Short Bow",
                         "Dart",
                         "Sling",
                         "Blackjack",
                         "Gun",
                         "Martial Arts",
                         "Two-Handed Weapon Style",
                         "Sword and Shield Style",
                         "Single Weapon Style",
                         "Two-Weapon Style",
                         "Club"};

// The offset field of each kind; the count field follows it, except for the slots.
constexpr std::array<int, kSectionKinds> kOffsetFields = {
    kKnownSpellsOffsetField, kMemorizationOffsetField, kMemorizedOffsetField,
    kItemSlotsOffsetField,   kItemsOffsetField,        kEffectsOffsetField};

// The slot table has no count in the header. Its offset field is at 0x2B8, and 4 bytes further, at
// 0x2BC, is already the offset of the items, so treating it like the others would read and
// overwrite that offset. Callers test for the negative result and use a count of 1.
int countField(SectionKind kind) {
    if (kind == SectionKind::ItemSlots)
        return -1;
    return kOffsetFields[static_cast<std::size_t>(kind)] + 4;
}

// Bytes of one entry of the kind. readSections divides by this result, so a new kind must get a
// size here and not fall through to the 0 at the end.
int entrySize(SectionKind kind, bool effectsV2) {
    switch (kind) {
    case SectionKind::KnownSpells:
        return kKnownSpellSize;
    case SectionKind::MemorizationInfo:
        return kMemorizationSize;
    case SectionKind::MemorizedSpells:
        return kMemorizedSpellSize;
    case SectionKind::ItemSlots:
        return kItemSlotTableSize;
    case SectionKind::Items:
        return kItemSize;
    case SectionKind::Effects:
        return effectsV2 ? kEffectV2Size : kEffectV1Size;
    }
    return 0;
}

// The entries of each kind, in the order of SectionKind; the slot table is one entry.
std::array<const std::vector<SectionEntry>*, kSectionKinds>
entriesOf(const CreatureSections& sections, const std::vector<SectionEntry>& slots) {
    // These are pointers to the caller's vectors, valid only while both arguments live. The order
    // must be that of SectionKind, since layOutSections picks a list by the kind's number.
    return {&sections.knownSpells, &sections.memorization, &sections.memorized, &slots,
            &sections.items,       &sections.effects};
}

// Used on both sides of a comparison of spell codes, so that codes differing only in ASCII case
// match.
std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = foldAsciiCase(c);
    return out;
}

// Template bytes of a new proficiency effect: the fields that such effects carry in real files
// (permanent after death, probability 100, no caster or target point, no parent slot).
SectionEntry newProficiencyEffect(bool effectsV2, int stat, std::int64_t value) {
    // Starts as zero bytes of the full entry size, so each field not set below is 0 and the entry
    // passes the size check in layOutSections.
    SectionEntry effect{
        std::string(static_cast<std::size_t>(effectsV2 ? kEffectV2Size : kEffectV1Size), '\0')};
    // The two versions hold the same fields at different positions and widths. The positions of
    // opcode, parameters and timing must agree with those in CreatureSections::effect, or
    // proficiency would not find the effect that was just added.
    if (effectsV2) {
        effect.setNumber(0x08, 4, kProficiencyOpcode);
        effect.setNumber(0x14, 4, value);
        effect.setNumber(0x18, 4, stat);
        effect.setNumber(0x1C, 4, 9);
        effect.setNumber(0x24, 2, 100);
        // Sixteen bytes of 0xFF read as four 32-bit numbers of -1, and the four bytes at 0x9C as
        // one more.
        for (std::size_t at = 0x78; at < 0x88; ++at)
            effect.raw[at] = '\xFF';
        for (std::size_t at = 0x9C; at < 0xA0; ++at)
            effect.raw[at] = '\xFF';
        effect.raw[0xC4] = 1;
    } else {
        effect.setNumber(0x00, 2, kProficiencyOpcode);
        effect.setNumber(0x04, 4, value);
        effect.setNumber(0x08, 4, stat);
        effect.setNumber(0x0C, 1, 9);
        effect.setNumber(0x12, 1, 100);
    }
    return effect;
}

} // namespace

std::string_view sectionName(SectionKind kind) {
    return kSectionNames[static_cast<std::size_t>(kind)];
}

std::string_view proficiencyName(int stat) {
    // A stat outside the table gives an empty text, and the subtraction below can then never be
    // negative or pass the last name.
    if (stat < kFirstProficiencyStat || stat > kLastProficiencyStat)
        return {};
    return kProficiencyNames[static_cast<std::size_t>(stat - kFirstProficiencyStat)];
}

std::int64_t SectionEntry::number(std::size_t at, int width, bool isSigned) const {
    return readNumber(raw, at, width, isSigned);
}

void SectionEntry::setNumber(std::size_t at, int width, std::int64_t value) {
    writeNumber(raw, at, width, value);
}

std::string SectionEntry::code(std::size_t at) const {
    // A code that fills all 8 bytes has no zero byte. find then returns npos and the whole field
    // is taken.
    const std::string_view bytes = std::string_view(raw).substr(at, kCodeLength);
    return std::string(bytes.substr(0, bytes.find('\0')));
}

void SectionEntry::setCode(std::string_view code, std::size_t at) {
    // Always writes exactly 8 bytes, so nothing of a longer old code stays behind: "AB" over
    // "SWORD01" leaves AB and six zero bytes. A longer code is cut without notice. The entry must
    // already hold at least `at` + 8 bytes, because raw is not made larger.
    std::string field(code.substr(0, kCodeLength));
    field.resize(kCodeLength, '\0');
    std::ranges::copy(field, raw.begin() + static_cast<std::ptrdiff_t>(at));
}

std::optional<std::string> codeRefusal(std::string_view code) {
    if (code.empty())
        return "An item or spell code needs at least one letter.";
    // The characters are tested before the length, so a code with letters outside ASCII is told
    // about the letters and not about a length counted in UTF-8 bytes.
    for (const char c : code) {
        const auto u = static_cast<unsigned char>(c);
        // File names of the game: ASCII without spaces, control characters and the signs
        // Windows refuses in a name.
        if (u <= 0x20 || u >= 0x7F ||
            std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
            return "A code holds only letters, digits and signs such as _ or -, no spaces or "
                   "other letters.";
    }
    // Exactly 8 is allowed, since the field needs no closing zero byte. By now each character is
    // one byte, so size() is the number of characters.
    if (code.size() > kCodeLength)
        return "A code has at most 8 letters.";
    return std::nullopt;
}

std::optional<SpellType> spellTypeNamed(std::string_view name) {
    const std::string lower = lowered(name);
    if (lower == "priest")
        return SpellType::Priest;
    if (lower == "wizard")
        return SpellType::Wizard;
    if (lower == "innate")
        return SpellType::Innate;
    return std::nullopt;
}

std::string_view spellTypeName(SpellType type) {
    switch (type) {
    case SpellType::Priest:
        return "priest";
    case SpellType::Wizard:
        return "wizard";
    case SpellType::Innate:
        return "innate";
    }
    return {};
}

// Also gives -1 for a slot out of range, for a table that was not read in full, and for a word
// that points past the items. A result of 0 or more can therefore be used as an index into items
// without another check.
int CreatureSections::itemInSlot(int slot) const {
    if (slot < 0 || slot >= kItemSlotCount || slotTable.raw.size() < kItemSlotTableSize)
        return -1;
    const auto item =
        static_cast<int>(slotTable.number(2 * static_cast<std::size_t>(slot), 2, true));
    return item < 0 || item >= static_cast<int>(items.size()) ? -1 : item;
}

// Checks neither the slot nor the item: the table must have been read and the slot must be below
// kItemSlotCount. The methods here test the slot before they call it.
void CreatureSections::setItemInSlot(int slot, int item) {
    slotTable.setNumber(2 * static_cast<std::size_t>(slot), 2, item);
}

bool CreatureSections::addItem(int slot, std::string_view code) {
    if (slot < 0 || slot >= kItemSlotCount || itemInSlot(slot) >= 0)
        return false;
    SectionEntry item{std::string(kItemSize, '\0')};
    item.setCode(code);
    item.setNumber(entry::ItemCharges, 2, 1);
    item.setNumber(entry::ItemFlags, 4, kItemIdentified);
    // The entry is appended, so no existing index changes and the new item's index is the last
    // one. It must be in the list before the slot word is computed from the list's size.
    items.push_back(std::move(item));
    setItemInSlot(slot, static_cast<int>(items.size()) - 1);
    return true;
}

bool CreatureSections::removeItem(int slot) {
    const int item = itemInSlot(slot);
    if (item < 0)
        return false;
    // Every item behind the erased one moves down by one, and the slot words must follow. Removing
    // item 1 of four turns word 1 into -1, word 2 into 1 and word 3 into 2, while 0 and -1 stay.
    // If several slots name the erased item, all of them become empty.
    items.erase(items.begin() + item);
    for (int k = 0; k < kItemSlotCount; ++k) {
        // Reads the raw word and not itemInSlot: items is already one shorter, so itemInSlot would
        // report the slot of the former last item as empty and its word would not be lowered.
        const auto word =
            static_cast<int>(slotTable.number(2 * static_cast<std::size_t>(k), 2, true));
        if (word == item)
            setItemInSlot(k, -1);
        else if (word > item)
            setItemInSlot(k, word - 1);
    }
    return true;
}

bool CreatureSections::moveItem(int from, int to) {
    if (from < 0 || from >= kItemSlotCount || to < 0 || to >= kItemSlotCount ||
        itemInSlot(from) < 0)
        return false;
    // The target's word is saved before it is overwritten. An empty target holds a negative word,
    // which goes back into the source slot and empties it. Moving a slot onto itself changes
    // nothing.
    const std::int64_t there = slotTable.number(2 * static_cast<std::size_t>(to), 2, true);
    setItemInSlot(to, itemInSlot(from));
    setItemInSlot(from, static_cast<int>(there));
    return true;
}

Effect CreatureSections::effect(std::size_t index) const {
    // The index is not checked and must be below effects.size(). Parameters are read as signed,
    // opcode, target and timing as unsigned. The target and timing fields are wider in V2 entries
    // than in V1, so each version needs its own widths.
    const SectionEntry& e = effects[index];
    if (effectsV2)
        return {static_cast<int>(e.number(0x08, 4)), e.number(0x14, 4, true),
                e.number(0x18, 4, true), static_cast<int>(e.number(0x0C, 4)),
                static_cast<int>(e.number(0x1C, 2))};
    return {static_cast<int>(e.number(0x00, 2)), e.number(0x04, 4, true), e.number(0x08, 4, true),
            static_cast<int>(e.number(0x02, 1)), static_cast<int>(e.number(0x0C, 1))};
}

std::int64_t CreatureSections::proficiency(int stat) const {
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const Effect e = effect(i);
        if (e.opcode == kProficiencyOpcode && e.parameter2 == stat)
            return e.parameter1;
    }
    return 0;
}

// Existing effects keep all their bytes except parameter 1. When the stat occurs more than once,
// every such effect gets the value, so the result does not depend on which one is read first.
void CreatureSections::setProficiency(int stat, std::int64_t value) {
    const std::size_t parameter1 = effectsV2 ? 0x14 : 0x04;
    bool found = false;
    for (std::size_t i = 0; i < effects.size();) {
        const Effect e = effect(i);
        if (e.opcode != kProficiencyOpcode || e.parameter2 != stat) {
            ++i;
            continue;
        }
        if (value == 0) {
            // The index stays where it is, because the next effect has moved into this position.
            effects.erase(effects.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        effects[i].setNumber(parameter1, 4, value);
        found = true;
        ++i;
    }
    if (!found && value != 0)
        effects.push_back(newProficiencyEffect(effectsV2, stat, value));
}

void CreatureSections::addKnownSpell(std::string_view code, SpellType type, int level) {
    // The level is stored one lower than it is given: level 3 is written as 2. Both comparisons in
    // the search below use the stored form.
    SectionEntry spell{std::string(kKnownSpellSize, '\0')};
    spell.setCode(code);
    spell.setNumber(entry::SpellLevel, 2, level - 1);
    spell.setNumber(entry::SpellType, 2, static_cast<int>(type));
    // After the last known spell of the same type and a level not above it: the game's order.
    std::size_t at = knownSpells.size();
    // Searches from the end, so the first match is the last suitable spell. With wizard spells of
    // levels 1, 1 and 3, a new level 2 spell goes in front of the level 3 one. When nothing
    // matches, the spell is appended.
    for (std::size_t i = knownSpells.size(); i-- > 0;) {
        const auto t = knownSpells[i].number(entry::SpellType, 2);
        const auto l = knownSpells[i].number(entry::SpellLevel, 2);
        if (t == static_cast<int>(type) && l <= level - 1) {
            at = i + 1;
            break;
        }
    }
    knownSpells.insert(knownSpells.begin() + static_cast<std::ptrdiff_t>(at), std::move(spell));
}

bool CreatureSections::removeKnownSpell(std::size_t index) {
    if (index >= knownSpells.size())
        return false;
    knownSpells.erase(knownSpells.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool CreatureSections::removeSpell(std::string_view code) {
    const std::string wanted = lowered(code);
    bool removed = false;
    // Both loops run backwards, because a removal shifts only the entries behind it, which have
    // been looked at already. The removal stands on the left of ||, so it still runs after an
    // earlier one succeeded.
    for (std::size_t i = knownSpells.size(); i-- > 0;)
        if (lowered(knownSpells[i].code()) == wanted)
            removed = removeKnownSpell(i) || removed;
    // Goes through removeMemorizedSpell and not a plain erase, since the memorisation infos have
    // to be adjusted for each entry that goes.
    for (std::size_t i = memorized.size(); i-- > 0;)
        if (lowered(memorized[i].code()) == wanted)
            removed = removeMemorizedSpell(i) || removed;
    return removed;
}

std::size_t CreatureSections::memorizationFor(SpellType type, int level) {
    for (std::size_t i = 0; i < memorization.size(); ++i)
        if (memorization[i].number(entry::MemoType, 2) == static_cast<int>(type) &&
            memorization[i].number(entry::MemoLevel, 2) == level - 1)
            return i;
    // The new info has a count of 0 and starts at the end of memorized, so its first spell is
    // appended there and no other range is split. An index is returned, not a reference, as
    // push_back may move the entries.
    SectionEntry info{std::string(kMemorizationSize, '\0')};
    info.setNumber(entry::MemoLevel, 2, level - 1);
    info.setNumber(entry::MemoType, 2, static_cast<int>(type));
    info.setNumber(entry::MemoFirst, 4, static_cast<std::int64_t>(memorized.size()));
    memorization.push_back(std::move(info));
    return memorization.size() - 1;
}

void CreatureSections::addMemorizedSpell(std::string_view code, SpellType type, int level) {
    // Must come before the position is computed, as it may add the info. The info's range has to
    // lie within memorized, which readSections checks, because the insert below does not.
    const std::size_t info = memorizationFor(type, level);
    const std::int64_t at = memorization[info].number(entry::MemoFirst, 4) +
                            memorization[info].number(entry::MemoCount, 4);
    SectionEntry spell{std::string(kMemorizedSpellSize, '\0')};
    spell.setCode(code);
    spell.setNumber(entry::MemorizedFlags, 4, 1);
    memorized.insert(memorized.begin() + at, std::move(spell));
    // Ranges that start at or behind the new entry move up by one. With A covering 2 entries from
    // 0 and B covering 1 from 2, adding to A inserts at 2: A now counts 3 and B starts at 3. The
    // info itself is handled first, since an empty one also starts at the insert position and must
    // keep its start.
    for (std::size_t i = 0; i < memorization.size(); ++i) {
        SectionEntry& other = memorization[i];
        if (i == info)
            other.setNumber(entry::MemoCount, 4, other.number(entry::MemoCount, 4) + 1);
        else if (other.number(entry::MemoFirst, 4) >= at)
            other.setNumber(entry::MemoFirst, 4, other.number(entry::MemoFirst, 4) + 1);
    }
}

bool CreatureSections::removeMemorizedSpell(std::size_t index) {
    if (index >= memorized.size())
        return false;
    const auto at = static_cast<std::int64_t>(index);
    memorized.erase(memorized.begin() + at);
    bool counted = false;
    // The first info whose range holds the entry loses one from its count, and ranges that start
    // behind it move down. With A covering 2 from 0 and B covering 1 from 2, removing entry 1
    // leaves A with 1 and B starting at 1. Removing entry 2 instead leaves B empty but still
    // starting at 2. An entry outside every range lowers no count.
    for (SectionEntry& info : memorization) {
        const std::int64_t first = info.number(entry::MemoFirst, 4);
        const std::int64_t count = info.number(entry::MemoCount, 4);
        if (!counted && first <= at && at < first + count) {
            info.setNumber(entry::MemoCount, 4, count - 1);
            counted = true;
        } else if (first > at) {
            info.setNumber(entry::MemoFirst, 4, first - 1);
        }
    }
    return true;
}

CreatureSections readSections(std::string_view file, std::size_t creatureStart) {
    CreatureSections sections;
    // A fresh CreatureSections carries a problem text, so it has to be cleared before note can
    // record a real one and before the result can be editable.
    sections.problem.clear();
    if (file.size() < creatureStart + kCreatureHeaderLength) {
        sections.problem = "the creature's header is cut short";
        return sections;
    }
    // All offsets in the header count from here, not from the start of the file, and length is
    // what remains of the file after creatureStart.
    const std::string_view creature = file.substr(creatureStart);
    const auto length = static_cast<std::int64_t>(creature.size());
    sections.effectsV2 = creature[kEffectVersionField] != 0;

    struct Region {
        SectionKind kind;
        std::int64_t offset;
        std::int64_t bytes;
    };
    std::vector<Region> regions;
    std::vector<SectionEntry> slotTable;
    std::array<std::vector<SectionEntry>*, kSectionKinds> targets = {
        &sections.knownSpells, &sections.memorization, &sections.memorized, &slotTable,
        &sections.items,       &sections.effects};
    // Keeps the first problem only. Reading goes on afterwards, so the sections that can be read
    // are still shown.
    auto note = [&](std::string problem) {
        if (sections.problem.empty())
            sections.problem = std::move(problem);
    };
    for (int k = 0; k < kSectionKinds; ++k) {
        const auto kind = static_cast<SectionKind>(k);
        const std::int64_t offset =
            readU32(creature, static_cast<std::size_t>(kOffsetFields[static_cast<std::size_t>(k)]));
        const std::int64_t count =
            countField(kind) < 0 ? 1
                                 : readU32(creature, static_cast<std::size_t>(countField(kind)));
        // Stored before the checks, so places holds what the header says even for a section that
        // is refused. layOutSections later compares it to make sure that edits belong to this
        // file.
        sections.places[static_cast<std::size_t>(k)] = {offset, count};
        const std::int64_t size = entrySize(kind, sections.effectsV2);
        const std::string name(sectionName(kind));
        // The offset of an empty section is not checked, so any value there is accepted and kept
        // in places.
        if (count == 0)
            continue;
        // Limits the count before any entry is copied, so a damaged count cannot cause a huge
        // loop. In a creature of 1000 bytes, 1000 / 264 gives 3: four V2 effects are refused here,
        // while three starting at 724 pass and are refused below, since 724 + 792 is 1516.
        if (count > length / size) {
            note("the " + name + " claim " + std::to_string(count) +
                 " entries, more than the file holds");
            continue;
        }
        if (offset < kCreatureHeaderLength) {
            note("the " + name + " lie inside the creature's header");
            continue;
        }
        if (offset + count * size > length) {
            note("the " + name + " run past the end of the file");
            continue;
        }
        regions.push_back({kind, offset, count * size});
        for (std::int64_t i = 0; i < count; ++i)
            targets[static_cast<std::size_t>(k)]->push_back({std::string(creature.substr(
                static_cast<std::size_t>(offset + i * size), static_cast<std::size_t>(size)))});
    }
    if (!slotTable.empty())
        sections.slotTable = std::move(slotTable.front());

    // Once sorted by offset, comparing neighbours is enough: if any two sections overlap, some
    // neighbouring pair does too. Sections that merely touch are fine. Empty and refused sections
    // are not in the list.
    std::ranges::sort(regions, {}, &Region::offset);
    for (std::size_t i = 1; i < regions.size(); ++i)
        if (regions[i - 1].offset + regions[i - 1].bytes > regions[i].offset)
            note("the " + std::string(sectionName(regions[i - 1].kind)) + " and the " +
                 std::string(sectionName(regions[i].kind)) + " overlap");

    // Both fields are 32-bit and are added as 64-bit numbers, so the sum cannot wrap around. The
    // check also covers an info with a count of 0 whose start lies past the end.
    for (const SectionEntry& info : sections.memorization)
        if (info.number(entry::MemoFirst, 4) + info.number(entry::MemoCount, 4) >
            static_cast<std::int64_t>(sections.memorized.size())) {
            note("the spell memorisation info points past the memorised spells");
            break;
        }
    if (sections.slotTable.raw.empty()) {
        note("the item slots are missing");
    } else {
        for (int k = 0; k < kItemSlotCount; ++k) {
            const std::int64_t word =
                sections.slotTable.number(2 * static_cast<std::size_t>(k), 2, true);
            // Negative words mean an empty slot and pass. With 3 items, words 0 to 2 are valid and
            // 3 is reported.
            if (word >= static_cast<std::int64_t>(sections.items.size())) {
                note("item slot " + std::to_string(k) + " names item " + std::to_string(word) +
                     " of " + std::to_string(sections.items.size()));
                break;
            }
        }
    }
    return sections;
}

std::expected<std::string, LayoutFailure> layOutSections(std::string_view original,
                                                         std::size_t creatureStart,
                                                         const CreatureSections& edited) {
    // The original is read again here so that the edit is compared with the bytes it will replace.
    // Different places or another effect version mean that the edit was made from a different
    // layout, and its entries would land in the wrong file.
    const CreatureSections before = readSections(original, creatureStart);
    if (!before.editable() || !edited.editable() || before.places != edited.places ||
        before.effectsV2 != edited.effectsV2)
        return std::unexpected(LayoutFailure::Malformed);
    const std::vector<SectionEntry> slots = {edited.slotTable};
    const auto entries = entriesOf(edited, slots);
    // An entry of the wrong size would shift all entries behind it, because readers find entry i
    // at offset + i * size.
    for (int k = 0; k < kSectionKinds; ++k)
        for (const SectionEntry& e : *entries[static_cast<std::size_t>(k)])
            if (static_cast<int>(e.raw.size()) !=
                entrySize(static_cast<SectionKind>(k), edited.effectsV2))
                return std::unexpected(LayoutFailure::Malformed);
    if (before == edited)
        return std::unexpected(LayoutFailure::Unchanged);

    const std::string_view creature = original.substr(creatureStart);
    const auto length = static_cast<std::int64_t>(creature.size());
    struct Region {
        int kind;
        std::int64_t offset;
        std::int64_t bytes;
        bool placed; // its offset lies among the sections
    };
    std::vector<Region> regions;
    for (int k = 0; k < kSectionKinds; ++k) {
        const SectionPlace place = before.places[static_cast<std::size_t>(k)];
        const std::int64_t bytes =
            place.count * entrySize(static_cast<SectionKind>(k), before.effectsV2);
        // Only an empty section can fail this test, since readSections has refused a filled one
        // outside these limits. An offset equal to length is allowed and means the very end.
        const bool placed = place.offset >= kCreatureHeaderLength && place.offset <= length;
        regions.push_back({k, place.offset, bytes, placed});
    }
    // In file order; an empty section before a full one at the same place, so that it grows
    // in front of it.
    std::ranges::stable_sort(regions, [](const Region& a, const Region& b) {
        // For example, when empty known spells and filled items both have offset 724, the known
        // spells come first. Otherwise the walk below would already have passed the items and put
        // new spells behind them. Full ties keep the order of SectionKind.
        if (a.placed != b.placed)
            return a.placed;
        if (a.offset != b.offset)
            return a.offset < b.offset;
        return (a.bytes > 0) < (b.bytes > 0);
    });

    std::string out(original.substr(0, creatureStart + kCreatureHeaderLength));
    out.reserve(original.size() + 4096);
    std::array<std::int64_t, kSectionKinds> newOffsets{};
    std::int64_t at = kCreatureHeaderLength; // in the original creature
    // The new offset is taken before the entries are appended, so it points at the first of them.
    // It is relative to the creature, as the header expects.
    auto emit = [&](const Region& region) {
        newOffsets[static_cast<std::size_t>(region.kind)] =
            static_cast<std::int64_t>(out.size() - creatureStart);
        for (const SectionEntry& e : *entries[static_cast<std::size_t>(region.kind)])
            out += e.raw;
    };
    for (const Region& region : regions) {
        if (!region.placed)
            continue;
        // Copies the bytes between two sections unchanged. An empty section may have an offset
        // inside a filled one; then nothing is copied, `at` stays, and its entries go behind that
        // section.
        if (region.offset > at) {
            out += creature.substr(static_cast<std::size_t>(at),
                                   static_cast<std::size_t>(region.offset - at));
            at = region.offset;
        }
        emit(region);
        // Advances by the section's old size, not by what was written: this skips the old entries
        // in the original, while out grows by the new ones.
        at += region.bytes;
    }
    // A section that had no place of its own and now has entries goes after the last one.
    for (const Region& region : regions)
        if (!region.placed) {
            // A section that is still empty keeps its original offset value, even though that lies
            // outside the sections, so the header does not change without need.
            if (entries[static_cast<std::size_t>(region.kind)]->empty())
                newOffsets[static_cast<std::size_t>(region.kind)] = region.offset;
            else
                emit(region);
        }
    // Whatever followed the last section is kept. `at` is at most the creature's length, and at
    // exactly that length substr gives an empty text.
    out += creature.substr(static_cast<std::size_t>(at));

    const std::size_t header = creatureStart;
    std::span<char> bytes(out);
    // The header was copied with its old values and is corrected only now, when all new offsets
    // are known. The effect version stays, as it was checked to be the same.
    for (int k = 0; k < kSectionKinds; ++k) {
        const auto kind = static_cast<SectionKind>(k);
        writeNumber(bytes,
                    header + static_cast<std::size_t>(kOffsetFields[static_cast<std::size_t>(k)]),
                    4, newOffsets[static_cast<std::size_t>(k)]);
        if (countField(kind) >= 0)
            writeNumber(bytes, header + static_cast<std::size_t>(countField(kind)), 4,
                        static_cast<std::int64_t>(entries[static_cast<std::size_t>(k)]->size()));
    }
    // The length field lies in front of the creature only when the creature starts behind it. In a
    // file that begins with the creature itself, the same position belongs to the creature and
    // must not be touched.
    if (creatureStart >= kCharacterCreatureLengthField + 4) {
        // A character file's length of its creature follows, when it described the file.
        const std::int64_t oldLength = readU32(original, kCharacterCreatureLengthField);
        const auto growth =
            static_cast<std::int64_t>(out.size()) - static_cast<std::int64_t>(original.size());
        // The field is changed only if its old value was plausible and the new one fits into 32
        // bits; otherwise it stays as it was. With an old length of 1000, one added item of 20
        // bytes gives 1020.
        if (oldLength > 0 && oldLength <= length && oldLength + growth >= 0 &&
            oldLength + growth <= std::numeric_limits<std::uint32_t>::max())
            writeNumber(bytes, kCharacterCreatureLengthField, 4, oldLength + growth);
    }
    return out;
}

} // namespace tavrin
