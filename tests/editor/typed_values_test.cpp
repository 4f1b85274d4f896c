// A value the player types lands where the player put it and stays what was typed: no value of
// an earlier file shows through, the focus follows the player, and the lists change only when
// the player chooses.

#include "tests/editor/editor_fixture.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

namespace tavrin::testing {
namespace {

class TypedValuesTest : public EditorTest {
protected:
    void SetUp() override { showForm(); }
    QLineEdit* attribute(int index) { return box(QStringLiteral("txtAttributes_%1").arg(index)); }
    std::filesystem::path withStrength(const std::string& name, std::uint8_t strength,
                                       std::uint8_t bonus) {
        return putCharacterFile(name, creatureFile(sampleCreature()
                                                       .u8(offsetOf("Strength"), strength)
                                                       .u8(offsetOf("StrengthBonus"), bonus)));
    }
};

// Open 18/23, then a 16, type 18: the box shows 0, not the 23 of the first file, and 0 is saved.
TEST_F(TypedValuesTest, TheExceptionalStrengthOfAnEarlierFileNeverShows) {
    openFile(withStrength("strong.cre", 18, 23));
    ASSERT_EQ(attribute(1)->text(), QStringLiteral("23"));
    const auto weak = withStrength("weak.cre", 16, 0);
    openFile(weak);
    EXPECT_FALSE(attribute(1)->isVisible());
    EXPECT_EQ(attribute(1)->text(), QStringLiteral("0"));

    typeInto(attribute(0), QStringLiteral("18"), attribute(13));
    ASSERT_TRUE(attribute(1)->isVisible());
    EXPECT_EQ(attribute(1)->text(), QStringLiteral("0"));
    ui_.answerMessage(MessageAnswer::Ok); // "Save completed successfully!"
    saveFile(weak);
    const std::string saved = readFile(weak);
    EXPECT_EQ(static_cast<int>(saved.at(static_cast<std::size_t>(offsetOf("Strength")))), 18);
    EXPECT_EQ(static_cast<int>(saved.at(static_cast<std::size_t>(offsetOf("StrengthBonus")))), 0);
}

// A reset to a strength other than 18 hides the box the player had opened by typing 18.
TEST_F(TypedValuesTest, AResetToAnotherStrengthHidesTheExceptionalStrength) {
    openFile(withStrength("weak.cre", 16, 0));
    typeInto(attribute(0), QStringLiteral("18"), nullptr);
    QTest::keyClick(attribute(0), Qt::Key_Tab);
    ASSERT_TRUE(attribute(1)->isVisible());
    QTest::keyClicks(attribute(1), QStringLiteral("50"));
    resetRecord();
    EXPECT_EQ(attribute(0)->text(), QStringLiteral("16"));
    EXPECT_FALSE(attribute(1)->isVisible());
    EXPECT_EQ(attribute(1)->text(), QStringLiteral("0"));
}

// Leaving Strength by a click on Gold: the digits typed next change the gold, not dexterity.
TEST_F(TypedValuesTest, TheFocusGoesWhereThePlayerSentIt) {
    openFile(withStrength("weak.cre", 16, 0));
    typeInto(attribute(0), QStringLiteral("17"), attribute(13));
    ASSERT_TRUE(attribute(13)->hasFocus());
    QTest::keyClicks(attribute(13), QStringLiteral("500"));
    EXPECT_EQ(attribute(13)->text(), QStringLiteral("500"));
    EXPECT_EQ(attribute(4)->text(), QStringLiteral("16")); // dexterity as it was

    // Typing 18 still goes on into the exceptional strength.
    typeInto(attribute(0), QStringLiteral("18"), attribute(13));
    EXPECT_TRUE(attribute(1)->hasFocus());
}

// One notch of the wheel over a list.
void turnWheel(QWidget* over) {
    const QPointF at(over->width() / 2.0, over->height() / 2.0);
    QWheelEvent notch(at, over->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &notch);
}

// A wheel notch over the Class list, while another box has the focus, changes nothing: not the
// class, and not the thieving skills the class rules would zero.
TEST_F(TypedValuesTest, AWheelNotchOverAListWithoutTheFocusChangesNothing) {
    openFile(
        putCharacterFile("thief.cre", creatureFile(sampleCreature().u8(offsetOf("ClassCode"), 4))));
    showSection(QStringLiteral("More Attributes"));
    QComboBox* classes = list(QStringLiteral("cboClass"));
    click(box(QStringLiteral("txtAttributes_12")));
    turnWheel(classes);
    turnWheel(classes->lineEdit());
    EXPECT_EQ(classes->currentText(), QStringLiteral("Thief"));
    EXPECT_FALSE(classes->hasFocus());
    EXPECT_EQ(box(QStringLiteral("txtThief_1"))->text(), QStringLiteral("33"));
    EXPECT_FALSE(document().hasUnsavedWork());
    EXPECT_EQ(classes->focusPolicy(), Qt::StrongFocus);

    // With the focus the wheel chooses, as the keyboard does.
    classes->setFocus();
    turnWheel(classes);
    EXPECT_NE(classes->currentText(), QStringLiteral("Thief"));
}

// Typing exactly "Fighter" over "Thief" and leaving the box is no choice from the list.
TEST_F(TypedValuesTest, TypingAClassNameRunsNoClassRules) {
    const auto thief =
        putCharacterFile("thief.cre", creatureFile(sampleCreature().u8(offsetOf("ClassCode"), 4)));
    QComboBox* classes = list(QStringLiteral("cboClass"));
    for (const bool byReturn : {false, true}) {
        SCOPED_TRACE(byReturn ? "left by Return" : "left by a click");
        openDiscardingEdits(thief);
        showSection(QStringLiteral("More Attributes"));
        click(classes->lineEdit());
        classes->lineEdit()->selectAll();
        QTest::keyClicks(classes->lineEdit(), QStringLiteral("Fighter"));
        if (byReturn)
            QTest::keyClick(classes->lineEdit(), Qt::Key_Return);
        click(box(QStringLiteral("txtAttributes_12")));
        EXPECT_TRUE(widget(QStringLiteral("fraSection_5"))->isEnabled());
        EXPECT_EQ(box(QStringLiteral("txtThief_1"))->text(), QStringLiteral("33"));
    }
    // A choice from the list still runs them.
    choose(classes, QStringLiteral("Fighter"));
    EXPECT_FALSE(widget(QStringLiteral("fraSection_5"))->isEnabled());
    EXPECT_EQ(box(QStringLiteral("txtThief_1"))->text(), QStringLiteral("0"));
}

} // namespace
} // namespace tavrin::testing
