// An Enhanced Edition game chosen in the "Game" menu: its profile's characters folder for the
// dialogs, its portraits, and names in UTF-8 that must fit their field in bytes.

#include "tests/editor/editor_fixture.h"
#include "tests/editor/ee_game_fixture.h"

#include "model/character_reader.h"
#include "shell/tray_menu.h"

#include <QAction>
#include <QListWidget>

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

class EeGameTest : public EditorTest {
protected:
    // The window started on the classic game, then the install chosen in the menu.
    void startOnEeGame() {
        startWindow();
        ASSERT_TRUE(gamesFound(*window_));
        ASSERT_EQ(window_->menu().mnuGames.size(), 2U);
        window_->menu().mnuGames[1]->trigger();
        ASSERT_TRUE(window_->menu().mnuGames[1]->isChecked());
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
    openThroughButton(file);
    EXPECT_EQ(ui_.calls().back().request.initialFolder,
              QString::fromStdString(ee_.characters.string()));
    typeName(QStringLiteral("Zoë Ærwyn"));
    ui_.answerMessage(MessageAnswer::Ok); // "Save completed successfully!"
    ui_.answerFile(QString::fromStdString(file.string()));
    releaseOnSaveButton(Qt::LeftButton);
    EXPECT_EQ(shownMessages().back(), "FILE SAVE|Save completed successfully!");
    const ScriptedUi::Call& dialog = ui_.calls()[ui_.calls().size() - 2];
    EXPECT_EQ(dialog.request.initialFolder, QString::fromStdString(ee_.characters.string()));
    EXPECT_EQ(readFile(file).substr(8, 12), std::string("Zo\xC3\xAB \xC3\x86rwyn") + '\0');
    EXPECT_EQ(nameInFile(file), "Zoë Ærwyn");
    // Read again by the window, the name comes back as it was typed.
    openThroughButton(file);
    EXPECT_EQ(box(QStringLiteral("txtName"))->text(), QStringLiteral("Zoë Ærwyn"));
}

// The field holds 32 bytes: sixteen two-byte letters fit, seventeen do not and nothing is
// written.
TEST_F(EeGameTest, ANameOfMultiByteLettersSavesOnlyWhenItsBytesFit) {
    startOnEeGame();
    const fs::path file = putEeCharacter("zoe.chr");
    openThroughButton(file);
    const std::string before = readFile(file);
    typeName(QString(17, QChar(0xE9)));
    ui_.clear();
    ui_.answerMessage(MessageAnswer::Ok);
    releaseOnSaveButton(Qt::LeftButton);
    EXPECT_EQ(shownMessages(),
              std::vector<std::string>{
                  "Value Not Valid|Name holds \"ééééééééééééééééé\", which is longer than the 32 "
                  "bytes the field holds in UTF-8 (it takes 34)."});
    EXPECT_EQ(readFile(file), before);
    EXPECT_TRUE(box(QStringLiteral("txtName"))->hasFocus());

    typeName(QString(16, QChar(0xE9)));
    ui_.answerFile(QString::fromStdString(file.string()));
    ui_.answerMessage(MessageAnswer::Ok); // "Save completed successfully!"
    releaseOnSaveButton(Qt::LeftButton);
    EXPECT_EQ(shownMessages().back(), "FILE SAVE|Save completed successfully!");
    EXPECT_EQ(nameInFile(file), "éééééééééééééééé");
}

// In the classic game the same letters are one byte each: seventeen of them fit.
TEST_F(EeGameTest, TheClassicGameCountsLettersAsBefore) {
    startWindow();
    const fs::path file =
        putCharacterFile("hero.chr", characterFile(sampleCreature(FileKind::Character), "Imoen"));
    openThroughButton(file);
    EXPECT_EQ(ui_.calls().back().request.initialFolder,
              QString::fromStdString((game_ / "Characters").string()));
    typeName(QString(17, QChar(0xE9)));
    ui_.answerFile(QString::fromStdString(file.string()));
    ui_.answerMessage(MessageAnswer::Ok); // "Save completed successfully!"
    releaseOnSaveButton(Qt::LeftButton);
    EXPECT_EQ(shownMessages().back(), "FILE SAVE|Save completed successfully!");
    EXPECT_EQ(readFile(file).substr(8, 18), std::string(17, '\xE9') + '\0');
}

// The portraits panel lists the profile's portraits folder.
TEST_F(EeGameTest, ThePortraitListsShowTheProfilesPortraits) {
    writeFile(ee_.profile / "portraits/ZOES.bmp", "small");
    writeFile(game_ / "Portraits/IMOENS.bmp", "small");
    startWindow();
    auto* small = window_->findChild<QListWidget*>(QStringLiteral("filPortraitS"));
    ASSERT_NE(small, nullptr);
    ASSERT_EQ(small->count(), 1);
    EXPECT_EQ(small->item(0)->text(), QStringLiteral("IMOENS.bmp"));
    ASSERT_TRUE(gamesFound(*window_));
    ASSERT_EQ(window_->menu().mnuGames.size(), 2U);
    window_->menu().mnuGames[1]->trigger();
    ASSERT_EQ(small->count(), 1);
    EXPECT_EQ(small->item(0)->text(), QStringLiteral("ZOES.bmp"));
}

} // namespace
} // namespace tavrin::testing
