/*
 * Reads item and spell entries from the game's catalogue, keeps them, and offers them as a
 * completion list on a line edit. Single codes go through find, which has prepare fetch what is
 * not yet kept; all reads the whole list once for GameCodeCompleter. Both paths turn catalogue
 * entries into displayable ones with shown, which shares one store of icons. Each GameItems
 * carries its own serial, by which offerGameCodes notices that a completer was built for another
 * reading of the game.
 */
#include "game_items.h"

#include "model/resource_key.h"
#include "platform/qt_text.h"

#include <QAbstractItemView>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <algorithm>

namespace tavrin {
namespace {

// Private roles of the completion rows: one holds the bare code that goes into the box, the other
// the text that typing is matched against.
constexpr int kCodeRole = Qt::UserRole + 1;
constexpr int kSearchRole = Qt::UserRole + 2;

QImage imageOf(const RgbaImage& image) {
    // This QImage only borrows the buffer, which must hold width * height * 4 bytes with no
    // padding between rows. The copy returned below stays valid after the catalogue's image is
    // gone.
    QImage picture(image.rgba.data(), image.width, image.height, image.width * 4,
                   QImage::Format_RGBA8888);
    return picture.copy(); // owns its pixels
}

std::size_t slotOf(GameKind kind) {
    return kind == GameKind::Item ? 0 : 1;
}

} // namespace

QIcon crispIcon(const RgbaImage& image) {
    QIcon icon;
    if (image.width <= 0 || image.height <= 0)
        return icon;
    const QImage picture = imageOf(image);
    // A 32-pixel picture gives pixmaps of 32, 64, 96 and 128 pixels. Fast transformation repeats
    // whole pixels, which keeps the enlarged edges sharp.
    icon.addPixmap(QPixmap::fromImage(picture));
    // Smaller sizes (a row's 16 pixels on an ordinary screen) are made smoothly by QIcon.
    for (const int times : {2, 3, 4})
        icon.addPixmap(QPixmap::fromImage(
            picture.scaled(picture.size() * times, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    return icon;
}

namespace {

std::uint64_t nextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

} // namespace

QIcon blankRowIcon() {
    // Made at the first call and shared afterwards. A QPixmap needs a running GUI application, so
    // this must not be called while globals are being set up.
    static const QIcon blank = [] {
        QPixmap clear(kRowIconSide, kRowIconSide);
        clear.fill(Qt::transparent);
        return QIcon(clear);
    }();
    return blank;
}

GameItems::GameItems() : serial_(nextSerial()) {}

GameItems::GameItems(const std::filesystem::path& resources, const GameFiles& files)
    : serial_(nextSerial()), resources_(resources), dialogTlk_(files.dialogTlk) {
    catalog_.emplace(GameCatalog::open(resources, files));
    known_ = catalog_->index().hasKey();
}

bool GameItems::isFor(const std::filesystem::path& resources, const GameFiles& files) const {
    // An object made without a game has no catalogue and so matches no folder, not even an empty
    // one.
    return catalog_ && resources_ == resources && dialogTlk_ == files.dialogTlk;
}

std::vector<std::string> GameItems::notes() const {
    return catalog_ ? catalog_->notes() : std::vector<std::string>{};
}

GameItems::Shown GameItems::shown(const GameEntry& entry) {
    Shown shown{toQString(entry.code), toQString(entry.name), toQString(entry.description), {}};
    if (!entry.icon.empty()) {
        // Icons are kept by upper-cased name, so entries that share a picture share one QIcon. A
        // picture that cannot be read is kept as a null icon and is not tried again.
        const std::string key = upperCaseCode(entry.icon);
        auto found = icons_.find(key);
        if (found == icons_.end()) {
            const auto image = catalog_->icon(entry.icon);
            found = icons_.emplace(key, image ? crispIcon(*image) : QIcon()).first;
        }
        shown.icon = found->second;
    }
    return shown;
}

void GameItems::prepare(GameKind kind, const std::vector<std::string>& codes) {
    if (!known_)
        return;
    // Codes already looked up are skipped, and that includes those kept as nullopt because the
    // game lacks them.
    auto& found = found_[slotOf(kind)];
    std::vector<std::string> wanted;
    for (const std::string& code : codes)
        if (!code.empty() && !found.contains(upperCaseCode(code)))
            wanted.push_back(code);
    if (wanted.empty())
        return;
    const auto entries =
        kind == GameKind::Item ? catalog_->items(wanted) : catalog_->spells(wanted);
    // The catalogue's answers are matched to the codes by position, so entries[i] must belong to
    // wanted[i]. An empty answer is stored too, as the record that the game has no such code.
    for (std::size_t i = 0; i < wanted.size(); ++i)
        found.insert_or_assign(upperCaseCode(wanted[i]),
                               entries[i] ? std::optional(shown(*entries[i])) : std::nullopt);
}

const std::optional<GameItems::Shown>& GameItems::find(GameKind kind, std::string_view code) {
    // Callers receive a reference, so the answer for "nothing" needs an object that outlives the
    // call. References into the map also stay valid when later lookups add entries.
    static const std::optional<Shown> none;
    if (!known_ || code.empty())
        return none;
    auto& found = found_[slotOf(kind)];
    if (!found.contains(upperCaseCode(code)))
        prepare(kind, {std::string(code)});
    const auto entry = found.find(upperCaseCode(code));
    return entry == found.end() ? none : entry->second;
}

const std::vector<GameItems::Shown>& GameItems::all(GameKind kind) {
    // Filled at the first request. Without a known game an empty list is kept, so callers can loop
    // over the result without testing known first.
    auto& all = all_[slotOf(kind)];
    if (!all) {
        all.emplace();
        if (known_) {
            const auto entries =
                kind == GameKind::Item ? catalog_->allItems() : catalog_->allSpells();
            all->reserve(entries.size());
            for (const GameEntry& entry : entries)
                all->push_back(shown(entry));
        }
    }
    return *all;
}

GameCodeCompleter::GameCodeCompleter(GameItems& game, GameKind kind, QObject* parent)
    : QCompleter(parent), serial_(game.serial()) {
    auto* model = new QStandardItemModel(this);
    for (const GameItems::Shown& entry : game.all(kind)) {
        auto* row = new QStandardItem(
            entry.icon,
            entry.name.isEmpty() ? entry.code : entry.name + QStringLiteral("  ") + entry.code);
        row->setData(entry.code, kCodeRole);
        // Holds code and name together, so that typing part of either one finds the row.
        row->setData(entry.code + QLatin1Char(' ') + entry.name, kSearchRole);
        row->setToolTip(entry.description);
        model->appendRow(row);
    }
    setModel(model);
    setCompletionRole(kSearchRole);
    setFilterMode(Qt::MatchContains);
    setCaseSensitivity(Qt::CaseInsensitive);
    setCompletionMode(QCompleter::PopupCompletion);
    setMaxVisibleItems(12);
    popup()->setIconSize(QSize(kListIconSide, kListIconSide));
    // The list is as wide as its longest name needs (up to a limit), not as narrow as the box.
    int widest = 0;
    for (int row = 0; row < model->rowCount(); ++row)
        widest =
            std::max(widest, popup()->fontMetrics().horizontalAdvance(model->item(row)->text()));
    // A widest text of 300 pixels gives 300 + 32 + 48 = 380; one of 500 would need 580 and is held
    // at 520.
    popup()->setMinimumWidth(std::min(widest + kListIconSide + 48, 520));
    popup()->setObjectName(kind == GameKind::Item ? QStringLiteral("lstGameItems")
                                                  : QStringLiteral("lstGameSpells"));
}

QString GameCodeCompleter::pathFromIndex(const QModelIndex& index) const {
    // QCompleter puts this text into the box when a row is chosen, so the box gets the bare code
    // although the row shows name and code.
    return index.data(kCodeRole).toString();
}

QStringList GameCodeCompleter::splitPath(const QString& path) const {
    // The whole input is one search text, so a name typed with spaces is matched as it stands.
    return {path};
}

void offerGameCodes(QLineEdit& box, GameKind kind, std::function<GameItems*()> game) {
    // textEdited comes from the user's typing and not from setText, so filling the box from code
    // builds no list. The box is also the connection's context, which ends the connection before
    // the captured reference could dangle.
    QObject::connect(&box, &QLineEdit::textEdited, &box, [&box, kind, game = std::move(game)] {
        GameItems* current = game();
        auto* offered = qobject_cast<GameCodeCompleter*>(box.completer());
        if (!current || !current->known()) {
            if (offered) {
                box.setCompleter(nullptr);
                offered->deleteLater();
            }
            return;
        }
        // Compared by serial and not by address, because a newly read game may be placed where the
        // former one was.
        if (offered && offered->gameSerial() == current->serial())
            return; // the completer follows the typing itself
        if (offered)
            offered->deleteLater();
        auto* completer = new GameCodeCompleter(*current, kind, &box);
        box.setCompleter(completer);
        // The new completer was installed after the keystroke that caused it, so it is given the
        // text and opened by hand this once.
        completer->setCompletionPrefix(box.text());
        completer->complete();
    });
}

} // namespace tavrin
