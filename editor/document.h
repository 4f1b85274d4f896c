#pragma once

#include "model/character_reader.h"
#include "model/character_record.h"

#include <QString>

#include <filesystem>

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

    // The game folder the dialogs start in and Dialog.tlk, the portraits and the
    // Characters folder are found in.
    void setGameDirectory(std::filesystem::path folder) { GameDirectory = std::move(folder); }
    // A file or folder of the game, found without regard to the case of its name.
    std::filesystem::path inGameFolder(const std::filesystem::path& relative) const;

    Outcome open();
    Outcome save();
    // The open creature in an RVH package; run after a save succeeded.
    Outcome exportRvh();
    // The record as it was read or last saved, onto the form again.
    void reset();

    // The form differs from the file as it was last opened or saved. Whatever throws the form
    // away (exit, opening another file, launching the game) asks first while this holds.
    bool hasUnsavedWork() const;
    // True when there is no unsaved work or the player answers Yes to the question (No is the
    // default).
    bool mayDiscardUnsavedWork(const QString& question, const QString& title);
    bool saveSucceeded() const { return SaveSucceeded; }
    FileKind kind() const { return kind_; }
    // The open file's name without its folder, as the title shows it.
    const QString& title() const { return CurrentTitle; }

private:
    QString savedFileSuffix() const;
    QString charactersFolder() const;

    Ui& ui_;
    RecordForm& form_;
    std::filesystem::path GameDirectory;
    CharacterRecord record_;
    FileKind kind_ = FileKind::Creature;
    std::filesystem::path CurrentFile;
    QString CurrentTitle;
    bool SaveSucceeded = false;
};

} // namespace tavrin
