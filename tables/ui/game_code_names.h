#pragma once

#include "tables/ui/code_names.h"
#include "tables/ui/game_items.h"

namespace tavrin {

inline constexpr std::string_view kNotInThisGame = "not in this game";

// The names, descriptions and icons of the player's own game; where the game has no such item
// or spell, the code tables' name marked "(not in this game)". A game not known (no
// chitin.key) answers as the code tables do.
class GameCodeNames final : public CodeNames {
public:
    GameCodeNames(GameItems& game, const CodeNames& tables) : game_(&game), tables_(&tables) {}

    QString itemName(std::string_view code) const override;
    QString spellName(std::string_view code) const override;
    QString itemDescription(std::string_view code) const override;
    QString spellDescription(std::string_view code) const override;
    QIcon itemIcon(std::string_view code) const override;
    QIcon spellIcon(std::string_view code) const override;
    bool showsIcons() const override { return game_->known(); }

private:
    QString nameOf(GameKind kind, std::string_view code) const;
    GameItems* game_;
    const CodeNames* tables_;
};

} // namespace tavrin
