// The "Game" submenu on the real window: the classic game and the installs found, the choice
// kept in the program's settings over a restart, a folder the player picks, and the question
// while there is unsaved work.

#include "tests/editor/ee_game_fixture.h"
#include "tests/shell/shell_fixture.h"

#include <QAction>

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

const std::string kClassic = "Baldur's Gate II (Wine)";

class GameMenuTest : public ShellTest {
protected:
    // The games of the submenu, "[x]" after the checked one.
    std::vector<std::string> games() const {
        std::vector<std::string> shown;
        for (const QAction* game : menu().mnuGames)
            shown.push_back(game->text().toStdString() + (game->isChecked() ? " [x]" : ""));
        return shown;
    }
    QString openDialogFolder() {
        ui_.cancelFile();
        click(widget(QStringLiteral("imgOpenBut")));
        return ui_.calls().back().request.initialFolder;
    }

    MadeEeGame ee_;
};

TEST_F(GameMenuTest, TheClassicGameIsInUseWithNoChoiceStored) {
    startWindow();
    EXPECT_EQ(games(), (std::vector<std::string>{kClassic + " [x]", MadeEeGame::kCaption}));
    EXPECT_EQ(openDialogFolder(), QString::fromStdString((game_ / "Characters").string()));
}

TEST_F(GameMenuTest, TheChosenInstallIsCheckedAgainAfterARestart) {
    writeCfg(5001);
    startWindow(fullProgramFolder());
    const std::string cfgBefore = cfgBytes();
    menu().mnuGames[1]->trigger();
    EXPECT_EQ(games(),
              (std::vector<std::string>{kClassic, std::string(MadeEeGame::kCaption) + " [x]"}));
    EXPECT_EQ(openDialogFolder(), QString::fromStdString(ee_.characters.string()));

    startWindow(fullProgramFolder()); // a fresh start-up
    EXPECT_EQ(games(),
              (std::vector<std::string>{kClassic, std::string(MadeEeGame::kCaption) + " [x]"}));
    EXPECT_EQ(openDialogFolder(), QString::fromStdString(ee_.characters.string()));
    // The classic game again, also after a restart; quendar.cfg as it was all along.
    menu().mnuGames[0]->trigger();
    startWindow(fullProgramFolder());
    EXPECT_EQ(games(), (std::vector<std::string>{kClassic + " [x]", MadeEeGame::kCaption}));
    EXPECT_EQ(openDialogFolder(), QString::fromStdString((game_ / "Characters").string()));
    EXPECT_EQ(cfgBytes().size(), cfgBefore.size());
}

TEST_F(GameMenuTest, AFolderPickedIsUsedWhenItHoldsAnInstall) {
    startWindow();
    ui_.clear();
    const fs::path gog = ee_.makeGogInstall();
    // A folder without chitin.key and engine.lua, then one whose "game" folder has them.
    ui_.answerFolder(QString::fromStdString(ee_.dir.path().string()));
    ui_.answerMessage(MessageAnswer::Ok);
    menu().mnuOtherGame->trigger();
    EXPECT_EQ(ui_.calls().front().title, QStringLiteral("Other Enhanced Edition folder"));
    EXPECT_EQ(shownMessages(),
              std::vector<std::string>{"NOT AN ENHANCED EDITION FOLDER|" + ee_.dir.path().string() +
                                       " holds no chitin.key and engine.lua of an Enhanced "
                                       "Edition game."});
    EXPECT_EQ(games().front(), kClassic + " [x]");

    ui_.answerFolder(QString::fromStdString(gog.string()));
    menu().mnuOtherGame->trigger();
    ASSERT_EQ(games().size(), 3U);
    EXPECT_EQ(games()[2],
              MadeEeGame::kEngineName + std::string(" (") + (gog / "game").string() + ") [x]");
    EXPECT_EQ(openDialogFolder(), QString::fromStdString(ee_.characters.string()));
    // Cancelled, the dialog changes nothing.
    ui_.answerFolder(QString());
    menu().mnuOtherGame->trigger();
    EXPECT_EQ(games()[2].ends_with("[x]"), true);
}

TEST_F(GameMenuTest, UnsavedWorkIsKeptUnlessThePlayerLetsItGo) {
    startWindow();
    openThroughButton(putCharacterFile("hero.cre", creatureFile(sampleCreature())));
    typeInto(box(QStringLiteral("txtAttributes_2")), QStringLiteral("17"),
             box(QStringLiteral("txtAttributes_3")));
    ASSERT_TRUE(window_->document().hasUnsavedWork());
    ui_.clear();
    ui_.answerMessage(MessageAnswer::No);
    menu().mnuGames[1]->trigger();
    EXPECT_EQ(shownMessages(),
              std::vector<std::string>{"CHANGE GAME WITHOUT SAVING?|Are you sure you want to "
                                       "CHANGE THE GAME WITHOUT SAVING?\r\n\r\n1 change would be "
                                       "lost:\r\nIntelligence: 12 to 17"});
    EXPECT_EQ(games().front(), kClassic + " [x]");
    EXPECT_TRUE(window_->document().hasUnsavedWork());
    EXPECT_TRUE(widget(QStringLiteral("imgSaveBut"))->isVisible());

    ui_.answerMessage(MessageAnswer::Yes);
    menu().mnuGames[1]->trigger();
    EXPECT_EQ(games().back(), std::string(MadeEeGame::kCaption) + " [x]");
    // The other game's file is closed: nothing of it can be saved into this game.
    EXPECT_FALSE(window_->document().hasUnsavedWork());
    EXPECT_FALSE(widget(QStringLiteral("imgSaveBut"))->isVisible());
    EXPECT_EQ(label(QStringLiteral("lblCurrent"))->text(),
              QStringLiteral("File Being Edited: -none-"));
    // Closed completely: the pictures of save and reset not offered stand in their places, the
    // name is gone and cannot be edited, and the exit asks nothing.
    EXPECT_TRUE(widget(QStringLiteral("imgSaveDis"))->isVisible());
    EXPECT_TRUE(widget(QStringLiteral("imgResetDis"))->isVisible());
    EXPECT_FALSE(widget(QStringLiteral("imgResetBut"))->isVisible());
    EXPECT_EQ(box(QStringLiteral("txtName"))->text(), QString());
    EXPECT_FALSE(box(QStringLiteral("txtName"))->isEnabled());
    EXPECT_EQ(window_->document().title(), QString());
    const std::size_t asked = ui_.messages().size();
    window_->exitSequence();
    EXPECT_EQ(ui_.messages().size(), asked);
}

// The submenu is listed afresh at each opening: an install made since the start is there.
TEST_F(GameMenuTest, TheListIsMadeAgainEachTimeItOpens) {
    startWindow();
    ASSERT_EQ(games().size(), 2U);
    fs::create_directories(ee_.home / "GOG Games/BG2EE");
    fs::copy(ee_.install, ee_.home / "GOG Games/BG2EE", fs::copy_options::recursive);
    emit menu().mnuGame->aboutToShow();
    EXPECT_EQ(games().size(), 3U);
}

} // namespace
} // namespace tavrin::testing
