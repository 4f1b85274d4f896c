// Undo, redo and the "Changes" section as a player meets them: real keys, clicks and lists.

#include "editor/changes_panel.h"
#include "tests/editor/edit_history_steps.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace tavrin::testing {
namespace {

class EditHistoryTest : public EditHistorySteps<EditorTest> {
protected:
    void openThief() {
        putThief();
        openFile(hero_);
        ui_.clear();
    }
    // The keys as the player presses them, where the focus is.
    void press(QKeyCombination keys) {
        giveWindowBack(); // and the step of the last action is made first
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused != nullptr ? focused : window_, keys.key(),
                        keys.keyboardModifiers());
        QApplication::processEvents();
    }
    QString className() const { return list(QStringLiteral("cboClass"))->currentText(); }
    QString thief(int i) const { return box(QStringLiteral("txtThief_%1").arg(i))->text(); }
};

const QKeyCombination kUndo(Qt::ControlModifier, Qt::Key_Z);
const QKeyCombination kRedo(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
const QKeyCombination kRedoY(Qt::ControlModifier, Qt::Key_Y);

// The journey of a player who types 500 into Gold and picks another class, then takes both back.
TEST_F(EditHistoryTest, CtrlZTwiceTakesBackABoxAndAListAndLeavesNothingUnsaved) {
    showForm();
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
    EXPECT_FALSE(document().hasUnsavedWork());

    press(kRedo);
    EXPECT_EQ(gold(), QStringLiteral("500"));
    press(kRedoY);
    EXPECT_EQ(className(), QStringLiteral("Fighter"));
    press(kUndo);
    press(kUndo);
    // Back where the file was: nothing is unsaved, and nothing was asked.
    EXPECT_FALSE(document().hasUnsavedWork());
    EXPECT_TRUE(ui_.messages().empty());
}

// Choosing a class without thieving skills zeroes them; one undo brings back both.
TEST_F(EditHistoryTest, AClassChoiceAndTheValuesItsRulesChangeAreOneStep) {
    showForm();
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
    showForm();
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
    showForm();
    openThief();
    typeGold(QStringLiteral("500"));
    ui_.answerMessage(MessageAnswer::Ok); // "Save completed successfully!"
    saveFile(hero_);
    press(kUndo);
    EXPECT_EQ(gold(), QStringLiteral("500"));

    typeGold(QStringLiteral("600"));
    resetRecord();
    QApplication::processEvents();
    EXPECT_EQ(gold(), QStringLiteral("500"));
    press(kUndo);
    EXPECT_EQ(gold(), QStringLiteral("500"));
}

// Edits in three sections are listed with the panels' names and the lists' texts; one taken back
// leaves the others, and is itself a step that Ctrl+Z takes back.
TEST_F(EditHistoryTest, TheChangesSectionListsEveryChangeAndTakesOneBack) {
    showForm();
    openThief();
    typeGold(QStringLiteral("500"));
    chooseClass("Fighter");
    showSection(QStringLiteral("(Base) Resistances"));
    typeInto(box(QStringLiteral("txtAttributes_17")), QStringLiteral("-50"),
             box(QStringLiteral("txtAttributes_18")));
    QApplication::processEvents();

    showSection(QStringLiteral("Changes"));
    const QStringList all = changesShown();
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
    EXPECT_FALSE(changesShown().contains(QStringLiteral("Gold Pieces|1234|500")));
    EXPECT_TRUE(changesShown().contains(QStringLiteral("Class|Thief|Fighter")));

    press(kUndo);
    EXPECT_EQ(gold(), QStringLiteral("500"));
    EXPECT_TRUE(changesShown().contains(QStringLiteral("Gold Pieces|1234|500")));
}

} // namespace
} // namespace tavrin::testing
