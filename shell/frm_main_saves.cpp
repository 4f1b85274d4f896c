// The saved-game commands of the window: the dialog of saves and their characters, and the
// kept copies of BALDUR.gam put back.

#include "editor/saved_game_dialog.h"
#include "platform/qt_text.h"
#include "platform/ui.h"
#include "shell/frm_main.h"
#include "widgets/image_button.h"

#include <QAction>
#include <QMenu>

namespace tavrin {

// Offers the saved-game commands from a right click on the open button and carries them out
// through document_. The menu is filled at the first right click and then reused; the isEmpty test
// keeps its entries and connections from doubling. Opening goes through a dialog whose choice is
// either exported or opened, while restoring is left wholly to document_.
void FrmMain::openButtonReleased(Qt::MouseButton button) {
    if (button != Qt::RightButton)
        return;
    imgOpenBut->showNormalPicture();
    if (mnuOpenMenu->isEmpty()) {
        QAction* file = mnuOpenMenu->addAction(QStringLiteral("Character or Creature File..."));
        file->setObjectName(QStringLiteral("mnuOpenFile"));
        connect(file, &QAction::triggered, this, &FrmMain::openFile);
        QAction* save = mnuOpenMenu->addAction(QStringLiteral("Saved Game..."));
        save->setObjectName(QStringLiteral("mnuOpenSavedGame"));
        connect(save, &QAction::triggered, this, &FrmMain::openSavedGame);
        mnuOpenMenu->addSeparator();
        QAction* restore = mnuOpenMenu->addAction(QStringLiteral("Restore Saved Game..."));
        restore->setObjectName(QStringLiteral("mnuOpenRestoreSave"));
        connect(restore, &QAction::triggered, this, &FrmMain::restoreSavedGame);
    }
    mnuOpenMenu->popup(
        mapToGlobal(QPoint(imgOpenBut->x(), imgOpenBut->y() + imgOpenBut->height())));
}

void FrmMain::openSavedGame() {
    playClick();
    std::vector<SaveEntry> saves = document_->savedGames();
    if (saves.empty()) {
        ui_.message(QStringLiteral("No saved game was found for the game in use."),
                    QStringLiteral("Saved Game"));
        return;
    }
    const GameFiles files = document_->gameFiles();
    // The list is moved into the dialog, so saves must not be read after this; the test for an
    // empty list comes before.
    SavedGameDialog dialog(std::move(saves), files.encoding, files.dialogTlk, this);
    if (dialog.exec() != QDialog::Accepted || !dialog.choice())
        return;
    const SavedGameDialog::Choice& choice = *dialog.choice();
    // An export leaves the file being edited, its title and the buttons as they are.
    if (choice.action == SavedGameDialog::Action::Export) {
        document_->exportSaveCharacter(choice.gam, choice.inParty, choice.index);
        return;
    }
    // Only a finished opening changes the title and offers saving; after any other outcome the
    // chrome stays as it was.
    if (document_->openSaveCharacter(choice.gam, choice.inParty, choice.index) == Outcome::Done)
        showOpenFile();
}

void FrmMain::restoreSavedGame() {
    playClick();
    document_->restoreSavedGame();
}

} // namespace tavrin
