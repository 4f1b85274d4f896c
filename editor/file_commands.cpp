// The file commands: open, save, export and reset.

#include "editor/class_rules.h"
#include "editor/coded_lists.h"
#include "editor/frm_main.h"
#include "model/character_reader.h"
#include "model/rvh_export.h"
#include "shell/qt_text.h"
#include "shell/ui.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

namespace tavrin {
namespace {

const QString kOpenFilter = QStringLiteral(
    "BG Character or Creature File (*.chr; *.cre)|*.chr; *.cre|BG Character File (*.chr)|*.chr|"
    "BG Creature File (*.cre)|*.cre");

} // namespace

// The record, its kind and the path are replaced only after a successful read, so a file that
// cannot be opened leaves the earlier ones in place.
void FrmMain::openFile() {
    play(sounds_.ClickSound);
    const std::optional<ChosenFile> chosen =
        ui_.openFile({kOpenFilter, QStringLiteral("Open File"),
                      pathText(inGameFolder("Characters")), QString(), QString()});
    if (!chosen)
        return;
    IsSaved = false;
    // The exceptional strength and its caption start out hidden for the new file, since its range
    // applies only at strength 18.
    lblAttributes[1]->hide();
    txtAttributes[1]->hide();

    const std::filesystem::path candidate = toPath(chosen->path);
    DialogTlk tlk;
    auto opened = readCharacterFile(candidate, inGameFolder("Dialog.tlk"), tlk);
    // Told whether or not the character could be read: a failed string table does not by itself
    // stop the opening.
    if (tlk.TlkFailed)
        ui_.message(toQString(tlk.TlkErrorText), toQString(kTlkErrorTitle));
    if (!opened) {
        // Named first: the fixed box alone does not say what is wrong with a FIFO or a device.
        if (opened.error() == OpenFailure::NotRegularFile)
            ui_.message(toQString(describeFailure(candidate, notRegularFileError())),
                        toQString(kFileErrorTitle));
        const FailureMessage failure = messageFor(opened.error());
        ui_.message(toQString(failure.text), toQString(failure.title));
        return;
    }
    // These come before ShowRecord, which is given no record and so has to find it in the members.
    record_ = std::move(opened->record);
    kind_ = opened->kind;
    CurrentFile = candidate;
    ShowRecord(true);
    cboSection->setCurrentIndex(0);
    cboSection->setFocus();
    setCurrentTitle(chosen->title);
}

// Saves the form under a name the player picks. The order is check, dialog, capture, write; a
// cancelled dialog or a value that cannot be captured returns before saveCharacterFile runs.
void FrmMain::saveFile() {
    play(sounds_.ClickSound);
    // Cleared before the first possible return, because exportToRvh reads it afterwards to learn
    // whether this save went through.
    SaveSucceeded = false;
    checkFocusedBox(); // the box being edited has not been checked yet

    const bool character = kind_ == FileKind::Character;
    const std::optional<ChosenFile> chosen =
        ui_.saveFile({character ? QStringLiteral("BG Character File (*.chr)|*.chr")
                                : QStringLiteral("BG Creature File (*.cre)|*.cre"),
                      QStringLiteral("Save File"), QString(), withoutExtension(CurrentTitle),
                      savedFileSuffix()});
    if (!chosen)
        return;

    std::expected<CharacterRecord, CaptureFailure> captured = CaptureRecord();
    if (!captured) {
        ui_.message(toQString(notSavableText(captured.error())), toQString(kValueNotValidTitle));
        return;
    }
    // CurrentFile is still the file that was opened or last saved, and the chosen path is the
    // target. The two differ when the player saves under another name.
    const SaveRequest request{CurrentFile, toPath(chosen->path),      kind_, std::move(*captured),
                              saveFacts(), inGameFolder("Dialog.tlk")};
    const SaveSteps steps{[this] { ui_.message(QStringLiteral("Updating DIALOG.TLK")); },
                          [this](const std::string& errorText) {
                              ui_.message(toQString(errorText), toQString(kTlkErrorTitle));
                          }};
    DialogTlk tlk;
    std::expected<CharacterRecord, SaveFailure> saved = saveCharacterFile(request, tlk, steps);
    if (!saved) {
        ui_.message(toQString(kSaveErrorText), toQString(kFileErrorTitle));
        return;
    }
    // The record that came back from the save becomes the one resetRecord shows, so a reset goes
    // back to the last save and not to the first opening.
    record_ = std::move(*saved);
    // Later commands work on the file just written; the RVH export takes its creature from here.
    CurrentFile = request.target;
    ui_.message(QStringLiteral("Save completed successfully!"), QStringLiteral("FILE SAVE"));
    IsSaved = true;
    SaveSucceeded = true;
    setCurrentTitle(chosen->title);
    play(sounds_.CommentSound);
}

// A name accepted without an extension keeps the open file's own, in its letter case, so that
// saving "IMOEN" over "IMOEN.CRE" replaces that file instead of writing one the game ignores.
QString FrmMain::savedFileSuffix() const {
    // The suffix is what follows the last dot, in its own case: "IMOEN.CRE" gives "CRE". A title
    // without a dot gives an empty suffix, and the kind of the open file decides.
    const QString own = QFileInfo(CurrentTitle).suffix();
    if (!own.isEmpty())
        return own;
    return kind_ == FileKind::Character ? QStringLiteral("chr") : QStringLiteral("cre");
}

// Taken from what the class and sex lists show now, not from record_, which still holds the values
// of the last opening or save.
SaveFacts FrmMain::saveFacts() const {
    constexpr int kFemale = 1;
    return {hasRacialEnemy(chosenEntry(*cboClass)), chosenEntry(*cboSex) == kFemale};
}

// Saves first because the package is made from the file on disk, not from the form. The save also
// brings CurrentFile, CurrentTitle and record_ up to date, and all three are passed on. If the
// save is cancelled or fails, nothing is exported.
void FrmMain::exportToRvh() {
    saveFile();
    if (!SaveSucceeded)
        return;
    const std::optional<ChosenFile> chosen =
        ui_.saveFile({QStringLiteral("BG Creature RVH File (*-c.rvh)|*-c.rvh"),
                      QStringLiteral("Export CRE to RVH file"), QString(),
                      withoutExtension(CurrentTitle), QStringLiteral("rvh")});
    if (!chosen)
        return;
    const std::filesystem::path package = rvhPackagePath(toPath(chosen->path));
    if (exportRvh(CurrentFile, CurrentTitle.toStdString(), record_.Name, package))
        ui_.message(QStringLiteral("RVH Export completed successfully!"),
                    QStringLiteral("RVH Export"));
    else
        ui_.message(toQString(kRvhErrorText), toQString(kFileErrorTitle));
}

// Nothing is read from disk: record_ is set when a file is opened or saved, and showing it again
// replaces the edits on the form. The false sets this apart from the call made on opening.
void FrmMain::resetRecord() {
    play(sounds_.ClickSound);
    ShowRecord(false);
}

} // namespace tavrin
