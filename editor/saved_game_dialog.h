#pragma once

#include "model/saved_games.h"
#include "model/text_codec.h"

#include <QDialog>

#include <filesystem>
#include <optional>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace tavrin {

// "Saved Game": the saves of the game, newest first, with their time and party; choosing one
// lists its party members and the characters outside the party, and one of those is opened or
// exported as a character file.
class SavedGameDialog final : public QDialog {
    Q_OBJECT
public:
    enum class Action { Open, Export };
    struct Choice {
        std::filesystem::path gam;
        bool inParty = true;
        std::size_t index = 0;
        Action action = Action::Open;
    };

    // A character without a name of its own in its record is named from the table at tlkPath.
    SavedGameDialog(std::vector<SaveEntry> saves, TextEncoding encoding,
                    std::filesystem::path tlkPath, QWidget* parent = nullptr);

    // The character chosen when the dialog was accepted.
    const std::optional<Choice>& choice() const { return choice_; }

    QTreeWidget* lstSaves = nullptr;
    QTreeWidget* lstCharacters = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void listCharacters();
    void characterChosen();
    void accept(Action action);

    std::vector<SaveEntry> saves_;
    TextEncoding encoding_;
    std::filesystem::path tlkPath_;
    std::optional<Choice> choice_;
};

} // namespace tavrin
