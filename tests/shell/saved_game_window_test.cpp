// Saved games from the window: the open button's right click and the pop-up menu offer them.

#include "shell/tray_menu.h"
#include "tests/shell/window_fixture.h"

#include <QAction>
#include <QMenu>
#include <QTest>

namespace tavrin::testing {
namespace {

// Starts the window before each test, with no file opened, so the menus are tried in the state a
// user first meets.
class SavedGameTest : public WindowTest {
protected:
    void SetUp() override { startWindow(); }
};

TEST_F(SavedGameTest, TheOpenButtonsRightClickAndThePopUpMenuOfferSavedGames) {
    QWidget* open = widget(QStringLiteral("imgOpenBut"));
    QTest::mousePress(open, Qt::RightButton);
    QTest::mouseRelease(open, Qt::RightButton);
    auto* menu = window_->findChild<QMenu*>(QStringLiteral("mnuOpenMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    QStringList captions;
    // Separators carry no caption and are skipped; the comparison below then fixes both the
    // wording and the order of the real items.
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            captions << action->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Character or Creature File..."),
                                     QStringLiteral("Saved Game..."),
                                     QStringLiteral("Restore Saved Game...")}));
    // The menu is closed first, so that no pop-up is still open when the next command shows its
    // message.
    menu->hide();

    // Queued before the trigger, which shows its message before it returns.
    ui_.answerMessage(MessageAnswer::Ok);
    window_->menu().mnuSavedGame->trigger();
    EXPECT_EQ(shownMessages().back(), "Saved Game|No saved game was found for the game in use.");
}

} // namespace
} // namespace tavrin::testing
