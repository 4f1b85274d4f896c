/*
 * Builds the tray menu in the constructor and later updates its check marks and its list of games.
 * An entry of a settings submenu reports its position in the caption list, so the order of the
 * captions defines the values sent. The entries belong to no action group: a click toggles just
 * the clicked one, and the check methods are there to leave a single mark. The games are placed
 * above mnuOtherGame, which must therefore exist before setGames() is called.
 */
#include "shell/tray_menu.h"

#include <QAction>

namespace tavrin {
namespace {

QMenu* submenu(QMenu& menu, const char* name, const QString& caption) {
    // The parent menu owns the new submenu, so the returned pointer must not be deleted by the
    // caller.
    QMenu* sub = menu.addMenu(caption);
    sub->setObjectName(QString::fromLatin1(name));
    return sub;
}

QAction* item(QMenu& menu, const QString& name, const QString& caption) {
    QAction* action = menu.addAction(caption);
    action->setObjectName(name);
    return action;
}

// The items of a submenu, named "mnuBkgd_0" and so on, each reporting its index.
template <std::size_t N>
void fill(QMenu& menu, std::array<QAction*, N>& items, const char* name,
          const std::array<const char*, N>& captions, TrayMenu& tray,
          void (TrayMenu::*chosen)(int)) {
    for (std::size_t i = 0; i < N; ++i) {
        // The fourth entry of mnuBounds, for example, is named "mnuBounds_3" and reports 3.
        items[i] = item(menu, QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i),
                        QString::fromLatin1(captions[i]));
        items[i]->setCheckable(true);
        const int index = static_cast<int>(i);
        // With the tray menu as context, the connection ends when the menu is destroyed.
        QObject::connect(items[i], &QAction::triggered, &tray,
                         [&tray, chosen, index] { (tray.*chosen)(index); });
    }
}

template <std::size_t N> void check(std::array<QAction*, N>& items, int i) {
    for (QAction* action : items)
        action->setChecked(false);
    // An index outside the list, such as -1, leaves the submenu without a mark.
    if (i >= 0 && static_cast<std::size_t>(i) < N)
        items[static_cast<std::size_t>(i)]->setChecked(true);
}

} // namespace

TrayMenu::TrayMenu(QWidget* parent) : QMenu(parent) {
    setObjectName(QStringLiteral("mnuTray"));

    mnuBackground = submenu(*this, "mnuBackground", QStringLiteral("Background"));
    fill<5>(*mnuBackground, mnuBkgd, "mnuBkgd",
            {"Default", "Example", "Example 2", "Custom 1", "Custom 2"}, *this,
            &TrayMenu::backgroundChosen);
    // Hidden rather than left out, so that "Custom 1" and "Custom 2" keep the indices 3 and 4.
    mnuBkgd[2]->setVisible(false); // its value can come only from the file

    mnuScreen = submenu(*this, "mnuScreen", QStringLiteral("Screen Limits"));
    fill<4>(*mnuScreen, mnuBounds, "mnuBounds",
            {"Boundless", "Bound to Screen", "Bound and Docking", "Locked in Place"}, *this,
            &TrayMenu::screenLimitChosen);

    mnuSound = submenu(*this, "mnuSound", QStringLiteral("Sound Settings"));
    fill<3>(*mnuSound, mnuSounds, "mnuSounds", {"Click Only", "No Sound", "Full Sound"}, *this,
            &TrayMenu::soundChosen);

    mnuGame = submenu(*this, "mnuGame", QStringLiteral("Game"));
    mnuOtherGame = item(*mnuGame, QStringLiteral("mnuOtherGame"),
                        QStringLiteral("Other Enhanced Edition folder..."));
    connect(mnuOtherGame, &QAction::triggered, this, &TrayMenu::otherGameChosen);

    mnuSavedGame = item(*this, QStringLiteral("mnuSavedGame"), QStringLiteral("Saved Game..."));
    mnuRestoreSave =
        item(*this, QStringLiteral("mnuRestoreSave"), QStringLiteral("Restore Saved Game..."));

    addSeparator();
    // The keys are the window's: shown here, not taken a second time.
    mnuUndo = item(*this, QStringLiteral("mnuUndo"), QStringLiteral("Undo\tCtrl+Z"));
    // The text after the tab is shown in the shortcut column and sets no shortcut.
    mnuRedo = item(*this, QStringLiteral("mnuRedo"), QStringLiteral("Redo\tCtrl+Shift+Z"));
    addSeparator();
    mnuWebSite = item(*this, QStringLiteral("mnuWebSite"), QStringLiteral("Goto Web Site..."));
    addSeparator();
    mnuHelp = item(*this, QStringLiteral("mnuHelp"), QStringLiteral("Help..."));
    addSeparator();
    mnuAbout = item(*this, QStringLiteral("mnuAbout"), QStringLiteral("About..."));
    addSeparator();
    mnuExit = item(*this, QStringLiteral("mnuExit"), QStringLiteral("Exit"));
}

void TrayMenu::checkBackground(int i) {
    check(mnuBkgd, i);
}

void TrayMenu::checkScreenLimit(int i) {
    check(mnuBounds, i);
}

void TrayMenu::checkSound(int i) {
    check(mnuSounds, i);
}

// The entries already there are kept and only retitled, so that a list that fills in while the
// menu is open keeps the entry under the mouse or the keys.
void TrayMenu::setGames(const QStringList& captions, int checked, const QString& note) {
    const auto count = static_cast<std::size_t>(captions.size());
    while (mnuGames.size() > count) {
        // Deleting an action also takes it out of its menu. Going from three games to one removes
        // index 2, then index 1, and leaves entry 0 untouched.
        delete mnuGames.back();
        mnuGames.pop_back();
    }
    for (std::size_t i = mnuGames.size(); i < count; ++i) {
        auto* action = new QAction(mnuGame);
        action->setObjectName(QStringLiteral("mnuGames_%1").arg(i));
        action->setCheckable(true);
        // Inserting before the note, or before mnuOtherGame without one, puts new games after
        // those already listed.
        mnuGame->insertAction(mnuGamesNote != nullptr ? mnuGamesNote : mnuOtherGame, action);
        // The captured index stays right because entries are added and removed at the end of the
        // list.
        connect(action, &QAction::triggered, this, [this, i] { gameChosen(static_cast<int>(i)); });
        mnuGames.push_back(action);
    }
    for (std::size_t i = 0; i < count; ++i) {
        mnuGames[i]->setText(captions[static_cast<int>(i)]);
        // Set for old entries too, which also undoes the toggle a click has made; a value such as
        // -1 marks none.
        mnuGames[i]->setChecked(static_cast<int>(i) == checked);
    }
    if (note.isEmpty()) {
        // Deleting a null pointer does nothing, so this also holds when there was no note; the
        // reset lets a later note be created afresh.
        delete mnuGamesNote;
        mnuGamesNote = nullptr;
        return;
    }
    if (mnuGamesNote == nullptr) {
        mnuGamesNote = new QAction(mnuGame);
        mnuGamesNote->setObjectName(QStringLiteral("mnuGamesNote"));
        // Disabled, so the note can be read but not chosen.
        mnuGamesNote->setEnabled(false);
        mnuGame->insertAction(mnuOtherGame, mnuGamesNote);
    }
    mnuGamesNote->setText(note);
}

} // namespace tavrin
