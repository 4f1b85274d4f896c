#pragma once

#include "model/game_catalog.h"
#include "model/game_files.h"

#include <QCompleter>
#include <QIcon>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLineEdit;
class QStandardItemModel;

namespace tavrin {

// The logical size of an icon beside an inventory or spell row: a game icon of 32 pixels is
// drawn pixel for pixel on a screen of twice the density.
inline constexpr int kRowIconSide = 16;
// The logical size of an icon in the list of the game's items or spells.
inline constexpr int kListIconSide = 32;

// A game icon as a QIcon of pixmaps for one, two and three device pixels a logical pixel:
// whole multiples of the picture are enlarged pixel for pixel, never blurred.
QIcon crispIcon(const RgbaImage& image);

// A clear icon of a row's size, for the rows of codes that have none.
QIcon blankRowIcon();

enum class GameKind { Item, Spell };

// The player's own game for the panels: names, descriptions and icons of item and spell
// codes, read once and kept. Without a chitin.key the game is not known (known() is false)
// and the panels show what the shipped tables say.
class GameItems {
public:
    struct Shown {
        QString code; // as the game names it, in upper case
        QString name;
        QString description;
        QIcon icon; // null when the game has none or it cannot be read
    };

    GameItems(); // no game
    GameItems(const std::filesystem::path& resources, const GameFiles& files);

    bool known() const { return known_; }
    // What the game says of the code, nullopt when the game has no such item or spell.
    const std::optional<Shown>& find(GameKind kind, std::string_view code);
    // Looks many codes up at once (one pass through the string table), so that find() of
    // each of them is immediate.
    void prepare(GameKind kind, const std::vector<std::string>& codes);
    // Every item or spell of the game, by code.
    const std::vector<Shown>& all(GameKind kind);
    // What could not be read of the game.
    std::vector<std::string> notes() const;

    // Whether these are the game's items for the folder and table.
    bool isFor(const std::filesystem::path& resources, const GameFiles& files) const;
    // Tells one reading of a game from every other.
    std::uint64_t serial() const { return serial_; }

private:
    Shown shown(const GameEntry& entry);
    std::optional<GameCatalog> catalog_;
    std::uint64_t serial_;
    bool known_ = false;
    std::filesystem::path resources_;
    std::filesystem::path dialogTlk_;
    std::map<std::string, std::optional<Shown>, std::less<>> found_[2];
    std::optional<std::vector<Shown>> all_[2];
    std::map<std::string, QIcon, std::less<>> icons_;
};

// The list offered where a code is typed: the game's items or spells whose code or name holds
// what was typed (letter case aside), each with its icon; choosing one puts its code in the
// box.
class GameCodeCompleter : public QCompleter {
    Q_OBJECT
public:
    GameCodeCompleter(GameItems& game, GameKind kind, QObject* parent);
    std::uint64_t gameSerial() const { return serial_; }
    QString pathFromIndex(const QModelIndex& index) const override;
    QStringList splitPath(const QString& path) const override;

private:
    std::uint64_t serial_;
};

// Offers in the code box the items or spells of the game that `game` gives when the box is
// typed into (null, or a game not known: nothing is offered). The list is made when the box
// is first typed into for that game.
void offerGameCodes(QLineEdit& box, GameKind kind, std::function<GameItems*()> game);

} // namespace tavrin
