// Undo, redo and the "Changes" section as a player meets them: real keys, clicks and lists.

#include "editor/changes_panel.h"
#include "tests/editor/editor_fixture.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace tavrin::testing {
namespace {

class EditHistoryTest : public EditorTest {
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
    // The keys as the player presses them, where the focus is.
    // A closed pop-up list leaves the offscreen screen with no active window; a player's window
    // manager gives the window back.
    void giveWindowBack() {
        QApplication::processEvents();
        if (QApplication::activeWindow() != window_)
            QApplication::setActiveWindow(window_);
        QApplication::processEvents();
    }
    void press(QKeyCombination keys) {
        giveWindowBack(); // and the step of the last action is made first
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused != nullptr ? focused : window_, keys.key(),
                        keys.keyboardModifiers());
        QApplication::processEvents();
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
    QString className() const { return list(QStringLiteral("cboClass"))->currentText(); }
    QString thief(int i) const { return box(QStringLiteral("txtThief_%1").arg(i))->text(); }
    // The "Changes" section's rows as "Value|Was|Now".
    QStringList changes() const {
        auto* rows = control<QTreeWidget>(QStringLiteral("lstChanges"));
        QStringList shown;
        for (int i = 0; i < rows->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = rows->topLevelItem(i);
            shown << row->text(0) + '|' + row->text(1) + '|' + row->text(2);
        }
        return shown;
    }

    std::filesystem::path hero_;
};

const QKeyCombination kUndo(Qt::ControlModifier, Qt::Key_Z);
const QKeyCombination kRedo(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
const QKeyCombination kRedoY(Qt::ControlModifier, Qt::Key_Y);

// The journey of a player who types 500 into Gold and picks another class, then takes both back.
TEST_F(EditHistoryTest, CtrlZTwiceTakesBackABoxAndAListAndLeavesNothingUnsaved) {
    startWindow();
    openThief();
    typeGold(QStringLiteral("500"));
    chooseClass("Fighter");
    EXPECT_EQ(gold(), QStringLiteral("500"));
    EXPECT_EQ(className(), QStringLiteral("Fighter"));

    press(kUndo);
    EXPECT_EQ(className(), QStringLiteral("Thief"));
    EXPECT_EQ(gold(), QStringLiteral("500"));
    press(kUndo);
    EXPECT_EQ(gold(), QStringLiteral("1234"));
    EXPECT_FALSE(window_->document().hasUnsavedWork());

    press(kRedo);
    EXPECT_EQ(gold(), QStringLiteral("500"));
    press(kRedoY);
    EXPECT_EQ(className(), QStringLiteral("Fighter"));
    press(kUndo);
    press(kUndo);
    // Back where the file was: the exit asks nothing.
    click(widget(QStringLiteral("imgExitBut")));
    EXPECT_TRUE(ui_.messages().empty());
    EXPECT_FALSE(window_->isVisible());
}

// Choosing a class without thieving skills zeroes them; one undo brings back both.
TEST_F(EditHistoryTest, AClassChoiceAndTheValuesItsRulesChangeAreOneStep) {
    startWindow();
    openThief();
    const QString before = thief(1);
    ASSERT_NE(before, QStringLiteral("0"));
    chooseClass("Fighter");
    ASSERT_EQ(thief(1), QStringLiteral("0"));
    press(kUndo);
    EXPECT_EQ(className(), QStringLiteral("Thief"));
    EXPECT_EQ(thief(1), before);
    EXPECT_TRUE(widget(QStringLiteral("fraSection_5"))->isEnabled());
}

// Typing not yet taken is the last step: Ctrl+Z in the box gives back what it showed, and the
// box's own undo does not get the keys.
TEST_F(EditHistoryTest, CtrlZWhileTypingPutsTheBoxBack) {
    startWindow();
    openThief();
    typeGold(QStringLiteral("500"));
    QLineEdit* gold = box(QStringLiteral("txtAttributes_13"));
    click(gold);
    QTest::keyClicks(gold, QStringLiteral("77"));
    ASSERT_EQ(gold->text(), QStringLiteral("77"));
    press(kUndo);
    EXPECT_EQ(gold->text(), QStringLiteral("500"));
    press(kUndo);
    EXPECT_EQ(gold->text(), QStringLiteral("1234"));
}

TEST_F(EditHistoryTest, OpenSaveAndResetStartANewHistory) {
    startWindow();
    openThief();
    typeGold(QStringLiteral("500"));
    ui_.answerMessage(MessageAnswer::Ok); // "Save completed successfully!"
    saveThroughButton(hero_, false);
    press(kUndo);
    EXPECT_EQ(gold(), QStringLiteral("500"));

    typeGold(QStringLiteral("600"));
    click(widget(QStringLiteral("imgResetBut")));
    QApplication::processEvents();
    EXPECT_EQ(gold(), QStringLiteral("500"));
    press(kUndo);
    EXPECT_EQ(gold(), QStringLiteral("500"));
}

// Edits in three sections are listed with the panels' names and the lists' texts; one taken back
// leaves the others, and is itself a step that Ctrl+Z takes back.
TEST_F(EditHistoryTest, TheChangesSectionListsEveryChangeAndTakesOneBack) {
    startWindow();
    openThief();
    typeGold(QStringLiteral("500"));
    chooseClass("Fighter");
    showSection(QStringLiteral("(Base) Resistances"));
    typeInto(box(QStringLiteral("txtAttributes_17")), QStringLiteral("-50"),
             box(QStringLiteral("txtAttributes_18")));
    QApplication::processEvents();

    showSection(QStringLiteral("Changes"));
    const QStringList all = changes();
    EXPECT_TRUE(all.contains(QStringLiteral("Gold Pieces|1234|500")))
        << all.join(", ").toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Class|Thief|Fighter")))
        << all.join(", ").toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Fire|60|-50"))) << all.join(", ").toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Open Locks|21|0"))) << all.join(", ").toStdString();

    auto* rows = control<QTreeWidget>(QStringLiteral("lstChanges"));
    const int goldRow = static_cast<int>(all.indexOf(QStringLiteral("Gold Pieces|1234|500")));
    auto* takeBack = qobject_cast<QPushButton*>(rows->itemWidget(rows->topLevelItem(goldRow), 3));
    ASSERT_NE(takeBack, nullptr);
    click(takeBack);
    QApplication::processEvents();
    EXPECT_EQ(gold(), QStringLiteral("1234"));
    EXPECT_FALSE(changes().contains(QStringLiteral("Gold Pieces|1234|500")));
    EXPECT_TRUE(changes().contains(QStringLiteral("Class|Thief|Fighter")));

    press(kUndo);
    EXPECT_EQ(gold(), QStringLiteral("500"));
    EXPECT_TRUE(changes().contains(QStringLiteral("Gold Pieces|1234|500")));
}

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
