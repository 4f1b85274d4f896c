// The "Game" submenu: which game's files the window works with.

#include "platform/platform.h"
#include "platform/qt_text.h"
#include "platform/ui.h"
#include "shell/frm_main.h"
#include "shell/game_choice.h"
#include "shell/game_search.h"
#include "shell/tray_menu.h"

#include <QDir>

#include <algorithm>

namespace tavrin {
namespace {

#ifdef _WIN32
const QString kClassicGameCaption = QStringLiteral("Baldur's Gate II");
#else
const QString kClassicGameCaption = QStringLiteral("Baldur's Gate II (Wine)");
#endif

const QString kGameQuestion =
    QStringLiteral("Are you sure you want to CHANGE THE GAME WITHOUT SAVING?");
const QString kGameQuestionTitle = QStringLiteral("CHANGE GAME WITHOUT SAVING?");
const QString kOtherFolderTitle = QStringLiteral("Other Enhanced Edition folder");
const QString kNotAnInstallTitle = QStringLiteral("NOT AN ENHANCED EDITION FOLDER");
const QString kLookingForGames = QStringLiteral("Looking for games...");
const QString kStoppedLookingEarly =
    QStringLiteral("Stopped looking early: some games may be missing");

// Compared by the real folders read with them, so that listing the games touches no disk (a
// folder on a mount that went away would hold the menu).
bool sameFolder(const EeInstall& a, const EeInstall& b) {
    return a.realFolder == b.realFolder;
}

// "Baldur's Gate II - Enhanced Edition (~/games/...)": the game's name and where it is.
QString captionOf(const EeInstall& install) {
    QString folder = QDir::toNativeSeparators(pathText(install.folder));
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    if (folder.startsWith(home + QDir::separator()))
        folder = QStringLiteral("~") + folder.mid(home.size());
    const QString name = install.engineName.empty() ? pathText(install.folder.filename())
                                                    : toQString(install.engineName);
    QString caption = QStringLiteral("%1 (%2)").arg(name, folder);
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&")); // not a shortcut letter
}

} // namespace

bool FrmMain::lookUpClassicGame() {
    const GamePathLookup lookup = platform_.gamePath();
    if (lookup.message)
        ui_.message(QString::fromStdString(*lookup.message));
    if (lookup.mustExit)
        return false;
    setGameDirectory(lookup.GameDirectory);
    return true;
}

bool FrmMain::useStoredGame() {
    const std::optional<std::filesystem::path> folder = storedEeFolder();
    if (!folder)
        return false;
    std::expected<EeInstall, std::string> install = readPickedEeInstall(*folder, userFolders());
    if (!install)
        return false;
    eeInUse_ = std::move(*install);
    document_->setEeInstall(*eeInUse_);
    return true;
}

GameSearch& FrmMain::gameSearch() {
    if (!gameSearch_) {
        gameSearch_ = new GameSearch(this);
        connect(gameSearch_, &GameSearch::found, this, &FrmMain::showGames);
    }
    return *gameSearch_;
}

void FrmMain::listGames() {
    gameSearch().start();
    showGames();
}

void FrmMain::showGames() {
    eeListed_ = gameSearch().installs();
    if (eeInUse_ && std::ranges::none_of(eeListed_, [this](const EeInstall& listed) {
            return sameFolder(listed, *eeInUse_);
        }))
        eeListed_.push_back(*eeInUse_);
    QStringList captions{kClassicGameCaption};
    int checked = 0;
    for (std::size_t i = 0; i < eeListed_.size(); ++i) {
        captions << captionOf(eeListed_[i]);
        if (eeInUse_ && sameFolder(eeListed_[i], *eeInUse_))
            checked = static_cast<int>(i) + 1;
    }
    const GameSearch::State state = gameSearch().state();
    mnuTray->setGames(captions, checked,
                      state == GameSearch::State::Looking        ? kLookingForGames
                      : state == GameSearch::State::StoppedEarly ? kStoppedLookingEarly
                                                                 : QString());
}

void FrmMain::chooseGame(int i) {
    if (i <= 0)
        switchGame(std::nullopt);
    else if (static_cast<std::size_t>(i) <= eeListed_.size())
        switchGame(eeListed_[static_cast<std::size_t>(i) - 1]);
}

void FrmMain::chooseOtherGameFolder() {
    const std::optional<QString> folder =
        ui_.chooseFolder(kOtherFolderTitle, pathText(userFolders().home));
    if (!folder)
        return;
    std::expected<EeInstall, std::string> install =
        readPickedEeInstall(toPath(*folder), userFolders());
    if (!install) {
        ui_.message(toQString(install.error()), kNotAnInstallTitle, MessageButtons::Ok,
                    MessageIcon::Exclamation);
        return;
    }
    switchGame(*install);
}

void FrmMain::switchGame(const std::optional<EeInstall>& install) {
    const bool same = install ? eeInUse_ && sameFolder(*install, *eeInUse_) : !eeInUse_;
    if (same || !document_->mayDiscardUnsavedWork(kGameQuestion, kGameQuestionTitle)) {
        showGames(); // the check mark back on the game in use
        return;
    }
    if (install) {
        eeInUse_ = *install;
        document_->setEeInstall(*install);
    } else {
        // Found when first needed: a start with an Enhanced Edition game did not look.
        if (GameDirectory.empty() && !lookUpClassicGame()) {
            showGames();
            return;
        }
        eeInUse_.reset();
        document_->setGameDirectory(GameDirectory);
    }
    storeEeFolder(install ? std::optional(install->folder) : std::nullopt);
    // The open file belongs to the other game: it is closed, so that nothing of it is saved
    // into this game's files.
    showEmptyState();
    form_->pointPortraitsAt(document_->portraitsFolder());
    showGames();
}

} // namespace tavrin
