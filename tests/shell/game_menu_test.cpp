// The "Game" submenu on the real window: the classic game and the installs found, the choice
// kept in the program's settings over a restart, a folder the player picks, and the question
// while there is unsaved work.

#include "tests/editor/ee_game_fixture.h"
#include "tests/model/stalling_file_system.h"
#include "tests/shell/shell_fixture.h"

#include "shell/game_choice.h"
#include "shell/game_search.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTest>

#include <chrono>
#include <memory>

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

using std::chrono::milliseconds;

const std::string kClassic = "Baldur's Gate II (Wine)";
const QString kLooking = QStringLiteral("Looking for games...");
const QString kStoppedEarly = QStringLiteral("Stopped looking early: some games may be missing");

class GameMenuTest : public ShellTest {
protected:
    // The games of the submenu, "[x]" after the checked one.
    std::vector<std::string> games() const {
        std::vector<std::string> shown;
        for (const QAction* game : menu().mnuGames)
            shown.push_back(game->text().toStdString() + (game->isChecked() ? " [x]" : ""));
        return shown;
    }
    // The disabled note below the games, empty when there is none.
    QString note() const {
        const QAction* shown = menu().mnuGamesNote;
        if (!shown)
            return {};
        EXPECT_FALSE(shown->isEnabled());
        EXPECT_EQ(menu().mnuGame->actions().indexOf(menu().mnuOtherGame),
                  menu().mnuGame->actions().indexOf(shown) + 1);
        return shown->text();
    }
    // The window started as the program starts it, its games looked for through `files`.
    void startSearchingWith(std::shared_ptr<FileSystem> files, milliseconds bound) {
        buildWindow(ui_);
        window_->gameSearch().useFileSystem(std::move(files), bound);
        ui_.answerMessage(MessageAnswer::Ok); // the start-up warning
        ASSERT_EQ(runStartUp(*startUp_), true);
    }
    // Steam's libraryfolders.vdf listing the Steam folder and then `library`.
    void listLibrary(const fs::path& library) {
        writeFile(ee_.steam / "steamapps/libraryfolders.vdf",
                  "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + ee_.steam.string() +
                      "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + library.string() +
                      "\"\n\t}\n}\n");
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
    ASSERT_TRUE(gamesFound(*window_));
    EXPECT_EQ(note(), QString());
    EXPECT_EQ(games(), (std::vector<std::string>{kClassic + " [x]", MadeEeGame::kCaption}));
    EXPECT_EQ(openDialogFolder(), QString::fromStdString((game_ / "Characters").string()));
}

TEST_F(GameMenuTest, TheChosenInstallIsCheckedAgainAfterARestart) {
    writeCfg(5001);
    startWindow(fullProgramFolder());
    ASSERT_TRUE(gamesFound(*window_));
    const std::string cfgBefore = cfgBytes();
    menu().mnuGames[1]->trigger();
    EXPECT_EQ(games(),
              (std::vector<std::string>{kClassic, std::string(MadeEeGame::kCaption) + " [x]"}));
    EXPECT_EQ(openDialogFolder(), QString::fromStdString(ee_.characters.string()));

    startWindow(fullProgramFolder()); // a fresh start-up
    ASSERT_TRUE(gamesFound(*window_));
    EXPECT_EQ(games(),
              (std::vector<std::string>{kClassic, std::string(MadeEeGame::kCaption) + " [x]"}));
    EXPECT_EQ(openDialogFolder(), QString::fromStdString(ee_.characters.string()));
    // The classic game again, also after a restart; quendar.cfg as it was all along.
    menu().mnuGames[0]->trigger();
    startWindow(fullProgramFolder());
    ASSERT_TRUE(gamesFound(*window_));
    EXPECT_EQ(games(), (std::vector<std::string>{kClassic + " [x]", MadeEeGame::kCaption}));
    EXPECT_EQ(openDialogFolder(), QString::fromStdString((game_ / "Characters").string()));
    EXPECT_EQ(cfgBytes().size(), cfgBefore.size());
}

TEST_F(GameMenuTest, AFolderPickedIsUsedWhenItHoldsAnInstall) {
    startWindow();
    ASSERT_TRUE(gamesFound(*window_));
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
    ASSERT_TRUE(gamesFound(*window_));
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
    ASSERT_TRUE(gamesFound(*window_));
    ASSERT_EQ(games().size(), 2U);
    fs::create_directories(ee_.home / "GOG Games/BG2EE");
    fs::copy(ee_.install, ee_.home / "GOG Games/BG2EE", fs::copy_options::recursive);
    emit menu().mnuGame->aboutToShow();
    // What was found before stays listed, without a note, while it looks again.
    EXPECT_EQ(games().size(), 2U);
    EXPECT_EQ(note(), QString());
    ASSERT_TRUE(gamesFound(*window_));
    EXPECT_EQ(games().size(), 3U);
}

// A library on a mount that never answers: at the bound the menu lists the games found before
// it and says that the search stopped early; opening it again does not wait either.
TEST_F(GameMenuTest, ALibraryThatNeverAnswersLeavesTheGamesFoundBeforeItAndANote) {
    const fs::path held = ee_.dir / "held/SteamLibrary";
    fs::create_directories(held / "steamapps/common");
    listLibrary(held);
    fs::create_directories(ee_.home / "GOG Games/BG2EE");
    fs::copy(ee_.install, ee_.home / "GOG Games/BG2EE", fs::copy_options::recursive);
    auto files = std::make_shared<testing::StallingFileSystem>();
    files->hold(held);
    QElapsedTimer took;
    took.start();
    startSearchingWith(files, milliseconds(300));
    ASSERT_TRUE(gamesFound(*window_));
    EXPECT_LT(took.elapsed(), 5000);
    EXPECT_EQ(games(), (std::vector<std::string>{kClassic + " [x]", MadeEeGame::kCaption}));
    EXPECT_EQ(note(), kStoppedEarly);
    EXPECT_GT(files->heldCalls(), 0);

    // The search still held, opening the menu again shows the same at once.
    emit menu().mnuGame->aboutToShow();
    EXPECT_FALSE(window_->gameSearch().running());
    EXPECT_EQ(games(), (std::vector<std::string>{kClassic + " [x]", MadeEeGame::kCaption}));
    EXPECT_EQ(note(), kStoppedEarly);
    // Chosen from that list, the install is used as any other.
    menu().mnuGames[1]->trigger();
    EXPECT_EQ(games(),
              (std::vector<std::string>{kClassic, std::string(MadeEeGame::kCaption) + " [x]"}));
    EXPECT_EQ(note(), kStoppedEarly);
    files->release();
}

// The window comes without waiting for the search; until it ends the menu lists the game in use
// and says it is still looking, then fills in.
TEST_F(GameMenuTest, TheWindowComesWithoutWaitingForTheSearch) {
    storeEeFolder(ee_.install);
    auto files = std::make_shared<testing::StallingFileSystem>();
    files->hold(ee_.steam);
    QElapsedTimer took;
    took.start();
    startSearchingWith(files, milliseconds(60000));
    EXPECT_LT(took.elapsed(), 30000);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(window_->gameSearch().running());
    EXPECT_EQ(games(),
              (std::vector<std::string>{kClassic, std::string(MadeEeGame::kCaption) + " [x]"}));
    EXPECT_EQ(note(), kLooking);
    emit menu().mnuGame->aboutToShow();
    EXPECT_EQ(note(), kLooking);
    // The search has reached the folder that does not answer.
    const QDeadlineTimer reached(10000);
    while (files->heldCalls() == 0 && !reached.hasExpired())
        QTest::qWait(5);
    ASSERT_GT(files->heldCalls(), 0);
    EXPECT_TRUE(window_->gameSearch().running());
    EXPECT_EQ(note(), kLooking);

    files->release();
    ASSERT_TRUE(gamesFound(*window_));
    EXPECT_EQ(games(),
              (std::vector<std::string>{kClassic, std::string(MadeEeGame::kCaption) + " [x]"}));
    EXPECT_EQ(note(), QString());
}

} // namespace
} // namespace tavrin::testing
