// Saved games from the window: the open button's right click and the pop-up menu offer them.

#include "tests/editor/ee_game_fixture.h"
#include "tests/model/gam_builder.h"
#include "tests/shell/window_fixture.h"

#include "editor/saved_game_dialog.h"
#include "model/creature_sections.h"
#include "model/field_map.h"
#include "shell/tray_menu.h"
#include "tools/demo_game/demo_game.h"
#include "tools/demo_game/demo_save.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

std::string fighter(std::uint8_t strength) {
    return sampleCreature()
        .u8(offsetOf("Strength"), strength)
        .u8(offsetOf("StrengthBonus"), 0)
        .i32(offsetOf("Gold"), 7)
        .i32(kSlotTableOffsetField, 764) // behind the two items, as the game writes it
        .bytes();
}

class SavedGameTest : public WindowTest {
protected:
    SavedGameTest() {
        folder = game_ / "save" / "000000007-Before the Bridge";
        fs::create_directories(folder);
        gam = folder / "BALDUR.gam";
        original = GamBuilder()
                       .member(fighter(14), "Brom")
                       .member(fighter(12), "Kaelis")
                       .other(fighter(10), "*VICONI", "Viconia")
                       .other(fighter(11), "*GORION")
                       .gold(2500)
                       .variables(4)
                       .journal(2)
                       .familiar()
                       .bytes();
        writeFile(gam, original);
        writeFile(folder / "BALDUR.bmp", "picture");
    }
    void SetUp() override {
        startWindow();
        document().setSaveBackupsFolder(game_ / "backups");
    }
    Document& document() { return window_->document(); }

    fs::path folder;
    fs::path gam;
    std::string original;
};

TEST_F(SavedGameTest, TheOpenButtonsRightClickAndThePopUpMenuOfferSavedGames) {
    QWidget* open = widget(QStringLiteral("imgOpenBut"));
    QTest::mousePress(open, Qt::RightButton);
    QTest::mouseRelease(open, Qt::RightButton);
    auto* menu = window_->findChild<QMenu*>(QStringLiteral("mnuOpenMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    QStringList captions;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            captions << action->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Character or Creature File..."),
                                     QStringLiteral("Saved Game..."),
                                     QStringLiteral("Restore Saved Game...")}));
    menu->hide();

    fs::remove_all(game_ / "save");
    ui_.answerMessage(MessageAnswer::Ok);
    window_->menu().mnuSavedGame->trigger();
    EXPECT_EQ(shownMessages().back(), "Saved Game|No saved game was found for the game in use.");
}

} // namespace
} // namespace tavrin::testing
