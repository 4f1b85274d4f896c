// A value the player types lands where the player put it and stays what was typed: no value of
// an earlier file shows through, the focus follows the player, and the lists change only when
// the player chooses.

#include "tests/editor/editor_fixture.h"

#include <QTest>
#include <QWheelEvent>

namespace tavrin::testing {
namespace {

class TypedValuesTest : public EditorTest {
protected:
    void SetUp() override { startWindow(); }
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
    openThroughButton(withStrength("strong.cre", 18, 23));
    ASSERT_EQ(attribute(1)->text(), QStringLiteral("23"));
    const auto weak = withStrength("weak.cre", 16, 0);
    openThroughButton(weak);
    EXPECT_FALSE(attribute(1)->isVisible());
    EXPECT_EQ(attribute(1)->text(), QStringLiteral("0"));

    typeInto(attribute(0), QStringLiteral("18"), attribute(13));
    ASSERT_TRUE(attribute(1)->isVisible());
    EXPECT_EQ(attribute(1)->text(), QStringLiteral("0"));
    ui_.answerMessage(MessageAnswer::Ok); // "Save completed successfully!"
    saveThroughButton(weak, false);
    const std::string saved = readFile(weak);
    EXPECT_EQ(static_cast<int>(saved.at(static_cast<std::size_t>(offsetOf("Strength")))), 18);
    EXPECT_EQ(static_cast<int>(saved.at(static_cast<std::size_t>(offsetOf("StrengthBonus")))), 0);
}

// A reset to a strength other than 18 hides the box the player had opened by typing 18.
TEST_F(TypedValuesTest, AResetToAnotherStrengthHidesTheExceptionalStrength) {
    openThroughButton(withStrength("weak.cre", 16, 0));
    typeInto(attribute(0), QStringLiteral("18"), nullptr);
    QTest::keyClick(attribute(0), Qt::Key_Tab);
    ASSERT_TRUE(attribute(1)->isVisible());
    QTest::keyClicks(attribute(1), QStringLiteral("50"));
    click(widget(QStringLiteral("imgResetBut")));
    EXPECT_EQ(attribute(0)->text(), QStringLiteral("16"));
    EXPECT_FALSE(attribute(1)->isVisible());
    EXPECT_EQ(attribute(1)->text(), QStringLiteral("0"));
}

// Leaving Strength by a click on Gold: the digits typed next change the gold, not dexterity.
TEST_F(TypedValuesTest, TheFocusGoesWhereThePlayerSentIt) {
    openThroughButton(withStrength("weak.cre", 16, 0));
    typeInto(attribute(0), QStringLiteral("17"), attribute(13));
    ASSERT_TRUE(attribute(13)->hasFocus());
    QTest::keyClicks(attribute(13), QStringLiteral("500"));
    EXPECT_EQ(attribute(13)->text(), QStringLiteral("500"));
    EXPECT_EQ(attribute(4)->text(), QStringLiteral("16")); // dexterity as it was

    // Typing 18 still goes on into the exceptional strength.
    typeInto(attribute(0), QStringLiteral("18"), attribute(13));
    EXPECT_TRUE(attribute(1)->hasFocus());
}

} // namespace
} // namespace tavrin::testing
