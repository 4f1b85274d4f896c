// Undo and redo from the window's pop-up menu, and the exit's question naming the changes.

#include "tests/shell/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QTest>

namespace tavrin::testing {
namespace {

class EditHistoryTest : public WindowTest {
protected:
    void openThief() {
        CreatureBlock block = sampleCreature();
        block.u8(offsetOf("ClassCode"), 4); // Thief
        // Not 18, whose box sends the focus on to the exceptional strength when it is left.
        block.u8(offsetOf("Strength"), 17);
        hero_ = putCharacterFile("hero.cre", creatureFile(block));
        openThroughButton(hero_);
        ui_.clear();
    }
    void typeGold(const QString& text) {
        giveWindowBack();
        typeInto(box(QStringLiteral("txtAttributes_13")), text,
                 box(QStringLiteral("txtAttributes_12")));
        QApplication::processEvents();
    }
    void chooseClass(const char* name) {
        showSection(QStringLiteral("More Attributes"));
        choose(list(QStringLiteral("cboClass")), QString::fromLatin1(name));
        giveWindowBack();
    }
    QString gold() const { return box(QStringLiteral("txtAttributes_13"))->text(); }

    std::filesystem::path hero_;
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
