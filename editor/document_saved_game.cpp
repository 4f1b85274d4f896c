// The commands on saved games: a character of a saved game opened, saved back into its
// BALDUR.gam (a copy of the earlier one kept first), exported as a character file; a kept copy
// put back.

#include "editor/document.h"

#include "editor/record_form.h"
#include "model/file_error.h"
#include "platform/qt_text.h"
#include "platform/ui.h"

#include <chrono>

namespace tavrin {
namespace {

const QString kOpenQuestion =
    QStringLiteral("Are you sure you want to OPEN ANOTHER FILE WITHOUT SAVING?");
const QString kOpenQuestionTitle = QStringLiteral("OPEN WITHOUT SAVING?");
const QString kRestoreTitle = QStringLiteral("Restore Saved Game");

// Whole seconds since the system clock's epoch, the form in which both saving and restoring pass
// on the current time.
std::int64_t now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

// The saved game as it was read (or last written) and the character of it being edited.
struct Document::OpenSave {
    std::filesystem::path gam;
    // Each save hands this to saveMember as the game it starts from, and then replaces it with the
    // game that came back, so a second save builds on the first and not on the state at opening.
    SavedGame game;
    bool inParty = false;
    std::size_t index = 0;
    // Kept apart from the record because a party member's Gold box shows the party's gold. It goes
    // back into each save request and is refreshed from the result.
    std::int32_t creatureGold = 0;
    std::filesystem::path backup; // the copy kept before the first change; empty: none yet
};

Document::~Document() = default;

std::vector<SaveEntry> Document::savedGames() const {
    const GameFiles files = gameFiles();
    return listSaves(install_ ? profileSaveFolders(install_->profile)
                              : classicSaveFolders(GameDirectory),
                     files.encoding);
}

// The text of a failure is shown here, so a caller that gets nothing just returns Failed without a
// message of its own.
std::optional<SavedGame> Document::readSaveTelling(const std::filesystem::path& gam) {
    auto game = readSavedGame(gam);
    if (!game) {
        ui_.message(toQString(game.error().text), toQString(kFileErrorTitle));
        return std::nullopt;
    }
    return std::move(*game);
}

// Everything that can fail comes first, then the question about unsaved work, and only then are
// the members assigned. A save that cannot be read, an index with no character or a No from the
// player therefore leaves the document as it was.
Outcome Document::openSaveCharacter(const std::filesystem::path& gam, bool inParty,
                                    std::size_t index) {
    std::optional<SavedGame> game = readSaveTelling(gam);
    if (!game)
        return Outcome::Failed;
    // Points into the game held above, so it may be used only until that game is moved into save_
    // below.
    const GamCharacter* character = game->character(inParty, index);
    if (character == nullptr)
        return Outcome::Failed;
    const GameFiles files = gameFiles();
    DialogTlk tlk;
    auto member = readMember(*game, *character, files.dialogTlk, tlk, files.encoding);
    if (!member) {
        ui_.message(toQString(member.error().text), toQString(kFileErrorTitle));
        return Outcome::Failed;
    }
    // A string table that could not be read matters to the player only when the saved game gives
    // the character no name of its own; with a name, the failure passes without a message.
    if (tlk.TlkFailed && character->name.empty())
        ui_.message(toQString(tlk.TlkErrorText), toQString(kTlkErrorTitle));
    if (!mayDiscardUnsavedWork(kOpenQuestion, kOpenQuestionTitle))
        return Outcome::Cancelled;

    // Made before the game is moved away, since character points into it. The title below still
    // needs it.
    const std::string label = characterLabel(*character, files.encoding);
    record_ = std::move(member->record);
    kind_ = FileKind::Creature;
    CurrentFile = gam;
    // The last, empty value is the backup path: each opening starts without one, so its first save
    // asks for a copy of BALDUR.gam.
    save_ = std::make_shared<OpenSave>(
        OpenSave{gam, std::move(*game), inParty, index, member->creatureGold, {}});
    form_.setCharacterFile(false);
    form_.ShowRecord(record_, true, files);
    // Has to follow ShowRecord: what the form shows at this moment becomes the state that later
    // edits are compared with.
    form_.markShownAsSaved();
    form_.showFirstSection();
    // The title joins the save's name, taken from the folder that holds the BALDUR.gam, and the
    // character's label. An empty label gives way to the name in the record.
    CurrentTitle = toQString(saveNameOf(gam.parent_path().filename().string()) + " - " +
                             (label.empty() ? record_.Name : label));
    return Outcome::Done;
}

// Needs a character of a saved game open, as save_ is used without a test. When saveMember fails,
// the return comes before save_, record_ and the form's saved mark are touched, so the player's
// edits still count as unsaved.
Outcome Document::saveIntoSavedGame(CharacterRecord captured) {
    const GameFiles files = gameFiles();
    MemberSave request;
    request.gam = save_->gam;
    // A pointer, not a copy: save_->game must stay in place until saveMember has returned, and is
    // replaced only after that.
    request.asRead = &save_->game;
    request.inParty = save_->inParty;
    request.index = save_->index;
    request.record = std::move(captured);
    request.creatureGold = save_->creatureGold;
    request.tlkPath = files.dialogTlk;
    request.dialogFTlkPath = files.dialogFTlk.value_or(std::filesystem::path());
    request.encoding = files.encoding;
    // One copy for each opening: the BALDUR.gam as it was before this program changed it.
    if (save_->backup.empty())
        request.backupsFolder = backups_;
    request.now = now();
    const SaveSteps steps{[this] { ui_.message(QStringLiteral("Updating DIALOG.TLK")); },
                          [this](const std::string& errorText) {
                              ui_.message(toQString(errorText), toQString(kTlkErrorTitle));
                          }};
    DialogTlk tlk;
    auto saved = saveMember(request, tlk, steps);
    if (!saved) {
        ui_.message(toQString(saved.error().text), toQString(kFileErrorTitle));
        return Outcome::Failed;
    }
    // A later save of the same opening asks for no copy and may bring back an empty path. The
    // first path is then kept, because the message below names it.
    if (!saved->backup.empty())
        save_->backup = saved->backup;
    save_->game = std::move(saved->game);
    save_->creatureGold = saved->member.creatureGold;
    record_ = std::move(saved->member.record);
    ui_.message(QStringLiteral("Save completed successfully!\r\nThe earlier BALDUR.gam is kept in "
                               "%1")
                    .arg(pathText(save_->backup)),
                QStringLiteral("FILE SAVE"));
    form_.markShownAsSaved();
    SaveSucceeded = true;
    return Outcome::Done;
}

// Reads the BALDUR.gam from disk again, so edits on the form that have not been saved are not in
// the exported file. The open document, its title and its unsaved work stay as they are.
Outcome Document::exportSaveCharacter(const std::filesystem::path& gam, bool inParty,
                                      std::size_t index) {
    std::optional<SavedGame> game = readSaveTelling(gam);
    if (!game)
        return Outcome::Failed;
    const GamCharacter* character = game->character(inParty, index);
    if (character == nullptr)
        return Outcome::Failed;
    const QString name = toQString(characterLabel(*character, gameFiles().encoding));
    const std::optional<ChosenFile> chosen = ui_.saveFile(
        {QStringLiteral("BG Character File (*.chr)|*.chr"), QStringLiteral("Export Character File"),
         charactersFolder(), name, QStringLiteral("chr")});
    if (!chosen)
        return Outcome::Cancelled;
    const std::filesystem::path out = toPath(chosen->path);
    if (!mayReplace(out, QStringLiteral("Export Character File")))
        return Outcome::Cancelled;
    if (auto written = exportCharacterFile(*game, *character, out); !written) {
        ui_.message(toQString(written.error().text), toQString(kFileErrorTitle));
        return Outcome::Failed;
    }
    ui_.message(QStringLiteral("Export completed successfully!"),
                QStringLiteral("Export Character File"));
    return Outcome::Done;
}

Outcome Document::restoreSavedGame() {
    // With an error_code a failure does not throw, and an existing folder is no error. The result
    // is not looked at: the dialog opens either way.
    std::error_code error;
    std::filesystem::create_directories(backups_, error);
    const std::optional<ChosenFile> chosen =
        ui_.openFile({QStringLiteral("Kept BALDUR.gam (BALDUR.gam)|BALDUR.gam"), kRestoreTitle,
                      pathText(backups_), QString(), QString()});
    if (!chosen)
        return Outcome::Cancelled;
    const std::filesystem::path kept = toPath(chosen->path);
    // The saved game that the copy came from. Without a known origin there is nowhere to put it
    // back, so the command ends before the question.
    auto origin = backupOrigin(kept);
    if (!origin) {
        ui_.message(toQString(origin.error().text), toQString(kFileErrorTitle));
        return Outcome::Failed;
    }
    // The dialog's filter admits only files named BALDUR.gam, so the question shows the copy's
    // folder to tell one from another.
    const QString question =
        QStringLiteral("Put the BALDUR.gam kept in %1 back into the saved game %2?\r\nThe "
                       "BALDUR.gam it replaces is kept too.")
            .arg(pathText(kept.parent_path()), pathText(*origin));
    if (ui_.message(question, kRestoreTitle, MessageButtons::YesNo) != MessageAnswer::Yes)
        return Outcome::Cancelled;
    // On success this gives the place where the replaced BALDUR.gam is now kept. A character open
    // on the form is not read again here; offerReopenAfterRestore deals with that.
    auto replaced = restoreSaveBackup(kept, backups_, now());
    if (!replaced) {
        ui_.message(toQString(replaced.error().text), toQString(kFileErrorTitle));
        return Outcome::Failed;
    }
    ui_.message(QStringLiteral("Restore completed successfully!\r\nThe BALDUR.gam it replaced is "
                               "kept in %1")
                    .arg(pathText(*replaced)),
                kRestoreTitle);
    return Outcome::Done;
}

} // namespace tavrin
