// The commands of the chrome: each plays its sound, runs the document's command and shows
// what came of it.

#include "platform/sound.h"
#include "shell/frm_main.h"
#include "widgets/elided_text.h"
#include "widgets/image_button.h"

#include <QLabel>

namespace tavrin {

void FrmMain::openFile() {
    sounds_.click();
    if (document_->open() == Outcome::Done)
        showOpenFile();
}

void FrmMain::saveFile() {
    sounds_.click();
    if (document_->save() == Outcome::Done) {
        showOpenFile();
        sounds_.comment();
    }
}

void FrmMain::exportToRvh() {
    saveFile();
    if (document_->saveSucceeded())
        document_->exportRvh();
}

void FrmMain::resetRecord() {
    sounds_.click();
    document_->reset();
}

void FrmMain::exitProgram() {
    sounds_.click();
    sounds_.exit();
    close();
}

void FrmMain::showOpenFile() {
    imgResetBut->show();
    imgSaveBut->show();
    imgResetDis->hide();
    imgSaveDis->hide();
    showElided(*lblCurrent, QStringLiteral("File Being Edited: "), document_->title());
}

} // namespace tavrin
