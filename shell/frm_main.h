#pragma once

#include "editor/document.h"
#include "editor/record_form.h"
#include "model/ee_install.h"
#include "platform/sound.h"
#include "shell/program_preferences.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QTimer;

namespace tavrin {

class DragBand;
class FrmAbout;
class FrmSplash;
class GameSearch;
class ImageButton;
class ImageButtonGroup;
class LauncherPanel;
class Platform;
class TrayActions;
class TrayIcon;
class TrayMenu;
class Ui;

// The program's one editing window: borderless, without a task-bar button while the tray icon
// stands in for one. It keeps the chrome and wires each button and menu item to one command;
// the form edits, the document holds the file, the preferences keep the settings.
class FrmMain final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 6285;
    static constexpr int kHeightTwips = 7535;

    FrmMain(Ui& ui, Platform& platform, std::filesystem::path programFolder,
            ProgramPreferences& preferences, QWidget* parent = nullptr);
    ~FrmMain() override;

    RecordForm& form() { return *form_; }
    Document& document() { return *document_; }
    TrayMenu& menu() { return *mnuTray; }
    TrayActions& trayActions() { return *trayActions_; }
    const std::filesystem::path& programFolder() const { return programFolder_; }
    void setGameDirectory(const std::filesystem::path& folder);
    // The Enhanced Edition game stored as the player's choice, when it is still an install
    // there; false leaves the classic game to be found as before.
    bool useStoredGame();
    // The classic game's folder as the registry gives it, with the lookup's message, the one
    // home of both; false when the lookup ends the program ("Error closing key.").
    bool lookUpClassicGame();
    // The "Game" submenu: the classic game, every install found and the one in use, checked.
    // Lists what is known at once and looks for the installs off the GUI thread: the submenu
    // fills in when they are found, and says so while it looks or when it stopped early.
    void listGames();
    GameSearch& gameSearch();

    // The four sound names, set by ApplySounds.
    SoundRoles& sounds() { return sounds_; }
    void playStartSound() { play(sounds_.StartSound); }

    // The start-up's steps on the window.
    void AddTrayIcon();
    void applyScreenLimits();
    void applyBackground();
    void LoadLaunchButtons();
    // The start-up window, closed by the exit sequence and focused by the tray's single click.
    void setSplash(FrmSplash* frmSplash);

    // The exit sequence, its steps in order: the question while there is unsaved work (asked
    // over the window, brought back first if it was in the tray), the tray icon goes, the other
    // forms close, the main window closes and the program ends. False when the answer was No:
    // the window is then shown with the work in it.
    bool exitSequence();
    // The exit sequence's question alone; after a Yes the sequence asks no more.
    bool confirmExit();
    // The window shown, normal, in front and focused: from the tray, or for a second start.
    void bringToFront();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOutChrome();
    void layOutLinks();
    void layOutTray();
    void layOutLauncher();
    void wireChrome();
    void wireMenu();
    void wireShortcutKeys();
    // The one home of the window with no file: the document closed, the form empty, the
    // title "-none-", save and reset not offered.
    void showEmptyState();

    // The activation step: help file, stored place, normal pictures, launcher tool tips.
    void activated();
    // The pointer over the window's background, a section panel or lblURL.
    void resetOutlines();

    // The drag band.
    void drag(QPoint wantedCorner);
    void bandReleased(Qt::MouseButton button, QPoint globalPosition);
    void toggleBetaLabels();

    // The menu's settings, each saved and applied in its own order.
    void chooseBackground(int i);
    void chooseScreenLimit(int i);
    void chooseSound(int i);
    void applySounds();
    // The "Game" submenu's items: item 0 the classic game, then the installs listed.
    void chooseGame(int i);
    void chooseOtherGameFolder();
    // Another game in use, once unsaved work may be discarded; nullopt: the classic game.
    void switchGame(const std::optional<EeInstall>& install);
    // The submenu made from the installs found so far, without looking again.
    void showGames();
    // SavePreferences with the window's place in whole twips.
    void SavePreferences();

    // The commands, one per button or menu entry.
    void openFile();
    void saveFile();
    void exportToRvh();
    void resetRecord();
    void exitProgram();
    void minimise();
    void help();
    void about();
    void backup();
    void restore();
    void saveButtonReleased(Qt::MouseButton button);
    // Saved games (frm_main_saves.cpp): a character of one opened or exported, a kept
    // BALDUR.gam put back; the open button's right click offers them beside files.
    void openSavedGame();
    void restoreSavedGame();
    void openButtonReleased(Qt::MouseButton button);

    // After a file was opened or saved: its name in the title, save and reset available.
    void showOpenFile();
    // The other windows of the program, in the order the tray's single click looks at them.
    std::vector<QWidget*> otherForms() const;
    // The exit sequence's third step: frmAnimate, frmAbout, frmPath, frmSplash, frmState.
    void closeOtherForms();
    // While the window is in the tray: the notification area still there, else the window back.
    void watchTray();
    void trayGone();
    void play(const std::string& name);
    // The click sound, the one home of every button's and dialog's click.
    void playClick() { clickSound_(); }

    Ui& ui_;
    Platform& platform_;
    std::filesystem::path programFolder_;
    ProgramPreferences& preferences_;
    PreferencesLaunchRecords launchRecords_;
    SoundRoles sounds_;
    const std::function<void()> clickSound_ = [this] { play(sounds_.ClickSound); };
    std::filesystem::path GameDirectory;
    std::optional<EeInstall> eeInUse_; // none: the classic game in GameDirectory
    std::vector<EeInstall> eeListed_;  // the installs of the "Game" submenu, in its order
    GameSearch* gameSearch_ = nullptr; // built on first use
    std::filesystem::path HelpFile;
    QPixmap background_;
    // Built once the window has its size and look, which the form's lists measure by.
    std::unique_ptr<RecordForm> form_;
    std::unique_ptr<Document> document_;
    std::unique_ptr<TrayActions> trayActions_;
    TrayIcon* trayIcon_ = nullptr;
    ImageButtonGroup* imageButtons_ = nullptr;
    LauncherPanel* launcher_ = nullptr;
    bool exitConfirmed_ = false;
    QTimer* trayWatch_ = nullptr;
    QPointer<FrmSplash> frmSplash_;
    QPointer<FrmAbout> frmAbout_;

    DragBand* lblTop = nullptr;
    QLabel* lblCurrent = nullptr;
    std::array<QLabel*, 2> Label7{};
    QLabel* lblURL = nullptr;
    QLabel* lblInterplay = nullptr;
    ImageButton* imgOpenBut = nullptr;
    ImageButton* imgSaveBut = nullptr;
    ImageButton* imgHelpBut = nullptr;
    ImageButton* imgAboutBut = nullptr;
    ImageButton* imgResetBut = nullptr;
    ImageButton* imgBackupBut = nullptr;
    ImageButton* imgRestoreBut = nullptr;
    ImageButton* imgExitBut = nullptr;
    ImageButton* imgMinBut = nullptr;
    QLabel* imgSaveDis = nullptr;
    QLabel* imgResetDis = nullptr;
    QMenu* mnuDropDown = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuExportRVH = nullptr;
    QMenu* mnuOpenMenu = nullptr; // "Character or Creature File...", "Saved Game...", ...
    TrayMenu* mnuTray = nullptr;
};

} // namespace tavrin
