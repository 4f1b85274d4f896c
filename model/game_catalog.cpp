/*
 * Turns item and spell codes into entries with names, descriptions and an icon name. The work is
 * done in two passes: each resource is read and parsed, then one readTexts call fetches the texts
 * of all of them, which are spread back over the entries. A resource that does not parse, or a
 * string table that cannot be read, does not stop the list but adds a line to notes_, which lasts
 * as long as the catalog. Icons and the tests for a code go straight to the index.
 */
#include "model/game_catalog.h"

#include "model/ascii_case.h"
#include "model/dialog_tlk.h"
#include "model/item_spell_resource.h"

#include <algorithm>
#include <utility>

namespace tavrin {

namespace {

constexpr std::uint32_t kNone = 0xffffffffu;

// The text of a reference, empty when the table has none for it.
std::string textOf(const std::vector<std::string>& texts, std::size_t at) {
    // The two marker texts must not show as names, and entries relies on the empty result to fall
    // back to the other name or description.
    const std::string& text = texts[at];
    if (text == kNoText || text == kInvalidReference)
        return {};
    return text;
}

struct Parsed {
    // The order is fixed: entries reads the fetched texts back by these four positions.
    std::array<std::uint32_t, 4> references{kNone, kNone, kNone, kNone}; // id, unid, desc, udesc
    std::string icon;
    int level = 0;
    int type = 0;
};

// Every type but kResourceItm is parsed as a spell, so callers pass only the two. A refusal by the
// parser becomes nullopt, which entries turns into a note.
std::optional<Parsed> parse(const std::string& bytes, std::uint16_t type) {
    Parsed parsed;
    if (type == kResourceItm) {
        const auto item = parseItem(bytes);
        if (!item)
            return std::nullopt;
        parsed.references = {item->identifiedName, item->unidentifiedName,
                             item->identifiedDescription, item->unidentifiedDescription};
        parsed.icon = item->inventoryIcon;
        parsed.type = item->itemType;
    } else {
        const auto spell = parseSpell(bytes);
        if (!spell)
            return std::nullopt;
        // A spell's own name is its "unidentified" one; an identified one is rare.
        parsed.references = {spell->name, spell->identifiedName, spell->description,
                             spell->identifiedDescription};
        parsed.icon = spell->spellbookIcon;
        // Capped while still unsigned, so a huge value from a damaged file, such as 4000000000,
        // becomes 99 and not a negative int.
        parsed.level = static_cast<int>(std::min<std::uint32_t>(spell->level, 99));
        parsed.type = spell->spellType;
    }
    return parsed;
}

bool containsIgnoringCase(std::string_view text, std::string_view part) {
    // With nothing typed every entry matches, so the whole list is offered.
    if (part.empty())
        return true;
    if (part.size() > text.size())
        return false;
    // Tries each start where the part still fits: "1h" in "SW1H01" is tried from 0 up to 4 and
    // matches at 2.
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
        if (equalIgnoringAsciiCase(text.substr(i, part.size()), part))
            return true;
    return false;
}

} // namespace

GameCatalog GameCatalog::open(const std::filesystem::path& gameFolder, const GameFiles& files,
                              FileSystem& fs) {
    return GameCatalog(ResourceIndex::load(gameFolder, fs), files.dialogTlk, files.encoding, fs);
}

// Only the address of fs is kept, so the file system must outlive the catalog.
GameCatalog::GameCatalog(ResourceIndex index, std::filesystem::path dialogTlk,
                         TextEncoding encoding, FileSystem& fs)
    : fs_(&fs), index_(std::move(index)), dialogTlk_(std::move(dialogTlk)), encoding_(encoding) {}

std::vector<std::string> GameCatalog::notes() const {
    std::vector<std::string> all = index_.notes();
    for (const std::string& text : notes_)
        if (std::ranges::find(all, text) == all.end())
            all.push_back(text);
    return all;
}

std::string GameCatalog::spellBookIcon(const std::string& icon) const {
    // The spell book shows the icon whose name ends in C, where the game has it.
    auto name = ResourceName::of(icon);
    if (!name)
        return icon;
    // A name that fills the array has no '\0', and find then gives the array's end. For SPWI112B
    // the end is 8, so the letter at 7 is replaced.
    const auto end = std::ranges::find(name->letters, '\0') - name->letters.begin();
    name->letters[static_cast<std::size_t>(end - 1)] = 'c';
    return index_.contains(*name, kResourceBam) ? name->text() : icon;
}

std::vector<std::optional<GameEntry>> GameCatalog::entries(std::span<const std::string> codes,
                                                           std::uint16_t type) {
    // Starts with nullopt for each code. One that names no resource or cannot be read is skipped
    // and stays so, without a note from here.
    std::vector<std::optional<GameEntry>> found(codes.size());
    std::vector<Parsed> parsed;
    std::vector<std::size_t> of; // the code each parsed entry is for
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const auto name = ResourceName::of(codes[i]);
        if (!name)
            continue;
        const auto bytes = index_.read(*name, type);
        if (!bytes)
            continue;
        auto entry = parse(*bytes, type);
        if (!entry) {
            const std::string note = name->text() + "." + std::string(extensionOfType(type)) +
                                     " cannot be read: it is not an " +
                                     (type == kResourceItm ? "ITM" : "SPL") + " V1 file";
            // The catalog outlives the call, so listing the same broken file again must not repeat
            // its note.
            if (std::ranges::find(notes_, note) == notes_.end())
                notes_.push_back(note);
            continue;
        }
        GameEntry game;
        game.code = name->text();
        game.icon = type == kResourceSpl ? spellBookIcon(entry->icon) : entry->icon;
        game.level = entry->level;
        game.type = entry->type;
        // Stored before any text is known: if the string table fails later, the entry still goes
        // out with its code, icon and numbers.
        found[i] = std::move(game);
        // parsed and of grow together, so parsed[k] belongs to code of[k]. The move comes last
        // because the icon, level and type are read from entry above.
        parsed.push_back(std::move(*entry));
        of.push_back(i);
    }
    std::vector<std::uint32_t> references;
    references.reserve(parsed.size() * 4);
    for (const Parsed& entry : parsed)
        references.insert(references.end(), entry.references.begin(), entry.references.end());
    // With nothing parsed the string table is not opened, so a missing table causes no note.
    if (references.empty())
        return found;
    const auto texts = readTexts(dialogTlk_, references, *fs_, encoding_);
    if (!texts) {
        const std::string note = "The names cannot be read: " + texts.error().detail;
        if (std::ranges::find(notes_, note) == notes_.end())
            notes_.push_back(note);
        return found;
    }
    // Each parsed entry owns four texts in a row. If the second of three codes was skipped, k = 1
    // takes texts 4 to 7 and fills found[2]; that slot holds a value, since only filled ones were
    // put in of.
    for (std::size_t k = 0; k < parsed.size(); ++k) {
        GameEntry& game = *found[of[k]];
        const std::string identified = textOf(*texts, k * 4);
        game.unidentifiedName = textOf(*texts, k * 4 + 1);
        // A spell's own name sits in the first position, so it becomes name, and its identified
        // one goes to unidentifiedName.
        game.name = identified.empty() ? game.unidentifiedName : identified;
        const std::string description = textOf(*texts, k * 4 + 2);
        game.unidentifiedDescription = textOf(*texts, k * 4 + 3);
        game.description = description.empty() ? game.unidentifiedDescription : description;
    }
    return found;
}

std::vector<std::optional<GameEntry>> GameCatalog::items(std::span<const std::string> codes) {
    return entries(codes, kResourceItm);
}

std::vector<std::optional<GameEntry>> GameCatalog::spells(std::span<const std::string> codes) {
    return entries(codes, kResourceSpl);
}

namespace {

std::vector<GameEntry> present(std::vector<std::optional<GameEntry>> entries) {
    std::vector<GameEntry> all;
    all.reserve(entries.size());
    for (auto& entry : entries)
        if (entry)
            all.push_back(std::move(*entry));
    return all;
}

std::vector<std::string> codesOf(const std::vector<ResourceName>& names) {
    std::vector<std::string> codes;
    codes.reserve(names.size());
    for (const ResourceName& name : names)
        codes.push_back(name.text());
    return codes;
}

} // namespace

std::vector<GameEntry> GameCatalog::allItems() {
    // Items that could not be read or parsed are left out here, so the list may be shorter than
    // the index.
    return present(items(codesOf(index_.namesOf(kResourceItm))));
}

std::vector<GameEntry> GameCatalog::allSpells() {
    return present(spells(codesOf(index_.namesOf(kResourceSpl))));
}

std::expected<RgbaImage, std::string> GameCatalog::icon(std::string_view bamName) {
    const auto name = ResourceName::of(bamName);
    if (!name)
        return std::unexpected(std::string("names no icon"));
    auto bytes = index_.read(*name, kResourceBam);
    if (!bytes)
        return std::unexpected(bytes.error());
    // Decoded anew on each call; nothing is cached. The decoder's message is given the file's name
    // in front, so it can be shown as it is.
    auto image = decodeBamIcon(*bytes);
    if (!image)
        return std::unexpected(name->text() + ".BAM " + image.error());
    return image;
}

bool GameCatalog::hasItem(std::string_view code) const {
    // Asks the index alone and parses nothing, so a damaged item counts as present although items
    // gives nullopt for it.
    const auto name = ResourceName::of(code);
    return name && index_.contains(*name, kResourceItm);
}

bool GameCatalog::hasSpell(std::string_view code) const {
    const auto name = ResourceName::of(code);
    return name && index_.contains(*name, kResourceSpl);
}

bool entryMatches(const GameEntry& entry, std::string_view typed) {
    // Descriptions are not searched.
    return containsIgnoringCase(entry.code, typed) || containsIgnoringCase(entry.name, typed) ||
           containsIgnoringCase(entry.unidentifiedName, typed);
}

} // namespace tavrin
