#pragma once

#include "shell/frm_main.h"
#include "shell/start_up.h"
#include "tests/model/builders.h"
#include "tests/support/fake_platform.h"
#include "tests/support/scripted_ui.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Readable QStrings in the messages of failed expectations.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tavrin::testing {

// A game folder with Characters, Portraits and Override, a Dialog.tlk, and the main window
// started on it with the build's program folder (or another one).
class EditorTest : public ::testing::Test {
protected:
    EditorTest();
    ~EditorTest() override;

    // The start-up, its warning answered; the window shown and active.
    void startWindow(const std::filesystem::path& programFolder = binFolder());
    // The window built, its start-up not run yet.
    void buildWindow(Ui& ui, const std::filesystem::path& programFolder = binFolder());
    // The window and its start-up gone.
    void endWindow();
    static std::filesystem::path binFolder();
    // A program folder with the code tables, the click and a "null_.wav", so that the roles
    // "Click Only" leaves silent are heard too. Without the tables asked for they are missing.
    std::filesystem::path programFolderWithNullSound(bool items = true, bool spells = true);

    // The table the game folder holds: reference 0 "Gorion", 1 "Gorion of Candlekeep".
    std::filesystem::path tlkPath() const { return game_ / "Dialog.tlk"; }
    std::filesystem::path putCharacterFile(const std::string& name, const std::string& bytes);

    // Through the open button, the dialog answered with the file.
    void openThroughButton(const std::filesystem::path& file);
    // The same, answering Yes when the form's unsaved work makes the open ask first.
    void openDiscardingEdits(const std::filesystem::path& file);
    // Through the save button: a character file saves on the release, a creature file through
    // "Save CRE File As..." of its pop-up menu. The dialog is answered with the target.
    void saveThroughButton(const std::filesystem::path& target, bool characterFile);
    void chooseFromSaveMenu(const char* actionName);
    void releaseOnSaveButton(Qt::MouseButton button);

    // Controls by their objectNames; a section's controls are built when it is first shown, so
    // one not found yet is looked for after every section has been shown once.
    template <class T> T* control(const QString& name) const {
        T* found = window_->findChild<T*>(name);
        if (found == nullptr) {
            showEverySection();
            found = window_->findChild<T*>(name);
        }
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Each section shown in turn, then the one shown before again.
    void showEverySection() const;
    QLineEdit* box(const QString& name) const { return control<QLineEdit>(name); }
    QComboBox* list(const QString& name) const { return control<QComboBox>(name); }
    QLabel* label(const QString& name) const { return control<QLabel>(name); }
    QWidget* widget(const QString& name) const { return control<QWidget>(name); }

    void click(QWidget* target, Qt::MouseButton button = Qt::LeftButton);
    // Clicks into the box, types over its text (selected by the click, or by Ctrl+A when the box
    // had the focus already) and leaves it for `next` by a click, as a player would.
    void typeInto(QLineEdit* target, const QString& text, QWidget* next);
    // Opens the list's drop-down and clicks the entry, as a player chooses one.
    void choose(QComboBox* target, const QString& entry);
    void showSection(const QString& section);

    // Messages shown since the last clear, as "title|text".
    std::vector<std::string> shownMessages() const;

    ScriptedUi ui_;
    FakePlatform platform_{ui_};
    TempDir game_;
    TempDir program_;
    // Where quendar.cfg is; without a folder the start-up stores nothing.
    std::optional<std::filesystem::path> preferencesFolder_;
    // The start-up that assembled the window, and its window.
    std::unique_ptr<StartUp> startUp_;
    FrmMain* window_ = nullptr;
};

// Starts the start-up and waits for its end: what finished() said, nullopt when it did not end.
std::optional<bool> runStartUp(StartUp& startUp);

// The file offset of a creature field.
int offsetOf(std::string_view field, FileKind kind = FileKind::Creature);

// A creature block with every edited field set to a value no other box or list shows, so two
// swapped boxes fail a test; items in two slots, the slot words where a file of that kind
// keeps them.
CreatureBlock sampleCreature(FileKind kind = FileKind::Creature);

} // namespace tavrin::testing
