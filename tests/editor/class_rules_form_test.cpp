// The class rules as a player meets them when choosing a class.

#include "tests/editor/editor_fixture.h"

namespace tavrin::testing {
namespace {

class ClassRulesTest : public EditorTest {
protected:
    // Only the class and the reputation differ from the sample, so the other values the tests
    // expect are the sample's own. Some tests call this again after choosing a class, which is why
    // the edits still open are discarded.
    void openWithClass(int classCode, std::uint8_t reputation = 100) {
        CreatureBlock block = sampleCreature();
        block.u8(offsetOf("ClassCode"), static_cast<std::uint8_t>(classCode));
        block.u8(offsetOf("Reputation"), reputation);
        openDiscardingEdits(putCharacterFile("class.cre", creatureFile(block)));
        showSection(QStringLiteral("More Attributes"));
    }
    void chooseClass(const char* name) {
        choose(list(QStringLiteral("cboClass")), QString::fromLatin1(name));
    }
    QString thief(int i) const { return box(QStringLiteral("txtThief_%1").arg(i))->text(); }
};

TEST_F(ClassRulesTest, AClassWithoutThievingZeroesAndDisablesTheThievingPanel) {
    showForm();
    openWithClass(4); // Thief
    EXPECT_TRUE(widget(QStringLiteral("fraSection_5"))->isEnabled());
    EXPECT_EQ(thief(1), QStringLiteral("33"));
    chooseClass("Fighter");
    EXPECT_FALSE(widget(QStringLiteral("fraSection_5"))->isEnabled());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(thief(i), QStringLiteral("0")) << i;
    // Coming back to Thief enables the panel again, but the 33 is gone: the zeroes are real edits,
    // not just a way of showing a disabled panel.
    chooseClass("Thief");
    EXPECT_TRUE(widget(QStringLiteral("fraSection_5"))->isEnabled());
    EXPECT_EQ(thief(1), QStringLiteral("0"));
}

TEST_F(ClassRulesTest, LeavingTheRangerHidesTheRacialEnemyAndAResetShowsItAsRead) {
    showForm();
    openWithClass(12); // Ranger
    EXPECT_TRUE(list(QStringLiteral("cboRacialEnemy"))->isVisible());
    EXPECT_TRUE(label(QStringLiteral("lblRacialEnemy"))->isVisible());
    chooseClass("Fighter");
    EXPECT_FALSE(list(QStringLiteral("cboRacialEnemy"))->isVisible());
    EXPECT_FALSE(label(QStringLiteral("lblRacialEnemy"))->isVisible());
    // Unlike choosing Ranger again, a reset reads the values from the record, so the enemy comes
    // back with the class.
    resetRecord();
    // The reset shows the ranger again with the enemy as the file holds it: only a save of
    // the other class clears it.
    EXPECT_EQ(list(QStringLiteral("cboClass"))->currentText(), QStringLiteral("Ranger"));
    EXPECT_TRUE(list(QStringLiteral("cboRacialEnemy"))->isVisible());
    EXPECT_EQ(list(QStringLiteral("cboRacialEnemy"))->currentText(), QStringLiteral("Troll"));
}

TEST_F(ClassRulesTest, ChoosingAPaladinSetsFallenByTheReputation) {
    // Choosing the class gives True at 120 and False at 110 and below. This is a different test
    // from the one made when a paladin is opened, which gives True at 109.
    const struct {
        std::uint8_t reputation;
        const char* fallen;
    } cases[] = {{120, "True"}, {110, "False"}, {100, "False"}};
    showForm();
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.reputation});
        openWithClass(2, c.reputation); // Fighter
        // For a Fighter the list and its label are hidden, so what is seen after the choice comes
        // from the choice.
        EXPECT_FALSE(list(QStringLiteral("cboRep"))->isVisible());
        EXPECT_FALSE(label(QStringLiteral("lblAttributes_26"))->isVisible());
        chooseClass("Paladin");
        EXPECT_TRUE(list(QStringLiteral("cboRep"))->isVisible());
        EXPECT_TRUE(label(QStringLiteral("lblAttributes_26"))->isVisible());
        EXPECT_EQ(list(QStringLiteral("cboRep"))->currentText(), QString::fromLatin1(c.fallen));
    }
}

// Here a low reputation means fallen: 109 gives True and 110 gives False. The reputation 100 of
// the case above gives False when the class is chosen, so the two tests cannot be merged into one.
TEST_F(ClassRulesTest, ShowingAPaladinSetsFallenByItsOwnTest) {
    showForm();
    openWithClass(6, 109); // Paladin
    EXPECT_EQ(list(QStringLiteral("cboRep"))->currentText(), QStringLiteral("True"));
    openWithClass(6, 110);
    EXPECT_EQ(list(QStringLiteral("cboRep"))->currentText(), QStringLiteral("False"));
}

TEST_F(ClassRulesTest, ANonMageClassSelectsNonSpecializedAndHidesTheSpecialty) {
    showForm();
    CreatureBlock block = sampleCreature();
    // Class 1 is the mage. The specialty is set in the file too, so that there is a value other
    // than the default to lose.
    block.u8(offsetOf("ClassCode"), 1).i16(offsetOf("Specialty"), 0x0800); // an invoker
    openFile(putCharacterFile("mage.cre", creatureFile(block)));
    showSection(QStringLiteral("More Attributes"));
    QComboBox* specialty = list(QStringLiteral("cboSpecialty"));
    EXPECT_TRUE(specialty->isVisible());
    EXPECT_EQ(specialty->currentText(), QStringLiteral("Invoker"));
    chooseClass("Cleric");
    EXPECT_FALSE(specialty->isVisible());
    EXPECT_FALSE(label(QStringLiteral("lblAttributes_27"))->isVisible());
    chooseClass("Mage");
    EXPECT_TRUE(specialty->isVisible());
    // Leaving the mage changed the value and did not merely hide it, so Invoker does not return
    // with the class.
    EXPECT_EQ(specialty->currentText(), QStringLiteral("Non-Specialized"));
}

TEST_F(ClassRulesTest, AClassShownAsANumberRunsNoRules) {
    showForm();
    // The ranger has to come first. It makes the racial enemy visible, and only then can the next
    // file show that class 21 leaves it so.
    openWithClass(12); // Ranger: racial enemy shown
    openWithClass(21); // no entry: the racial enemy keeps its visibility and its value
    EXPECT_EQ(list(QStringLiteral("cboClass"))->currentText(), QStringLiteral("21"));
    EXPECT_TRUE(list(QStringLiteral("cboRacialEnemy"))->isVisible());
    EXPECT_EQ(list(QStringLiteral("cboRacialEnemy"))->currentText(), QStringLiteral("Troll"));
    EXPECT_FALSE(widget(QStringLiteral("fraSection_5"))->isEnabled());
    EXPECT_FALSE(list(QStringLiteral("cboRep"))->isVisible());
    // This 21 is the sample's thieving skill and only by chance the same as the class number. A
    // rule for a class without thieving would have made it 0.
    EXPECT_EQ(box(QStringLiteral("txtThief_0"))->text(), QStringLiteral("21"));
}

} // namespace
} // namespace tavrin::testing
