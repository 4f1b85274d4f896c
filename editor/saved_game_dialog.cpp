/*
 * Shows saved games in one list and the characters of the current one in a second, and records
 * which character is to be opened or exported. Making a save current reads its game again and
 * refills the character list; making a character current decides whether the buttons are enabled.
 * Accepting stores the choice and closes the dialog, while Cancel rejects it without storing one.
 */
#include "editor/saved_game_dialog.h"

#include "platform/qt_text.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tavrin {
namespace {

// Both are set on column 0 of a character's row and read back together by accept; a row that shows
// a read error carries neither.
constexpr int kInPartyRole = Qt::UserRole;
constexpr int kIndexRole = Qt::UserRole + 1;

QTreeWidget* tree(QWidget* parent, const char* name, const QStringList& headers) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setStretchLastSection(true);
    return list;
}

} // namespace

// The saves are listed in the order given, without sorting. A row's number in lstSaves is also its
// index in saves_, which listCharacters and accept rely on, so the list must not be sorted or
// filtered by itself.
SavedGameDialog::SavedGameDialog(std::vector<SaveEntry> saves, TextEncoding encoding,
                                 std::filesystem::path tlkPath, QWidget* parent)
    : QDialog(parent), saves_(std::move(saves)), encoding_(encoding), tlkPath_(std::move(tlkPath)) {
    setObjectName(QStringLiteral("frmSavedGame"));
    setWindowTitle(QStringLiteral("Saved Game"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Saved games, the last saved first:"), this));
    lstSaves =
        tree(this, "lstSaves",
             {QStringLiteral("Saved Game"), QStringLiteral("Saved"), QStringLiteral("Party")});
    layout->addWidget(lstSaves, 3);
    layout->addWidget(new QLabel(QStringLiteral("Characters of the saved game:"), this));
    lstCharacters =
        tree(this, "lstCharacters", {QStringLiteral("Character"), QStringLiteral("In the Party")});
    layout->addWidget(lstCharacters, 2);
    auto* buttons = new QHBoxLayout;
    cmdOpen = new QPushButton(QStringLiteral("Open"), this);
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    cmdOpen->setDefault(true);
    cmdExport = new QPushButton(QStringLiteral("Export Character File..."), this);
    cmdExport->setObjectName(QStringLiteral("cmdExport"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch();
    buttons->addWidget(cmdOpen);
    buttons->addWidget(cmdExport);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    for (const SaveEntry& save : saves_) {
        auto* item = new QTreeWidgetItem(lstSaves);
        item->setText(0, toQString(save.name));
        item->setText(1, QDateTime::fromSecsSinceEpoch(save.time).toString(
                             QStringLiteral("yyyy-MM-dd hh:mm")));
        QStringList party;
        for (const std::string& name : save.party)
            party << toQString(name);
        // A save with an error keeps its row, so the indexes still match, and shows the error in
        // place of its party.
        item->setText(2, save.error.empty() ? party.join(QStringLiteral(", "))
                                            : toQString(save.error));
    }
    lstSaves->resizeColumnToContents(0);
    lstSaves->resizeColumnToContents(1);
    // Connected before the first save is made current below, so that this selection already fills
    // the character list.
    connect(lstSaves, &QTreeWidget::currentItemChanged, this, &SavedGameDialog::listCharacters);
    connect(lstCharacters, &QTreeWidget::currentItemChanged, this,
            &SavedGameDialog::characterChosen);
    connect(lstCharacters, &QTreeWidget::itemDoubleClicked, this, [this] { accept(Action::Open); });
    connect(cmdOpen, &QPushButton::clicked, this, [this] { accept(Action::Open); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { accept(Action::Export); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 480);
    if (lstSaves->topLevelItemCount() > 0)
        lstSaves->setCurrentItem(lstSaves->topLevelItem(0));
    // With no saves no selection signal comes, and the buttons would stay enabled without this
    // call.
    characterChosen();
}

void SavedGameDialog::listCharacters() {
    lstCharacters->clear();
    // No current item gives -1, which leaves the character list empty.
    const int row = lstSaves->indexOfTopLevelItem(lstSaves->currentItem());
    if (row < 0)
        return;
    auto game = readSavedGame(saves_[static_cast<std::size_t>(row)].gam);
    if (!game) {
        // The row has no flags, so it cannot be selected; characterChosen and accept test for that
        // to tell it from a character.
        auto* item = new QTreeWidgetItem(lstCharacters);
        item->setText(0, toQString(game.error().text));
        item->setFlags(Qt::NoItemFlags);
        return;
    }
    // Party members come first: two of them and one other character make rows 0 and 1 "Yes" and
    // row 2 "No".
    for (const bool inParty : {true, false})
        for (const GamCharacter& character : inParty ? game->party() : game->others()) {
            auto* item = new QTreeWidgetItem(lstCharacters);
            std::string name = characterLabel(character, encoding_);
            if (character.name.empty()) {
                // The character's own record may still hold a name. It replaces the label only
                // when the member was read, the talk table did not fail and the name is not empty.
                // The table object is new for each character, so one failure does not count
                // against the next.
                DialogTlk tlk;
                auto member = readMember(*game, character, tlkPath_, tlk, encoding_);
                if (member && !tlk.TlkFailed && !member->record.Name.empty())
                    name = member->record.Name;
            }
            item->setText(0, toQString(name));
            item->setText(1, inParty ? QStringLiteral("Yes") : QStringLiteral("No"));
            item->setData(0, kInPartyRole, inParty);
            item->setData(0, kIndexRole, static_cast<qulonglong>(character.index));
        }
    lstCharacters->resizeColumnToContents(0);
    if (lstCharacters->topLevelItemCount() > 0)
        lstCharacters->setCurrentItem(lstCharacters->topLevelItem(0));
}

void SavedGameDialog::characterChosen() {
    const QTreeWidgetItem* item = lstCharacters->currentItem();
    const bool chosen = item != nullptr && item->flags() != Qt::NoItemFlags;
    cmdOpen->setEnabled(chosen);
    cmdExport->setEnabled(chosen);
}

// A double click gets here without passing the buttons' enabled state, so the row is checked
// again.
void SavedGameDialog::accept(Action action) {
    const QTreeWidgetItem* item = lstCharacters->currentItem();
    const int row = lstSaves->indexOfTopLevelItem(lstSaves->currentItem());
    if (item == nullptr || item->flags() == Qt::NoItemFlags || row < 0)
        return;
    // Set before the dialog closes, so the choice is there once it reports acceptance.
    choice_ =
        Choice{saves_[static_cast<std::size_t>(row)].gam, item->data(0, kInPartyRole).toBool(),
               static_cast<std::size_t>(item->data(0, kIndexRole).toULongLong()), action};
    // Qualified because accept(Action) hides the base class's accept.
    QDialog::accept();
}

} // namespace tavrin
