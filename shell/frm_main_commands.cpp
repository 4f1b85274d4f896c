// The commands of the chrome: each plays its sound, runs its command and shows what came of
// it.

#include "backup/character_backup.h"
#include "shell/frm_about.h"
#include "shell/frm_main.h"
#include "shell/help_and_links.h"
#include "shell/tray_icon.h"
#include "widgets/elided_text.h"
#include "widgets/image_button.h"

#include <QLabel>
#include <QTimer>

namespace tavrin {

void FrmMain::setGameDirectory(const std::filesystem::path& folder) {
    GameDirectory = folder;
    document_->setGameDirectory(folder);
}

void FrmMain::openFile() {
    playClick();
    if (document_->open() == Outcome::Done)
        showOpenFile();
}

void FrmMain::saveFile() {
    playClick();
    if (document_->save() == Outcome::Done) {
        showOpenFile();
        play(sounds_.CommentSound);
    }
}

void FrmMain::exportToRvh() {
    saveFile();
    if (document_->saveSucceeded())
        document_->exportRvh();
}

void FrmMain::resetRecord() {
    playClick();
    document_->reset();
}

void FrmMain::exitProgram() {
    playClick();
    play(sounds_.ExitSound);
    exitSequence();
}

// Into the tray; where the desktop has none the window keeps its task-bar button and is only
// minimised, so it can still be brought back.
void FrmMain::minimise() {
    playClick();
    if (TrayIcon::available()) {
        // Hidden only: a window minimised as well would come back iconified from the tray on
        // some window managers.
        hide();
        trayWatch_->start();
    } else {
        showMinimized();
    }
}

void FrmMain::help() {
    HelpCommand(ui_, platform_, HelpFile);
}

// A box made afresh for each showing, so the credits start again from below.
void FrmMain::about() {
    FrmAbout box(platform_, clickSound_, this);
    frmAbout_ = &box;
    box.exec();
}

void FrmMain::backup() {
    BackupCharacters({ui_, platform_, clickSound_}, document_->gameFiles().characters);
}

void FrmMain::restore() {
    RestoreCharacters({ui_, platform_, clickSound_}, document_->gameFiles().characters);
    document_->offerReopenAfterRestore();
}

void FrmMain::showOpenFile() {
    imgResetBut->show();
    imgSaveBut->show();
    imgResetDis->hide();
    imgSaveDis->hide();
    showElided(*lblCurrent, QStringLiteral("File Being Edited: "), document_->title());
}

} // namespace tavrin
