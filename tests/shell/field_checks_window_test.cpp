// The checks of the boxes when the window's save menu or another window takes the focus.

#include "tests/shell/window_fixture.h"

#include "editor/field_rules.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace tavrin::testing {
namespace {

class FieldCheckTest : public WindowTest {
protected:
    void SetUp() override {
        startWindow();
        openThroughButton(putCharacterFile("hero.cre", creatureFile(sampleCreature())));
    }

    std::string lastMessage() const { return shownMessages().back(); }
    std::size_t messageCount() const { return ui_.messages().size(); }

    QLineEdit* attribute(int index) const {
        return box(QStringLiteral("txtAttributes_%1").arg(index));
    }
};

// "Must be between 3 to 25!" and the rest of the message a refused text gets.
std::string rangeMessageShown(const char* firstLine, const char* restored) {
    return std::string(kRangeMessageTitle) + "|" + firstLine +
           "\r\n\r\nThe value has been changed\r\nto a value of " + restored + "!";
}

TEST_F(FieldCheckTest, APopUpOrAnotherWindowTakingTheFocusChecksNothing) {
    QLineEdit* dexterity = attribute(4);
    typeInto(dexterity, QStringLiteral("99"), nullptr);
    // The save button's menu takes the focus for a pop-up.
    releaseOnSaveButton(Qt::LeftButton);
    auto* menu = window_->findChild<QMenu*>(QStringLiteral("mnuDropDown"));
    ASSERT_TRUE(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(dexterity->text(), QStringLiteral("99"));

    // Another window becomes active.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(dexterity->text(), QStringLiteral("99"));
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    EXPECT_TRUE(dexterity->hasFocus());
    EXPECT_EQ(messageCount(), 1u);

    // Leaving it for another box runs the check at last.
    ui_.answerMessage(MessageAnswer::Ok);
    click(attribute(9));
    EXPECT_EQ(dexterity->text(), QStringLiteral("16"));
    EXPECT_EQ(lastMessage(), rangeMessageShown("Must be between 3 to 25!", "16"));
}

} // namespace
} // namespace tavrin::testing
