/*
 * Shows the main window once and checks its size and its window flags.
 */
#include "editor/frm_main.h"
#include "shell/twips.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(FrmMain, IsABorderlessWindowOfItsTwipsSize) {
    testing::ScriptedUi ui;
    FrmMain window(ui);
    window.show();
    EXPECT_EQ(window.size(), QSize(twipsToPixels(window, 6285), twipsToPixels(window, 7535)));
    // At 96 dots per inch a pixel is 15 twips: 6285 / 15 = 419, and 7535 / 15 = 502.3 gives 502.
    if (window.logicalDpiX() == 96) {
        EXPECT_EQ(window.size(), QSize(419, 502));
    }
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool)); // no task-bar button
    EXPECT_EQ(window.frameGeometry().size(), window.size());
}

} // namespace
} // namespace tavrin
