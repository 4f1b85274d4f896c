/*
 * Translates between the numeric codes of a record and the texts shown for them, and supplies the
 * fixed section names and inventory slot rows. Each coded list is a pair of parallel arrays, texts
 * and codes, joined in a ListTable that tableOf picks by list. A position in the texts is the
 * common currency: entryForCode finds it from a code, codeForEntry turns it back into a code, and
 * entriesOf gives the texts it counts in. shownText and codeForText go directly between code and
 * text, with plain numbers for values that have no entry. Searches stop at the first match, so the
 * order of entries matters wherever a code or text occurs twice.
 */
#include "tables/value_tables.h"

#include "model/shown_text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>

namespace tavrin {
namespace {

using namespace std::string_view_literals;

// For lists whose code is simply the position: N = 3 gives 0, 1, 2.
template <std::size_t N> constexpr std::array<int, N> positionsAsCodes() {
    std::array<int, N> codes{};
    for (std::size_t i = 0; i < N; ++i)
        codes[i] = static_cast<int>(i);
    return codes;
}

// One coded list: its entries, the code each entry stores, and the entries a stored code can
// select. Entries outside [firstShown, endShown) store a code but are never shown for one.
struct ListTable {
    // Both spans point into the constant arrays below and run in parallel, so entry i of one
    // belongs to entry i of the other.
    std::span<const std::string_view> texts;
    std::span<const int> codes;
    // The end is exclusive. The two bounds limit entryForCode alone; lookups by position or by
    // text use the whole list.
    std::size_t firstShown = 0;
    std::size_t endShown = 0;
};

// The position is the stored code, so the half attacks follow the whole ones: "1/2" is code 6 and
// "4-1/2" is code 10. Reordering the texts would change what is stored.
constexpr std::array kAttacksTexts = {"0"sv,   "1"sv,     "2"sv,     "3"sv,     "4"sv,    "5"sv,
                                      "1/2"sv, "1-1/2"sv, "2-1/2"sv, "3-1/2"sv, "4-1/2"sv};
constexpr auto kAttacksCodes = positionsAsCodes<kAttacksTexts.size()>();

constexpr std::array kAlignmentTexts = {"Lawful Good"sv,  "Lawful Neutral"sv,  "Lawful Evil"sv,
                                        "Neutral Good"sv, "True Neutral"sv,    "Neutral Evil"sv,
                                        "Chaotic Good"sv, "Chaotic Neutral"sv, "Chaotic Evil"sv,
                                        "MASK_GOOD"sv,    "MASK_GENEUTRAL"sv,  "MASK_EVIL"sv,
                                        "MASK_LAWFUL"sv,  "MASK_LCNEUTRAL"sv,  "MASK_CHAOTIC"sv};
// The high hex digit is the lawful, neutral or chaotic part and the low one the good, neutral or
// evil part: "Chaotic Good" is 0x31. The MASK entries set one digit and leave the other 0, as in 1
// for "MASK_GOOD" and 0x10 for "MASK_LAWFUL".
constexpr std::array kAlignmentCodes = {0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x31, 0x32,
                                        0x33, 1,    2,    3,    0x10, 0x20, 0x30};

constexpr std::array kFallenTexts = {"False"sv, "True"sv};
constexpr auto kFallenCodes = positionsAsCodes<kFallenTexts.size()>();

// The first and last entries share a code, so their order and the shown range set in tableOf
// decide which of them a stored code selects.
constexpr std::array kSpecialtyTexts = {
    "Non-Specialized"sv, "Abjurer"sv, "Conjurer"sv,    "Diviner"sv,    "Enchanter"sv,
    "Illusionist"sv,     "Invoker"sv, "Necromancer"sv, "Transmuter"sv, "Generalist"sv};
// "Non-Specialized" stores the Generalist code and is shown for every code not listed.
constexpr std::array kSpecialtyCodes = {16384, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384};

constexpr std::array kRacialEnemyTexts = {
    "Beholder"sv, "Demonic/Fell"sv, "Dragon"sv,      "Elemental"sv, "Ettercap"sv,    "Faerie"sv,
    "Genie"sv,    "Ghoul"sv,        "Golem"sv,       "Hobgoblin"sv, "Imp"sv,         "Kobold"sv,
    "Kuo-Toa"sv,  "Lich"sv,         "Lycanthrope"sv, "Mephit"sv,    "Mind Flayer"sv, "Ogre"sv,
    "Otyugh"sv,   "Rakshasa"sv,     "Sahuagin"sv,    "Shadow"sv,    "Slime"sv,       "Spider"sv,
    "Troll"sv,    "Umber Hulk"sv,   "Vampire"sv};
// The texts are alphabetical, so the codes follow no sequence and are written out by hand. They
// agree with the codes of the same creatures in kRaceCodes, for example 146 for the dragon, and a
// change to one list should be checked against the other.
constexpr std::array kRacialEnemyCodes = {123, 121, 146, 145, 107, 120, 147, 108, 144,
                                          111, 141, 112, 135, 150, 122, 139, 124, 113,
                                          127, 128, 131, 132, 119, 116, 129, 130, 125};

constexpr std::array kGenderTexts = {"Male"sv,        "Female"sv, "Other"sv,
                                     "Niether"sv,     "Both"sv,   "Summoned"sv,
                                     "Illusionary"sv, "Extra"sv,  "Summoned Demon"sv};
// The last four store the game's own codes; a stored code above 5 is shown as its number.
constexpr std::array kGenderCodes = {1, 2, 3, 4, 5, 6, 7, 8, 9};
// Exclusive end of the shown entries, so "Both" at position 4 is the last that a stored code can
// select. The text "Summoned" still stores 6, but a stored 6 is shown as "6".
constexpr std::size_t kGenderShown = 5;

constexpr std::array kEnemyAllyTexts = {"INANIMATE"sv,  "PC"sv,      "FAMILIAR"sv,   "ALLY"sv,
                                        "CONTROLLED"sv, "CHARMED"sv, "GOODCUTOFF"sv, "NOTGOOD"sv,
                                        "ANYTHING"sv,   "NEUTRAL"sv, "NOTEVIL"sv,    "EVILCUTOFF"sv,
                                        "ENEMY"sv};
// Codes have wide gaps; a stored value between them, such as 50, has no entry and is shown as its
// number.
constexpr std::array kEnemyAllyCodes = {1, 2, 3, 4, 5, 6, 30, 31, 126, 128, 199, 200, 255};

// The codes are computed from the positions, so an entry inserted in the middle shifts the codes
// of those after it unless the bounds and offsets in kClassCodes change too.
constexpr std::array kClassTexts = {
    // 0 to 17: codes 1 to 18
    "Mage"sv, "Fighter"sv, "Cleric"sv, "Thief"sv, "Bard"sv, "Paladin"sv, "Fighter/Mage"sv,
    "Fighter/Cleric"sv, "Fighter/Thief"sv, "Fighter/Mage/Thief"sv, "Druid"sv, "Ranger"sv,
    "Mage/Thief"sv, "Cleric/Mage"sv, "Cleric/Thief"sv, "Fighter/Druid"sv, "Fighter/Mage/Cleric"sv,
    "Cleric/Ranger"sv,
    // 18 to 77: codes 101 to 160
    "ANKHEG"sv, "BASILISK"sv, "BASILISK_GREATER"sv, "BEAR_BLACK"sv, "BEAR_BROWN"sv, "BEAR_CAVE"sv,
    "BEAR_POLAR"sv, "CARRIONCRAWLER"sv, "DOG_WILD"sv, "DOG_WAR"sv, "DOPPLEGANGER"sv,
    "DOPPLEGANGER_GREATER"sv, "DRIZZT"sv, "ELMINSTER"sv, "ETTERCAP"sv, "GHOUL"sv, "GHOUL_REVEANT"sv,
    "GHOUL_GHAST"sv, "GIBBERLING"sv, "GNOLL"sv, "HOBGOBLIN"sv, "KOBOLD"sv, "KOBOLD_TASLOI"sv,
    "KOBOLD_XVART"sv, "OGRE"sv, "OGRE_MAGE"sv, "OGRE_HALFOGRE"sv, "OGRE_OGRILLON"sv, "SAREVOK"sv,
    "FAIRY_SIRINE"sv, "FAIRY_DRYAD"sv, "FAIRY_NEREID"sv, "FAIRY_NYMPH"sv, "SKELETON"sv,
    "SKELETON_WARRIOR"sv, "SKELETON_BANEGUARD"sv, "SPIDER_GIANT"sv, "SPIDER_HUGE"sv,
    "SPIDER_PHASE"sv, "SPIDER_SWORD"sv, "SPIDER_WRAITH"sv, "VOLO"sv, "WOLF"sv, "WOLF_WORG"sv,
    "WOLF_DIRE"sv, "WOLF_WINTER"sv, "WOLF_VAMPIRIC"sv, "WOLF_DREAD"sv, "WYVERN"sv, "OLIVE_SLIME"sv,
    "MUSTARD_JELLY"sv, "OCRE_JELLY"sv, "GREY_OOZE"sv, "GREEN_SLIME"sv, "INNOCENT"sv,
    "FLAMING_FIST"sv, "WEREWOLF"sv, "WOLFWERE"sv, "DEATHKNIGHT"sv, "TANARI"sv,
    // 78 to 80: codes 255, 201, 202
    "NO_CLASS"sv, "LONG_SWORD"sv, "LONG_BOW"sv,
    // 81 to 130: codes 161 to 210
    "BEHOLDER"sv, "MIND_FLAYER"sv, "VAMPIRE"sv, "VAMPYRE"sv, "OTYUGH"sv, "RAKSHASA"sv, "TROLL"sv,
    "UMBERHULK"sv, "SAHUAGIN"sv, "SHADOW"sv, "SPECTRE"sv, "WRAITH"sv, "KUO-TOA"sv, "MIST"sv,
    "CAT"sv, "DUERGAR"sv, "MEPHIT"sv, "MIMIC"sv, "IMP"sv, "GIANT"sv, "ORC"sv, "GOLEM_IRON"sv,
    "GOLEM_FLESH"sv, "GOLEM_STONE"sv, "GOLEM_CLAY"sv, "ELEMENTAL_AIR"sv, "ELEMENTAL_FIRE"sv,
    "ELEMENTAL_EARTH"sv, "SPIDER_CENTEOL"sv, "RED_DRAGON"sv, "SHADOW_DRAGON"sv, "SILVER_DRAGON"sv,
    "GENIE_DJINNI"sv, "GENIE_DAO"sv, "GENIE_EFREETI"sv, "GENIE_NOBLE_DJINNI"sv,
    "GENIE_NOBLE_EFREETI"sv, "ZOMBIE_NORMAL"sv, "FOOD_CREATURE"sv, "HUNTER_CREATURE"sv, "YUANTI"sv,
    "MAGE_ALL"sv, "FIGHTER_ALL"sv, "CLERIC_ALL"sv, "THIEF_ALL"sv, "BARD_ALL"sv, "PALADIN_ALL"sv,
    "DRUID_ALL"sv, "RANGER_ALL"sv, "WIZARD_EYE"sv,
    // 131, 132: codes 19, 20
    "Sorcerer"sv, "Monk"sv};

// "YUANTI" and "MAGE_ALL" store 201 and 202 too, but stand after "LONG_SWORD" and "LONG_BOW",
// so the first match shows the latter two.
constexpr auto kClassCodes = [] {
    // Sized by the texts and filled with zeros, so an entry added at the end without a matching
    // assignment below would store 0.
    std::array<int, kClassTexts.size()> codes{};
    for (int i = 0; i <= 17; ++i)
        codes[static_cast<std::size_t>(i)] = i + 1;
    // Position 18 gives 18 + 83 = 101 and position 77 gives 160.
    for (int i = 18; i <= 77; ++i)
        codes[static_cast<std::size_t>(i)] = i + 83;
    codes[78] = 255;
    codes[79] = 201;
    codes[80] = 202;
    // Position 81 gives 161 and position 130 gives 210. Positions 121 and 122 are the ones that
    // repeat 201 and 202.
    for (int i = 81; i <= 130; ++i)
        codes[static_cast<std::size_t>(i)] = i + 80;
    codes[131] = 19;
    codes[132] = 20;
    return codes;
}();

// "SHADOW" occurs twice, and a search by text stops at the first, code 132. Code 149 is still
// shown as "SHADOW" and can be stored by its position, 69.
constexpr std::array kRaceTexts = {
    // 0 to 5: codes 1 to 6
    "Human"sv, "Elf"sv, "Half-Elf"sv, "Dwarf"sv, "Halfling"sv, "Gnome"sv,
    // 6 to 18: codes 101 to 113
    "ANKHEG"sv, "BASILISK"sv, "BEAR"sv, "CARRIONCRAWLER"sv, "DOG"sv, "DOPPLEGANGER"sv, "ETTERCAP"sv,
    "GHOUL"sv, "GIBBERLING"sv, "GNOLL"sv, "HOBGOBLIN"sv, "KOBOLD"sv, "OGRE"sv,
    // 19 to 26: codes 115 to 122 (114 has no entry)
    "SKELETON"sv, "SPIDER"sv, "WOLF"sv, "WYVERN"sv, "SLIME"sv, "FAIRY"sv, "DEMONIC"sv,
    "LYCANTHROPE"sv,
    // 27: code 255
    "NO_RACE"sv,
    // 28 to 42: codes 201 to 215
    "SWORD"sv, "BOW"sv, "XBOW"sv, "STAFF"sv, "SLING"sv, "MACE"sv, "DAGGER"sv, "SPEAR"sv, "FIST"sv,
    "HAMMER"sv, "MORNINGSTAR"sv, "ROBES"sv, "LEATHER"sv, "CHAIN"sv, "PLATE"sv,
    // 43 to 75: codes 123 to 155; "SHADOW" stands at 52 (132) and at 69 (149)
    "BEHOLDER"sv, "MIND_FLAYER"sv, "VAMPIRE"sv, "VAMPYRE"sv, "OTYUGH"sv, "RAKSHASA"sv, "TROLL"sv,
    "UMBERHULK"sv, "SAHUAGIN"sv, "SHADOW"sv, "SPECTRE"sv, "WRAITH"sv, "KUO-TOA"sv, "MIST"sv,
    "CAT"sv, "DUERGAR"sv, "MEPHIT"sv, "MIMIC"sv, "IMP"sv, "GIANT"sv, "ORC"sv, "GOLEM"sv,
    "ELEMENTAL"sv, "DRAGON"sv, "GENIE"sv, "ZOMBIE"sv, "SHADOW"sv, "LICH"sv, "RABBIT"sv,
    "GITHYANKI"sv, "TIEFLING"sv, "YUANTI"sv, "DEMILICH"sv};

// Works like kClassCodes: each loop covers one run of positions with a constant offset, and the
// bounds must follow the order of kRaceTexts.
constexpr auto kRaceCodes = [] {
    std::array<int, kRaceTexts.size()> codes{};
    for (int i = 0; i <= 5; ++i)
        codes[static_cast<std::size_t>(i)] = i + 1;
    for (int i = 6; i <= 18; ++i)
        codes[static_cast<std::size_t>(i)] = i + 95;
    // The offset grows by one because code 114 is skipped: position 18 gives 18 + 95 = 113 and
    // position 19 gives 19 + 96 = 115.
    for (int i = 19; i <= 26; ++i)
        codes[static_cast<std::size_t>(i)] = i + 96;
    codes[27] = 255;
    // Position 28 gives 201 and position 42 gives 215.
    for (int i = 28; i <= 42; ++i)
        codes[static_cast<std::size_t>(i)] = i + 173;
    // Takes up the codes again after 122: position 43 gives 123 and position 75 gives 155.
    for (int i = 43; i <= 75; ++i)
        codes[static_cast<std::size_t>(i)] = i + 80;
    return codes;
}();

constexpr std::array kProficiencyTexts = {"0"sv, "1"sv, "2"sv, "3"sv, "4"sv, "5"sv};
constexpr auto kProficiencyCodes = positionsAsCodes<kProficiencyTexts.size()>();

// The shared N makes the compiler reject texts and codes of different lengths. The result refers
// to the arrays without copying them, so they must have static storage.
template <std::size_t N>
constexpr ListTable wholeList(const std::array<std::string_view, N>& texts,
                              const std::array<int, N>& codes) {
    return {texts, codes, 0, N};
}

// The tables are built once and live as long as the program, so the returned reference and the
// spans inside it stay valid. A new list needs both a table and a case here.
const ListTable& tableOf(CodedList list) {
    static const ListTable attacks = wholeList(kAttacksTexts, kAttacksCodes);
    static const ListTable alignment = wholeList(kAlignmentTexts, kAlignmentCodes);
    static const ListTable fallen = wholeList(kFallenTexts, kFallenCodes);
    // Starting at 1 passes over "Non-Specialized", so a stored 16384 selects "Generalist" at
    // position 9. Typing either text stores 16384.
    static const ListTable specialty = {kSpecialtyTexts, kSpecialtyCodes, 1,
                                        kSpecialtyTexts.size()};
    static const ListTable racialEnemy = wholeList(kRacialEnemyTexts, kRacialEnemyCodes);
    static const ListTable gender = {kGenderTexts, kGenderCodes, 0, kGenderShown};
    static const ListTable enemyAlly = wholeList(kEnemyAllyTexts, kEnemyAllyCodes);
    static const ListTable classes = wholeList(kClassTexts, kClassCodes);
    static const ListTable race = wholeList(kRaceTexts, kRaceCodes);
    static const ListTable proficiency = wholeList(kProficiencyTexts, kProficiencyCodes);
    switch (list) {
    case CodedList::Attacks:
        return attacks;
    case CodedList::Alignment:
        return alignment;
    case CodedList::Fallen:
        return fallen;
    case CodedList::Specialty:
        return specialty;
    case CodedList::RacialEnemy:
        return racialEnemy;
    case CodedList::Gender:
        return gender;
    case CodedList::EnemyAlly:
        return enemyAlly;
    case CodedList::Class:
        return classes;
    case CodedList::Race:
        return race;
    case CodedList::Proficiency:
        return proficiency;
    }
    // Reached when the value matches none of the cases, for instance after a cast from an
    // arbitrary number.
    throw std::invalid_argument("unknown coded list");
}

// Compares with the ASCII digits directly, so the result does not depend on the locale or on the
// sign of char.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value of a run of digits, or nullopt once it passes 255.
std::optional<int> byteOfDigits(std::string_view digits) {
    // Expects digits only. The limit is tested after each digit, so a long run cannot overflow the
    // int: the value is at most 2559 before the function returns. "256" goes 2, 25, 256 and fails,
    // while "007" gives 7.
    int value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > 255)
            return std::nullopt;
    }
    return value;
}

// The number at the start of the text, 0 when it does not begin with one.
std::optional<int> leadingNumber(std::string_view text) {
    // Text after the digits is ignored: "12abc" gives 12, and "abc" gives 0. A lone sign also
    // gives 0, as no digits follow it.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const auto end = std::find_if_not(text.begin(), text.end(), isDigit);
    const auto digits = text.substr(0, static_cast<std::size_t>(end - text.begin()));
    if (digits.empty())
        return 0;
    const auto value = byteOfDigits(digits);
    // A negative number is refused, but "-0" passes as 0. A number above 255 is already nullopt
    // here and is returned as such.
    if (negative && value && *value != 0)
        return std::nullopt;
    return value;
}

} // namespace

// Includes the entries that are never shown for a code, so positions in this span agree with
// entryForCode and codeForEntry.
std::span<const std::string_view> entriesOf(CodedList list) {
    return tableOf(list).texts;
}

std::optional<int> entryForCode(CodedList list, int code) {
    const ListTable& table = tableOf(list);
    // The first match wins: class code 201 gives position 79, "LONG_SWORD", and not 121, "YUANTI".
    // A code outside the shown range, such as gender 7, gives nullopt.
    for (std::size_t i = table.firstShown; i < table.endShown; ++i)
        if (table.codes[i] == code)
            return static_cast<int>(i);
    return std::nullopt;
}

// Accepts the entries outside the shown range as well. A negative position, such as the -1 of a
// combo box with no choice, throws.
int codeForEntry(CodedList list, int position) {
    const ListTable& table = tableOf(list);
    if (position < 0 || static_cast<std::size_t>(position) >= table.codes.size())
        throw std::out_of_range("no such entry");
    return table.codes[static_cast<std::size_t>(position)];
}

std::optional<int> codeForText(CodedList list, std::string_view text) {
    const std::string_view value = trimSpaces(text);
    // Empty text means code 0 in every list, which reverses the empty text that shownText gives
    // for some zero codes.
    if (value.empty())
        return 0;
    const ListTable& table = tableOf(list);
    // The texts are searched before the input is read as a number, so "1/2" in the attacks list
    // gives 6. The comparison is exact, case included: "human" does not match "Human".
    const auto entry = std::find(table.texts.begin(), table.texts.end(), value);
    if (entry != table.texts.end())
        return table.codes[static_cast<std::size_t>(entry - table.texts.begin())];
    // This list is more lenient than the others: unknown words give 0 and "12abc" gives 12, where
    // another list would give nullopt.
    if (list == CodedList::RacialEnemy)
        return leadingNumber(value);
    if (!std::all_of(value.begin(), value.end(), isDigit))
        return std::nullopt;
    // The number need not belong to an entry: race "114" is accepted as 114, while "300" gives
    // nullopt.
    return byteOfDigits(value);
}

// For these lists shownText leaves a zero code blank, and codeForText reads the blank back as 0.
bool showsZeroAsEmpty(CodedList list) {
    return list == CodedList::Class || list == CodedList::Race || list == CodedList::Gender;
}

std::span<const std::string_view> sectionNames() {
    // Static, so the returned span stays valid after the call.
    static constexpr std::array kSections = {"Attributes"sv,
                                             "More Attributes"sv,
                                             "Weapon Proficiencies"sv,
                                             "BG2 Weapon Proficiencies"sv,
                                             "(Base) Saving Throws"sv,
                                             "(Base) Resistances"sv,
                                             "(Base) Thieving"sv,
                                             "Custom Portraits"sv,
                                             "Inventory Editing"sv,
                                             "Spells"sv,
                                             "Ravenhold Launcher"sv,
                                             "Changes"sv,
                                             ""sv};
    return kSections;
}

std::span<const SlotRow> slotRows() {
    // The row's position identifies it, so the order must be kept: the helm is 0, the backpack
    // runs from 21 to 36, and the two "---" rows hold 16 and 37. Repeated kinds carry a number
    // from the second one on, as in "RING" and "RING0", which keeps their first strings distinct.
    static constexpr std::array<SlotRow, 38> kRows = {{
        {"HELM", "Helm"},
        {"LEAT", "Armor"},
        {"SHLD", "Shield"},
        {"BRAC", "Gauntlet"},
        {"RING", "Ring 1"},
        {"RING0", "Ring 2"},
        {"AMUL", "Amulet"},
        {"BELT", "Belt"},
        {"BOOT", "Boots"},
        {"DAGG", "Weapon 1"},
        {"DAGG0", "Weapon 2"},
        {"DAGG1", "Weapon 3"},
        {"DAGG2", "Weapon 4"},
        {"AROW", "Quiver 1"},
        {"AROW0", "Quiver 2"},
        {"AROW1", "Quiver 3"},
        {"", "---"},
        {"CLCK", "Cloak"},
        {"WAND", "Quick 1"},
        {"WAND0", "Quick 2"},
        {"WAND1", "Quick 3"},
        {"BOOK", "Backpack 1"},
        {"BOOK0", "Backpack 2"},
        {"BOOK1", "Backpack 3"},
        {"BOOK2", "Backpack 4"},
        {"BOOK3", "Backpack 5"},
        {"BOOK4", "Backpack 6"},
        {"BOOK5", "Backpack 7"},
        {"BOOK6", "Backpack 8"},
        {"BOOK7", "Backpack 9"},
        {"BOOK8", "Backpack 10"},
        {"BOOK9", "Backpack 11"},
        {"BOOK10", "Backpack 12"},
        {"BOOK11", "Backpack 13"},
        {"BOOK12", "Backpack 14"},
        {"BOOK13", "Backpack 15"},
        {"BOOK14", "Backpack 16"},
        {"", "---"},
    }};
    return kRows;
}

std::string shownText(CodedList list, int code) {
    // The lookup comes before the test for zero, so a zero code with an entry keeps its text:
    // Fallen 0 gives "False".
    if (const auto entry = entryForCode(list, code))
        return std::string(entriesOf(list)[static_cast<std::size_t>(*entry)]);
    // Race 0 gives an empty text, while racial enemy 0 falls through to "0".
    if (code == 0 && showsZeroAsEmpty(list))
        return "";
    return std::to_string(code);
}

} // namespace tavrin
