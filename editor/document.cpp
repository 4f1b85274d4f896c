// The file commands: open, save, export and reset.

#include "editor/document.h"

#include "editor/field_rules.h"
#include "editor/record_form.h"
#include "model/game_files.h"
#include "model/path_text.h"
#include "model/rvh_export.h"
#include "platform/qt_text.h"
#include "platform/ui.h"
#include "widgets/file_title.h"

#include <QFileInfo>

#include <algorithm>

namespace tavrin {
namespace {

// Labels and their patterns alternate, divided by bars; the patterns of one entry are divided by
// semicolons.
const QString kOpenFilter = QStringLiteral(
    "BG Character or Creature File (*.chr; *.cre)|*.chr; *.cre|BG Character File (*.chr)|*.chr|"
    "BG Creature File (*.cre)|*.cre");

const QString kOpenQuestion =
    QStringLiteral("Are you sure you want to OPEN ANOTHER FILE WITHOUT SAVING?");
const QString kOpenQuestionTitle = QStringLiteral("OPEN WITHOUT SAVING?");

} // namespace

// Only references to ui and form are kept, so both must outlive the document.
Document::Document(Ui& ui, RecordForm& form)
    : ui_(ui), form_(form), backups_(saveBackupsFolder(userFolders().dataHome)) {}

// The install is dropped first, so that gameFiles, called for the encoding, answers from the new
// folder and not from the install.
void Document::setGameDirectory(std::filesystem::path folder) {
    GameDirectory = std::move(folder);
    install_.reset();
    form_.setTextEncoding(gameFiles().encoding);
}

// From now on the install goes before GameDirectory, which keeps its value but is not used until
// setGameDirectory drops the install.
void Document::setEeInstall(EeInstall install) {
    install_ = std::move(install);
    form_.setTextEncoding(gameFiles().encoding);
}

// Worked out anew on each call from the current choice of game. An operation that needs the same
// paths throughout keeps one result, as open does.
GameFiles Document::gameFiles() const {
    return install_ ? eeGameFiles(*install_) : classicGameFiles(GameDirectory);
}

std::filesystem::path Document::portraitsFolder() const {
    return firstExistingFolder(gameFiles().characterPortraits);
}

// The save and export dialogs start in the game's Characters folder, as the open dialog does,
// not in the folder some earlier file was opened from.
QString Document::charactersFolder() const {
    return pathText(gameFiles().characters);
}

// Chooses, reads, asks, and only then replaces the document's state. Up to that point nothing of
// the open file has been touched, so a cancel or a failure leaves it and the edits in the form as
// they were.
Outcome Document::open() {
    const std::optional<ChosenFile> chosen = ui_.openFile(
        {kOpenFilter, QStringLiteral("Open File"), charactersFolder(), QString(), QString()});
    if (!chosen)
        return Outcome::Cancelled;

    const std::filesystem::path candidate = toPath(chosen->path);
    const GameFiles files = gameFiles();
    // Before the read: a change while it reads makes the next save ask.
    const FileStamp stamp = stampOf(candidate);
    DialogTlk tlk;
    auto opened =
        readCharacterFile(candidate, files.dialogTlk, tlk, realFileSystem(), files.encoding);
    // Trouble with the string table is told but does not end the open; only the result of the read
    // decides that.
    if (tlk.TlkFailed)
        ui_.message(toQString(tlk.TlkErrorText), toQString(kTlkErrorTitle));
    if (!opened) {
        // Named first: the fixed box alone does not say what is wrong with a FIFO or a device.
        if (opened.error() == OpenFailure::NotRegularFile)
            ui_.message(toQString(describeFailure(candidate, notRegularFileError())),
                        toQString(kFileErrorTitle));
        const FailureMessage failure = messageFor(opened.error());
        ui_.message(toQString(failure.text), toQString(failure.title));
        return Outcome::Failed;
    }
    // Asked once the file is known to open, so that a cancel or a refused file asks nothing.
    if (!mayDiscardUnsavedWork(kOpenQuestion, kOpenQuestionTitle))
        return Outcome::Cancelled;
    // Nothing below can refuse any more, so the members change together. Dropping save_ makes the
    // next save ask for a file instead of writing into a saved game.
    record_ = std::move(opened->record);
    kind_ = opened->kind;
    CurrentFile = candidate;
    save_.reset();
    noteStamps(stamp);
    form_.setCharacterFile(isCharacterFilePath(CurrentFile));
    form_.ShowRecord(record_, true, files);
    // Has to follow ShowRecord, so that it marks the new values and not those of the file shown
    // before.
    form_.markShownAsSaved();
    form_.showFirstSection();
    CurrentTitle = chosen->title;
    return Outcome::Done;
}

// Everything the player can be asked or refused comes before saveCharacterFile: the focused box,
// the capture, the file dialog and the two questions about replacing. SaveSucceeded is cleared
// first and set only after a finished write, so on this path each early return leaves it false.
Outcome Document::save() {
    SaveSucceeded = false;
    // The box being edited has not been checked yet; a value it refuses refuses the save.
    if (!form_.checkFocusedBox())
        return Outcome::Failed;
    // Refused before the dialog, so that the player is not asked for a name in vain.
    std::optional<CharacterRecord> captured = form_.captureForSave();
    if (!captured)
        return Outcome::Failed;
    // What came from a saved game goes back there, so no file name is asked for.
    if (save_)
        return saveIntoSavedGame(std::move(*captured));

    const bool character = kind_ == FileKind::Character;
    const std::optional<ChosenFile> chosen =
        ui_.saveFile({character ? QStringLiteral("BG Character File (*.chr)|*.chr")
                                : QStringLiteral("BG Creature File (*.cre)|*.cre"),
                      QStringLiteral("Save File"), charactersFolder(),
                      withoutExtension(CurrentTitle), savedFileSuffix()});
    if (!chosen)
        return Outcome::Cancelled;
    const std::filesystem::path target = toPath(chosen->path);
    // Saving over the open file itself asks nothing here, as that is the usual save; choosing
    // another file that exists does.
    if (!isSameFile(CurrentFile, target) && !mayReplace(target, QStringLiteral("Save File")))
        return Outcome::Cancelled;

    // A creature's new name brings the string tables into the save, so their changes on disk
    // matter only in that case. This is worked out here because captured is moved into the request
    // further down.
    const bool renamedCreature =
        kind_ == FileKind::Creature && captured->Name != captured->PreviousName;
    if (!mayReplaceChanged(target, renamedCreature))
        return Outcome::Cancelled;

    const GameFiles files = gameFiles();
    SaveRequest request{CurrentFile, target, kind_, std::move(*captured), files.dialogTlk};
    request.encoding = files.encoding;
    // A game without the second table passes an empty path.
    request.dialogFTlkPath = files.dialogFTlk.value_or(std::filesystem::path());
    // The save reports through these two callbacks, so its messages appear through ui_ while it is
    // still at work.
    const SaveSteps steps{[this] { ui_.message(QStringLiteral("Updating DIALOG.TLK")); },
                          [this](const std::string& errorText) {
                              ui_.message(toQString(errorText), toQString(kTlkErrorTitle));
                          }};
    DialogTlk tlk;
    std::expected<CharacterRecord, SaveFailure> saved = saveCharacterFile(request, tlk, steps);
    // A failure leaves record_, CurrentFile and the stamps alone, so the next try is compared with
    // the same state on disk.
    if (!saved) {
        ui_.message(toQString(withReason(kSaveErrorText, saved.error())),
                    toQString(kFileErrorTitle));
        return Outcome::Failed;
    }
    // The save returns a record of its own, which replaces record_ in place of the captured one;
    // the form takes its sections from the same record, so the two agree.
    record_ = std::move(*saved);
    form_.takeSavedSections(record_.Sections);
    CurrentFile = request.target;
    // Stamped after the write, unlike in open, so that the document's own save does not count as a
    // change made by someone else.
    noteStamps(stampOf(CurrentFile));
    form_.setCharacterFile(isCharacterFilePath(CurrentFile));
    ui_.message(QStringLiteral("Save completed successfully!"), QStringLiteral("FILE SAVE"));
    form_.markShownAsSaved();
    SaveSucceeded = true;
    CurrentTitle = chosen->title;
    return Outcome::Done;
}

// A name accepted without an extension keeps the open file's own, in its letter case, so that
// saving "IMOEN" over "IMOEN.CRE" replaces that file instead of writing one the game ignores.
QString Document::savedFileSuffix() const {
    const QString own = QFileInfo(CurrentTitle).suffix();
    if (!own.isEmpty())
        return own;
    return kind_ == FileKind::Character ? QStringLiteral("chr") : QStringLiteral("cre");
}

// Packs the file at CurrentFile under the name in record_. The form is not captured, so edits that
// are not saved yet are not taken from it.
Outcome Document::exportRvh() {
    if (save_) // a package is made of a creature file
        return Outcome::Failed;
    const std::optional<ChosenFile> chosen =
        ui_.saveFile({QStringLiteral("BG Creature RVH File (*-c.rvh)|*-c.rvh"),
                      QStringLiteral("Export CRE to RVH file"), charactersFolder(),
                      withoutExtension(CurrentTitle), QStringLiteral("rvh")});
    if (!chosen)
        return Outcome::Cancelled;
    // The package's path is derived from the chosen one and may differ from it, so the question
    // about replacing is asked for the derived path.
    const std::filesystem::path package = rvhPackagePath(toPath(chosen->path));
    if (!mayReplace(package, QStringLiteral("Export CRE to RVH file")))
        return Outcome::Cancelled;
    // The namespace is needed: within the class, exportRvh alone would find this method, which
    // takes no arguments.
    if (auto exported =
            tavrin::exportRvh(CurrentFile, CurrentTitle.toStdString(), record_.Name, package);
        !exported) {
        ui_.message(toQString(withReason(kRvhErrorText, exported.error())),
                    toQString(kFileErrorTitle));
        return Outcome::Failed;
    }
    ui_.message(QStringLiteral("RVH Export completed successfully!"), QStringLiteral("RVH Export"));
    return Outcome::Done;
}

// Shows record_ again, which holds the values as last read or saved; the disk is not read.
void Document::reset() {
    form_.ShowRecord(record_, false, gameFiles());
}

// Sets what mayReplaceChanged compares with later. The caller brings the file's stamp, because the
// right moment differs: before the read for an open, after the write for a save. The tables are
// stamped here, and the list is emptied first, since the game and so its tables may have changed.
void Document::noteStamps(FileStamp file) {
    fileStamp_ = file;
    tableStamps_.clear();
    const GameFiles files = gameFiles();
    tableStamps_.emplace_back(files.dialogTlk, stampOf(files.dialogTlk));
    if (files.dialogFTlk)
        tableStamps_.emplace_back(*files.dialogFTlk, stampOf(*files.dialogFTlk));
}

// The error code keeps exists from throwing. A path that cannot be looked at counts as absent and
// brings no question.
bool Document::mayReplace(const std::filesystem::path& file, const QString& dialogTitle) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return true;
    const QString question = QStringLiteral("%1 already exists.\r\nDo you want to replace it?")
                                 .arg(pathText(file.filename()));
    return ui_.message(question, dialogTitle, MessageButtons::YesNo) == MessageAnswer::Yes;
}

// Collects the changed files first and then asks about them one by one; the first answer other
// than Yes ends the save. With nothing changed it returns true unasked. The open file counts only
// when it is also the target. A renamed creature saved under a new file name is therefore asked
// about only for the tables.
bool Document::mayReplaceChanged(const std::filesystem::path& target, bool tablesWritten) {
    // A file gone since is no question: the save then fails and says why.
    const auto changedSince = [](const std::filesystem::path& file, const FileStamp& stamp) {
        const FileStamp now = stampOf(file);
        return now.exists && now != stamp;
    };
    std::vector<std::filesystem::path> changed;
    if (isSameFile(CurrentFile, target) && changedSince(CurrentFile, fileStamp_))
        changed.push_back(CurrentFile);
    if (tablesWritten)
        for (const auto& [table, stamp] : tableStamps_)
            if (changedSince(table, stamp))
                changed.push_back(table);
    for (const std::filesystem::path& file : changed) {
        const QString question =
            QStringLiteral("%1 changed on disk since it was opened. Replace it with the values "
                           "shown?")
                .arg(toQString(utf8Of(file.filename())));
        if (ui_.message(question, QStringLiteral("Save File"), MessageButtons::YesNo) !=
            MessageAnswer::Yes)
            return false;
    }
    return true;
}

// Asks only for a file that is open by itself, not out of a saved game, and whose stamp differs
// from the noted one. A restore that left the file alone stays silent.
void Document::offerReopenAfterRestore() {
    if (CurrentFile.empty() || save_ || stampOf(CurrentFile) == fileStamp_)
        return;
    const QString question =
        QStringLiteral("Restore replaced %1, the file being edited. Open it again?%2")
            .arg(toQString(utf8Of(CurrentFile.filename())),
                 hasUnsavedWork() ? QStringLiteral("\r\n\r\nThe values not saved are lost.")
                                  : QString());
    // readAgain does not ask about unsaved work; the question just answered has already warned of
    // the loss.
    if (ui_.message(question, QStringLiteral("Restore"), MessageButtons::YesNo) ==
        MessageAnswer::Yes)
        readAgain();
}

// The open file read anew, shown as after an open.
Outcome Document::readAgain() {
    // Path and title stay, so only the record, its kind and the stamps are renewed. As in open,
    // the stamp is taken before the read.
    const GameFiles files = gameFiles();
    const FileStamp stamp = stampOf(CurrentFile);
    DialogTlk tlk;
    auto opened =
        readCharacterFile(CurrentFile, files.dialogTlk, tlk, realFileSystem(), files.encoding);
    if (tlk.TlkFailed)
        ui_.message(toQString(tlk.TlkErrorText), toQString(kTlkErrorTitle));
    if (!opened) {
        const FailureMessage failure = messageFor(opened.error());
        ui_.message(toQString(failure.text), toQString(failure.title));
        return Outcome::Failed;
    }
    record_ = std::move(opened->record);
    kind_ = opened->kind;
    // Noted only after a good read: after a failed one the old stamp stays, and the file still
    // counts as changed.
    noteStamps(stamp);
    form_.ShowRecord(record_, true, files);
    form_.markShownAsSaved();
    return Outcome::Done;
}

// Back to the state with no file, which offerReopenAfterRestore recognises by the empty
// CurrentFile. Nothing is asked about unsaved work, so a caller that wants the question puts it
// first.
void Document::close() {
    record_ = {};
    kind_ = FileKind::Creature;
    CurrentFile.clear();
    CurrentTitle.clear();
    SaveSucceeded = false;
    save_.reset();
    form_.close();
}

bool Document::hasUnsavedWork() const {
    return form_.hasUnsavedWork();
}

// The question, then how many changes would be lost and the first few of them.
QString Document::withLostChanges(const QString& question) const {
    // With five changes, three are named and the last line says that 2 more follow; with three or
    // fewer that line is left out. With none the question comes back unchanged.
    constexpr std::size_t kNamed = 3;
    const std::vector<FieldChange> changes = form_.unsavedChanges();
    if (changes.empty())
        return question;
    QString text =
        question + QStringLiteral("\r\n\r\n") +
        (changes.size() == 1 ? QStringLiteral("1 change would be lost:")
                             : QStringLiteral("%1 changes would be lost:").arg(changes.size()));
    for (std::size_t i = 0; i < std::min(changes.size(), kNamed); ++i)
        text += QStringLiteral("\r\n%1: %2 to %3")
                    .arg(toQString(changes[i].label), toQString(valueText(changes[i].before)),
                         toQString(valueText(changes[i].after)));
    if (changes.size() > kNamed)
        text += QStringLiteral("\r\n... and %1 more.").arg(changes.size() - kNamed);
    return text;
}

// Without unsaved work the answer is true and no box appears. Any answer but Yes keeps the work.
bool Document::mayDiscardUnsavedWork(const QString& question, const QString& title) {
    return !hasUnsavedWork() || ui_.message(withLostChanges(question), title,
                                            MessageButtons::YesNo) == MessageAnswer::Yes;
}

} // namespace tavrin
