// Undo and redo from the window's pop-up menu, and the exit's question naming the changes.

#include "tests/editor/edit_history_steps.h"
#include "tests/shell/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QTest>

namespace tavrin::testing {
namespace {

class EditHistoryTest : public EditHistorySteps<WindowTest> {
protected:
    void openThief() {
        putThief();
        openThroughButton(hero_);
        ui_.clear();
    }
};

TEST_F(EditHistoryTest, ThePopUpMenuUndoesAndRedoes) {
    startWindow();
    openThief();
    typeGold(QStringLiteral("500"));
    auto* undo = window_->findChild<QAction*>(QStringLiteral("mnuUndo"));
    auto* redo = window_->findChild<QAction*>(QStringLiteral("mnuRedo"));
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    undo->trigger();
    EXPECT_EQ(gold(), QStringLiteral("1234"));
    redo->trigger();
    EXPECT_EQ(gold(), QStringLiteral("500"));
}

// The unsaved-work question says how many changes would be lost and names the first three.
TEST_F(EditHistoryTest, TheExitQuestionCountsAndNamesTheChanges) {
    startWindow();
    openThief();
    typeGold(QStringLiteral("500"));
    chooseClass("Fighter"); // also the four thieving skills
    ui_.answerMessage(MessageAnswer::No);
    click(widget(QStringLiteral("imgExitBut")));
    ASSERT_FALSE(ui_.messages().empty());
    EXPECT_EQ(ui_.messages().back().text,
              QStringLiteral("Are you sure you want to EXIT WITHOUT SAVING?\r\n\r\n"
                             "6 changes would be lost:\r\n"
                             "Gold Pieces: 1234 to 500\r\n"
                             "Open Locks: 21 to 0\r\n"
                             "Move Silently: 33 to 0\r\n"
                             "... and 3 more."));
}

} // namespace
} // namespace tavrin::testing
