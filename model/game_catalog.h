#pragma once

#include "model/bam_image.h"
#include "model/file_system.h"
#include "model/game_files.h"
#include "model/resource_index.h"
#include "model/text_codec.h"

#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// An item or a spell as the game itself names it (UTF-8).
struct GameEntry {
    std::string code;                    // the resource name, in upper case
    std::string name;                    // the identified name (a spell's own), else the other
    std::string unidentifiedName;        // empty when none
    std::string description;             // the identified description, else the other
    std::string unidentifiedDescription; // empty when none
    std::string icon;                    // the BAM of the inventory or spell book, if any
    int level = 0;                       // a spell's
    int type = 0;                        // the item's or spell's type number
};

// The player's own game: its items and spells named through its string table, and their icons.
class GameCatalog {
public:
    // `gameFolder` holds chitin.key and override; names come from `files.dialogTlk`.
    static GameCatalog open(const std::filesystem::path& gameFolder, const GameFiles& files,
                            FileSystem& fs = realFileSystem());
    GameCatalog(ResourceIndex index, std::filesystem::path dialogTlk, TextEncoding encoding,
                FileSystem& fs = realFileSystem());

    // One entry a code, in their order: nullopt for a code the game does not have (nor can
    // read). The string table is opened once for all of them.
    std::vector<std::optional<GameEntry>> items(std::span<const std::string> codes);
    std::vector<std::optional<GameEntry>> spells(std::span<const std::string> codes);
    // Every item or spell of the game, by code.
    std::vector<GameEntry> allItems();
    std::vector<GameEntry> allSpells();
    // The icon named by an entry.
    std::expected<RgbaImage, std::string> icon(std::string_view bamName);

    // Whether the game has such an item or spell.
    bool hasItem(std::string_view code) const;
    bool hasSpell(std::string_view code) const;

    // What could not be read, for the player.
    std::vector<std::string> notes() const;
    ResourceIndex& index() { return index_; }

private:
    std::vector<std::optional<GameEntry>> entries(std::span<const std::string> codes,
                                                  std::uint16_t type);
    std::string spellBookIcon(const std::string& icon) const;
    FileSystem* fs_;
    ResourceIndex index_;
    std::filesystem::path dialogTlk_;
    TextEncoding encoding_;
    std::vector<std::string> notes_;
};

// Whether a code, a name or part of one matches the text typed (without regard to case):
// the list of the game's items or spells offered where a code is typed.
bool entryMatches(const GameEntry& entry, std::string_view typed);

} // namespace tavrin
