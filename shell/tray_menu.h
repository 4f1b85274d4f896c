#pragma once

#include <QMenu>

#include <array>
#include <vector>

class QAction;

namespace tavrin {

// mnuTray: the program's pop-up menu, opened from the tray icon and the drag band, never shown
// as a menu bar. In each of its three submenus one item carries the check mark of the current
// value, set by the apply functions (shell/apply_settings.h).
class TrayMenu final : public QMenu {
    Q_OBJECT
public:
    explicit TrayMenu(QWidget* parent = nullptr);

    QMenu* mnuBackground = nullptr; // "Background"
    std::array<QAction*, 5>
        mnuBkgd{}; // "Default", "Example", "Example 2" (hidden), "Custom 1", "Custom 2"
    QMenu* mnuScreen = nullptr;          // "Screen Limits"
    std::array<QAction*, 4> mnuBounds{}; // "Boundless" ... "Locked in Place"
    QMenu* mnuSound = nullptr;           // "Sound Settings"
    std::array<QAction*, 3> mnuSounds{}; // "Click Only", "No Sound", "Full Sound"
    QMenu* mnuGame = nullptr;            // "Game"
    std::vector<QAction*> mnuGames;      // the classic game, then each install listed
    QAction* mnuGamesNote = nullptr;     // below them, disabled: the search is not done
    QAction* mnuOtherGame = nullptr;     // "Other Enhanced Edition folder..."
    QAction* mnuSavedGame = nullptr;     // "Saved Game..."
    QAction* mnuRestoreSave = nullptr;   // "Restore Saved Game..."
    QAction* mnuUndo = nullptr;          // "Undo": the last change of the open file
    QAction* mnuRedo = nullptr;          // "Redo"
    QAction* mnuWebSite = nullptr;       // "Goto Web Site..."
    QAction* mnuHelp = nullptr;          // "Help..."
    QAction* mnuAbout = nullptr;         // "About..."
    QAction* mnuExit = nullptr;          // "Exit"

    // Unchecks every item of the submenu, then checks item i (none when i is outside it).
    void checkBackground(int i);
    void checkScreenLimit(int i);
    void checkSound(int i);
    // The games of the "Game" submenu, above "Other Enhanced Edition folder...", item
    // `checked` carrying the check mark; a note that is not empty follows them, disabled.
    void setGames(const QStringList& captions, int checked, const QString& note = {});

signals:
    // Item i of a submenu was chosen.
    void backgroundChosen(int i);
    void screenLimitChosen(int i);
    void soundChosen(int i);
    void gameChosen(int i);
    void otherGameChosen();
};

} // namespace tavrin
