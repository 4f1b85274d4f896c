/*
 * Answers for item and spell codes from the game's own data first, and from the code tables where
 * the game has no entry or no name.
 */
#include "game_code_names.h"

namespace tavrin {

QString GameCodeNames::nameOf(GameKind kind, std::string_view code) const {
    const QString table =
        kind == GameKind::Item ? tables_->itemName(code) : tables_->spellName(code);
    // An empty code must leave here: find would give nothing for it, and an empty slot would then
    // be marked as missing from the game.
    if (!game_->known() || code.empty())
        return table;
    const auto& shown = game_->find(kind, code);
    if (!shown) {
        // A code the tables call "Long Sword" becomes "Long Sword (not in this game)"; one they do
        // not name either shows the marker alone.
        const QString marker = QStringLiteral("(") + QString::fromUtf8(kNotInThisGame) + ")";
        return table.isEmpty() ? marker : table + QLatin1Char(' ') + marker;
    }
    return shown->name.isEmpty() ? table : shown->name;
}

QString GameCodeNames::itemName(std::string_view code) const {
    return nameOf(GameKind::Item, code);
}

QString GameCodeNames::spellName(std::string_view code) const {
    return nameOf(GameKind::Spell, code);
}

QString GameCodeNames::itemDescription(std::string_view code) const {
    const auto& shown = game_->find(GameKind::Item, code);
    return shown ? shown->description : tables_->itemDescription(code);
}

QString GameCodeNames::spellDescription(std::string_view code) const {
    const auto& shown = game_->find(GameKind::Spell, code);
    return shown ? shown->description : tables_->spellDescription(code);
}

QIcon GameCodeNames::itemIcon(std::string_view code) const {
    const auto& shown = game_->find(GameKind::Item, code);
    return shown ? shown->icon : QIcon();
}

QIcon GameCodeNames::spellIcon(std::string_view code) const {
    const auto& shown = game_->find(GameKind::Spell, code);
    return shown ? shown->icon : QIcon();
}

} // namespace tavrin
