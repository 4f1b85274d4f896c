// The document on an Enhanced Edition game: its profile's characters folder for the dialogs,
// and names in UTF-8 that must fit their field in bytes.

#include "tests/editor/editor_fixture.h"
#include "tests/editor/ee_game_fixture.h"

#include "model/character_reader.h"
#include "model/ee_install.h"

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

class EeGameTest : public EditorTest {
protected:
    // The form shown on the classic game, then the document on the install, as the "Game"
    // menu's choice puts it.
    void startOnEeGame() {
        showForm();
        const auto install = readEeInstall(ee_.install, {ee_.home / ".local/share"});
        ASSERT_TRUE(install) << install.error();
        document().setEeInstall(*install);
        form().pointPortraitsAt(document().portraitsFolder());
    }
    fs::path putEeCharacter(const std::string& name) {
        const fs::path file = ee_.characters / name;
        writeFile(file, characterFile(sampleCreature(FileKind::Character), "Zoe"));
        return file;
    }
    void typeName(const QString& name) {
        box(QStringLiteral("txtName"))->selectAll();
        box(QStringLiteral("txtName"))->insert(name);
        click(box(QStringLiteral("txtAttributes_0")));
    }
    std::string nameInFile(const fs::path& file) {
        DialogTlk tlk;
        const auto opened =
            readCharacterFile(file, ee_.dialogTlk, tlk, realFileSystem(), TextEncoding::Utf8);
        if (!opened)
            return "(unreadable)";
        const std::string& name = opened->record.Name;
        return name.substr(0, name.find('\0')); // the field's zeros after the name
    }

    MadeEeGame ee_;
};

TEST_F(EeGameTest, ACharacterRenamedWithAccentsIsSavedInUtf8) {
    startOnEeGame();
    const fs::path file = putEeCharacter("zoe.chr");
    openFile(file);
    EXPECT_EQ(ui_.calls().back().request.initialFolder,
              QString::fromStdString(ee_.characters.string()));
    typeName(QStringLiteral("Zoë Ærwyn"));
    ui_.answerMessage(MessageAnswer::Ok); // "Save completed successfully!"
    ui_.answerFile(QString::fromStdString(file.string()));
    EXPECT_EQ(document().save(), Outcome::Done);
    EXPECT_EQ(shownMessages().back(), "FILE SAVE|Save completed successfully!");
    const ScriptedUi::Call& dialog = ui_.calls()[ui_.calls().size() - 2];
    EXPECT_EQ(dialog.request.initialFolder, QString::fromStdString(ee_.characters.string()));
    EXPECT_EQ(readFile(file).substr(8, 12), std::string("Zo\xC3\xAB \xC3\x86rwyn") + '\0');
    EXPECT_EQ(nameInFile(file), "Zoë Ærwyn");
    // Read again, the name comes back as it was typed.
    openFile(file);
    EXPECT_EQ(box(QStringLiteral("txtName"))->text(), QStringLiteral("Zoë Ærwyn"));
}

// The field holds 32 bytes: sixteen two-byte letters fit, seventeen do not and nothing is
// written.
TEST_F(EeGameTest, ANameOfMultiByteLettersSavesOnlyWhenItsBytesFit) {
    startOnEeGame();
    const fs::path file = putEeCharacter("zoe.chr");
    openFile(file);
    const std::string before = readFile(file);
    typeName(QString(17, QChar(0xE9)));
    ui_.clear();
    ui_.answerMessage(MessageAnswer::Ok);
    EXPECT_EQ(document().save(), Outcome::Failed);
    EXPECT_EQ(shownMessages(),
              std::vector<std::string>{
                  "Value Not Valid|Name holds \"ééééééééééééééééé\", which is longer than the 32 "
                  "bytes the field holds in UTF-8 (it takes 34)."});
    EXPECT_EQ(readFile(file), before);
    EXPECT_TRUE(box(QStringLiteral("txtName"))->hasFocus());

    typeName(QString(16, QChar(0xE9)));
    ui_.answerFile(QString::fromStdString(file.string()));
    ui_.answerMessage(MessageAnswer::Ok); // "Save completed successfully!"
    EXPECT_EQ(document().save(), Outcome::Done);
    EXPECT_EQ(shownMessages().back(), "FILE SAVE|Save completed successfully!");
    EXPECT_EQ(nameInFile(file), "éééééééééééééééé");
}

// In the classic game the same letters are one byte each: seventeen of them fit.
TEST_F(EeGameTest, TheClassicGameCountsLettersAsBefore) {
    showForm();
    const fs::path file =
        putCharacterFile("hero.chr", characterFile(sampleCreature(FileKind::Character), "Imoen"));
    openFile(file);
    EXPECT_EQ(ui_.calls().back().request.initialFolder,
              QString::fromStdString((game_ / "Characters").string()));
    typeName(QString(17, QChar(0xE9)));
    ui_.answerFile(QString::fromStdString(file.string()));
    ui_.answerMessage(MessageAnswer::Ok); // "Save completed successfully!"
    EXPECT_EQ(document().save(), Outcome::Done);
    EXPECT_EQ(shownMessages().back(), "FILE SAVE|Save completed successfully!");
    EXPECT_EQ(readFile(file).substr(8, 18), std::string(17, '\xE9') + '\0');
}

} // namespace
} // namespace tavrin::testing
