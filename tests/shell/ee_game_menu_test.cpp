// An Enhanced Edition game chosen in the "Game" menu: the portraits panel lists its profile's
// portraits.

#include "tests/editor/ee_game_fixture.h"
#include "tests/shell/window_fixture.h"

#include "shell/tray_menu.h"

#include <QListWidget>

namespace tavrin::testing {
namespace {

class EeGameTest : public WindowTest {
protected:
    MadeEeGame ee_;
};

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
