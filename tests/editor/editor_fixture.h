#pragma once

#include "editor/document.h"
#include "editor/record_form.h"
#include "tests/model/builders.h"
#include "tests/support/fake_platform.h"
#include "tests/support/scripted_ui.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Readable QStrings in the messages of failed expectations.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tavrin::testing {

// A game folder with Characters, Portraits and Override and a Dialog.tlk, the scripted Ui and
// platform, and what a player does to the controls of a window: the part every test of the
// form shares, whether the form stands alone (EditorTest) or in the program's main window.
class FormTest : public ::testing::Test {
protected:
    FormTest();
    ~FormTest() override;

    static std::filesystem::path binFolder();
    // A program folder with the code tables, the click and a "null_.wav", so that the roles
    // "Click Only" leaves silent are heard too. Without the tables asked for they are missing.
    std::filesystem::path programFolderWithNullSound(bool items = true, bool spells = true);

    // The table the game folder holds: reference 0 "Gorion", 1 "Gorion of Candlekeep".
    std::filesystem::path tlkPath() const { return game_ / "Dialog.tlk"; }
    std::filesystem::path putCharacterFile(const std::string& name, const std::string& bytes);

    // Controls by their objectNames, in the window the form is in; a section's controls are
    // built when it is first shown, so one not found yet is looked for after every section has
    // been shown once.
    template <class T> T* control(const QString& name) const {
        T* found = root().findChild<T*>(name);
        if (found == nullptr) {
            showEverySection();
            found = root().findChild<T*>(name);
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

    // A closed pop-up list leaves the offscreen screen with no active window; a player's window
    // manager gives the window back.
    void giveWindowBack() const;
    // The "Changes" section's rows as "Value|Was|Now".
    QStringList changesShown() const;

    // The open command's file dialog: "Open File" on the game's Characters folder, for
    // character and creature files, no name given.
    void expectOpenFileRequest(const ScriptedUi::Call& call) const;

    // Messages shown since the last clear, as "title|text".
    std::vector<std::string> shownMessages() const;

    // The window the form's controls are in.
    virtual QWidget& root() const = 0;

    ScriptedUi ui_;
    FakePlatform platform_{ui_};
    TempDir game_;
    TempDir program_;
};

// The record form and its document on a window of the main window's size and look, without
// the program around them: the code tables loaded from the build's program folder, the portraits
// listed from the game folder. The commands are the document's, as the main window's buttons
// call them.
class EditorTest : public FormTest {
protected:
    EditorTest();
    ~EditorTest() override;

    // The form built if it was not, shown and active.
    void showForm();
    RecordForm& form() { return *form_; }
    Document& document() { return *document_; }

    // The document's commands, a file dialog answered with the file.
    void openFile(const std::filesystem::path& file);
    // The same, answering Yes when the form's unsaved work makes the open ask first.
    void openDiscardingEdits(const std::filesystem::path& file);
    void saveFile(const std::filesystem::path& target);
    void resetRecord() { document_->reset(); }

    QWidget& root() const override { return *window_; }

    // The window the form is built into, and the form and document on it.
    std::unique_ptr<QWidget> host_;
    QWidget* window_ = nullptr;
    std::unique_ptr<RecordForm> form_;
    std::unique_ptr<Document> document_;

private:
    void buildForm();
};

// A character file as the demo game writes it ("Kaelis.chr").
std::string demoCharacter(std::string_view name);

// The label shows `whole` after `lead`, or elides it and holds it whole in its tool tip.
void expectWholeOrElided(const QLabel& label, const QString& lead, const QString& whole);

// The file offset of a creature field.
int offsetOf(std::string_view field, FileKind kind = FileKind::Creature);

// A creature block with every edited field set to a value no other box or list shows, so two
// swapped boxes fail a test; items in two slots, the slot words where a file of that kind
// keeps them.
CreatureBlock sampleCreature(FileKind kind = FileKind::Creature);

} // namespace tavrin::testing
