#pragma once

#include "model/character_reader.h"
#include "model/character_record.h"
#include "model/file_stamp.h"
#include "model/game_files.h"
#include "model/saved_games.h"

#include <QString>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace tavrin {

class RecordForm;
class Ui;

// How a file command ended.
enum class Outcome {
    Done,
    Cancelled, // the user closed a dialog
    Failed,    // a message box said why
};

// The open file: its path and name, its record and whether it has unsaved work, and the commands
// that open, save, export and reset it through the form.
class Document {
public:
    Document(Ui& ui, RecordForm& form);
    ~Document();

    // The classic game's folder: the dialogs start in its Characters folder, Dialog.tlk and the
    // portraits are found in it.
    void setGameDirectory(std::filesystem::path folder);
    // An Enhanced Edition game instead: the profile's characters and portraits, the install's
    // string tables, UTF-8 names.
    void setEeInstall(EeInstall install);
    // Where the game's files are, found afresh on each use so that files made since count.
    GameFiles gameFiles() const;
    // The folder the portraits panel lists: the first of a character's portrait folders that
    // exists, else the first of them.
    std::filesystem::path portraitsFolder() const;

    Outcome open();
    Outcome save();
    // The open creature in an RVH package; run after a save succeeded.
    Outcome exportRvh();
    // The record as it was read or last saved, onto the form again.
    void reset();
    // After a restore: when it replaced the open file, offers to open it again.
    void offerReopenAfterRestore();
    // No file open any more: nothing of it can be saved, and it has no unsaved work.
    void close();

    // The form differs from the file as it was last opened or saved. Whatever throws the form
    // away (exit, opening another file, launching the game) asks first while this holds.
    bool hasUnsavedWork() const;
    // True when there is no unsaved work or the player answers Yes to the question (No is the
    // default).
    bool mayDiscardUnsavedWork(const QString& question, const QString& title);
    bool saveSucceeded() const { return SaveSucceeded; }

    // Saved games (document_saved_game.cpp). The saves of the game in use, newest first.
    std::vector<SaveEntry> savedGames() const;
    // Opens a party member (inParty) or a character outside the party of a saved game; a party
    // member's Gold box holds the party's gold. Saving then writes it back into BALDUR.gam.
    Outcome openSaveCharacter(const std::filesystem::path& gam, bool inParty, std::size_t index);
    // Writes the character as a character file, into a file the player names.
    Outcome exportSaveCharacter(const std::filesystem::path& gam, bool inParty, std::size_t index);
    // Puts a kept copy of a BALDUR.gam back into its saved game.
    Outcome restoreSavedGame();
    // True while a character of a saved game is open.
    bool isSaveCharacter() const { return save_ != nullptr; }
    // Where the copies of BALDUR.gam are kept; $XDG_DATA_HOME/tavrin/save-backups unless set.
    void setSaveBackupsFolder(std::filesystem::path folder) { backups_ = std::move(folder); }
    FileKind kind() const { return kind_; }
    // The open file's name without its folder, as the title shows it.
    const QString& title() const { return CurrentTitle; }

private:
    struct OpenSave;
    // The open file and the string tables a save may write, as they were read or written.
    void noteStamps(FileStamp file);
    // Another file of that name is replaced only when the player says so; No is the default.
    bool mayReplace(const std::filesystem::path& file, const QString& dialogTitle);
    // A file changed on disk since then is replaced only when the player says so.
    bool mayReplaceChanged(const std::filesystem::path& target, bool tablesWritten);
    // The saved game, or nothing once why it could not be read has been told.
    std::optional<SavedGame> readSaveTelling(const std::filesystem::path& gam);
    Outcome readAgain();
    Outcome saveIntoSavedGame(CharacterRecord captured);
    QString withLostChanges(const QString& question) const;
    QString savedFileSuffix() const;
    QString charactersFolder() const;

    Ui& ui_;
    RecordForm& form_;
    std::filesystem::path GameDirectory;
    std::optional<EeInstall> install_; // none: the classic game in GameDirectory
    CharacterRecord record_;
    FileKind kind_ = FileKind::Creature;
    std::filesystem::path CurrentFile;
    QString CurrentTitle;
    bool SaveSucceeded = false;
    std::shared_ptr<OpenSave> save_; // the saved game a character of which is open
    FileStamp fileStamp_;
    std::vector<std::pair<std::filesystem::path, FileStamp>> tableStamps_;
    std::filesystem::path backups_;
};

} // namespace tavrin
