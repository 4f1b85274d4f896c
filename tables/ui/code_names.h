#pragma once

#include <QIcon>
#include <QString>

#include <string_view>

namespace tavrin {

struct ItemCodeTable;
struct SpellCodeTable;

// Where the inventory and spell panels get a code's name, description and icon. The code tables
// answer with names alone; the game's own resources may answer with more.
class CodeNames {
public:
    virtual ~CodeNames() = default;
    virtual QString itemName(std::string_view code) const = 0;
    virtual QString spellName(std::string_view code) const = 0;
    virtual QString itemDescription(std::string_view) const { return {}; }
    virtual QString spellDescription(std::string_view) const { return {}; }
    virtual QIcon itemIcon(std::string_view) const { return {}; }
    virtual QIcon spellIcon(std::string_view) const { return {}; }
    // Whether rows get icons: rows of codes without one then keep their names in line.
    virtual bool showsIcons() const { return false; }
};

// The names of bg2items.tv and bg2spells.tv.
class TableCodeNames final : public CodeNames {
public:
    TableCodeNames(const ItemCodeTable& items, const SpellCodeTable& spells)
        : items_(items), spells_(spells) {}
    QString itemName(std::string_view code) const override;
    QString spellName(std::string_view code) const override; // empty when the table has none

private:
    const ItemCodeTable& items_;
    const SpellCodeTable& spells_;
};

} // namespace tavrin
