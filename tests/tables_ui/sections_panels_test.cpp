// The "BG2 Weapon Proficiencies" and "Spells" sections, through clicks and keys.

#include "tables/code_tables.h"
#include "tables/proficiency_limits.h"
#include "tables/ui/bg2_proficiencies_panel.h"
#include "tables/ui/code_names.h"
#include "tables/ui/spells_panel.h"
#include "tests/support/scripted_ui.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace tavrin {
namespace {

// These codes are keys into the limits the fixture fills: the fighter may reach 5 stars in each
// stat, the mage 1 in stat 96 and 0 elsewhere.
constexpr int kFighter = 2;
constexpr int kMage = 1;

// Sections as read from a file with EFF V2 effects: one proficiency effect of each stat given.
CreatureSections sectionsWith(const std::vector<std::pair<int, int>>& stars) {
    CreatureSections sections;
    // With text left in problem the panel would be read-only.
    sections.problem.clear();
    sections.effectsV2 = true;
    // All bits set reads as -1, an empty slot, so these sections hold no items.
    sections.slotTable.raw = std::string(kItemSlotTableSize, '\xFF');
    for (const auto& [stat, value] : stars)
        sections.setProficiency(stat, value);
    return sections;
}

// Shared window, limits and panel. The panel is built before the constructor body fills the
// limits, so it has to look them up when it is used and not when it is made.
class Bg2ProficienciesTest : public ::testing::Test {
protected:
    Bg2ProficienciesTest() {
        for (int stat = kFirstProficiencyStat; stat <= kLastProficiencyStat; ++stat) {
            limits_.stars[{kFighter, stat}] = 5;
            limits_.stars[{kMage, stat}] = stat == 96 ? 1 : 0; // a dagger only
        }
        window_.resize(420, 220);
        window_.show();
        window_.activateWindow();
        // Typing into a cell needs keyboard focus, hence an active window. EXPECT is used because
        // ASSERT returns from the function, which a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
    }

    QTableWidget& table() { return *panel_.tblBg2Proficiencies; }
    // Types into the cell of the stat as a player does: double-click it, type, press Enter.
    void type(int stat, int column, const QString& text) {
        // The editor of the last cell goes first, so that the new one is found.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Rows follow the stat numbers from the first one: stat 90 is row 1 and stat 114 is row
        // 25.
        QTableWidgetItem* cell = table().item(stat - kFirstProficiencyStat, column);
        // The cell must be scrolled into view before its place is taken, or the clicks would miss
        // it.
        table().scrollToItem(cell);
        const QPoint place = table().visualItemRect(cell).center();
        QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, place);
        QTest::mouseDClick(table().viewport(), Qt::LeftButton, {}, place);
        auto* editor = table().viewport()->findChild<QLineEdit*>();
        // A failure here leaves this helper but not the test that called it, so later checks still
        // run.
        ASSERT_NE(editor, nullptr);
        // The editor opens with the old value in it; selecting that lets the typed text replace
        // it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the view commits the editor's text queued
    }

    testing::ScriptedUi ui_;
    ProficiencyLimits limits_;
    QWidget window_;
    Bg2ProficienciesPanel panel_{ui_, limits_, &window_};
};

TEST_F(Bg2ProficienciesTest, ListsEveryProficiencyWithItsStars) {
    CreatureSections sections = sectionsWith({{90, 2}, {114, 1}});
    panel_.showProficiencies(sections, kFighter, false);
    ASSERT_EQ(table().rowCount(), 27);
    EXPECT_EQ(table().item(0, 0)->text(), "Bastard Sword");
    EXPECT_EQ(table().item(1, 0)->text(), "Long Sword");
    EXPECT_EQ(table().item(26, 0)->text(), "Club");
    EXPECT_EQ(table().item(1, 1)->text(), "2");
    EXPECT_EQ(table().item(114 - 89, 1)->text(), "1");
    // Column 2 holds the second class's stars and is hidden when the last argument of
    // showProficiencies is false.
    EXPECT_TRUE(table().isColumnHidden(2));
}

TEST_F(Bg2ProficienciesTest, TypedStarsEditAddAndRemoveTheEffects) {
    CreatureSections sections = sectionsWith({{89, 2}});
    panel_.showProficiencies(sections, kFighter, false);
    type(90, 1, QStringLiteral("3"));
    EXPECT_EQ(sections.proficiency(90), 3);
    // Stat 90 had no effect yet, so typing 3 adds one beside that of stat 89.
    EXPECT_EQ(sections.effects.size(), 2U);
    type(89, 1, QStringLiteral("0"));
    EXPECT_EQ(sections.proficiency(89), 0);
    // Typing 0 removes the effect rather than keeping one with the value 0.
    EXPECT_EQ(sections.effects.size(), 1U);
    EXPECT_TRUE(ui_.messages().empty());
}

TEST_F(Bg2ProficienciesTest, MoreThanTheClassMayReachIsRefusedButAHigherValueReadIsKept) {
    // Four stars are above the mage's limit of 1 for this stat. The limit applies to what is
    // typed, so the value read is shown and stays.
    CreatureSections sections = sectionsWith({{96, 4}});
    panel_.showProficiencies(sections, kMage, false);
    EXPECT_EQ(table().item(96 - 89, 1)->text(), "4");
    // Queued first, because the message comes up while the typed text is being committed.
    ui_.answerMessage(MessageAnswer::Ok);
    type(90, 1, QStringLiteral("2"));
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages().front().text, "Long Sword takes 0 to 0 stars for this class.");
    EXPECT_EQ(ui_.messages().front().title, "BG2 Weapon Proficiencies");
    // The refused 2 is replaced in the cell by the value still held in the sections.
    EXPECT_EQ(table().item(1, 1)->text(), "0");
    EXPECT_EQ(sections.proficiency(90), 0);
    EXPECT_EQ(sections.proficiency(96), 4);
}

TEST_F(Bg2ProficienciesTest, AnEnhancedEditionGamePacksBothClasses) {
    // Both classes share one number, the first in the low three bits and the second above them: 2
    // + (3 << 3) = 26.
    CreatureSections sections = sectionsWith({{90, packedStars(2, 3)}});
    panel_.showProficiencies(sections, kFighter, true);
    EXPECT_FALSE(table().isColumnHidden(2));
    EXPECT_EQ(table().item(1, 1)->text(), "2");
    EXPECT_EQ(table().item(1, 2)->text(), "3");
    type(90, 1, QStringLiteral("4"));
    // Editing one column must keep the other's bits: 4 + 24 = 28 here, then 4 + 8 = 12 once the
    // second class is set to 1.
    EXPECT_EQ(sections.proficiency(90), 4 + (3 << 3));
    type(90, 2, QStringLiteral("1"));
    EXPECT_EQ(sections.proficiency(90), 4 + (1 << 3));
}

TEST_F(Bg2ProficienciesTest, ReadOnlySectionsSayWhy) {
    CreatureSections sections;
    sections.problem = "the effects run past the end of the file";
    panel_.showProficiencies(sections, kFighter, false);
    EXPECT_EQ(panel_.lblBg2Note->text(), "Read-only: the effects run past the end of the file.");
    // With no edit triggers a double-click cannot open an editor, so the sections cannot be
    // changed from the table.
    EXPECT_EQ(table().editTriggers(), QAbstractItemView::NoEditTriggers);
}

// Shared tables, names and panel. The names object is built from both tables before the spell
// records are filled in, and the tables are declared first so that they outlive it.
class SpellsPanelTest : public ::testing::Test {
protected:
    SpellsPanelTest() {
        spellTable_.records = {{"SPWI112", 10, "Magic Missile"}, {"SPPR101", 0, "Bless"}};
        window_.resize(420, 220);
        window_.show();
    }
    QTreeWidget& list() { return *panel_.lstvSpells; }

    testing::ScriptedUi ui_;
    ItemCodeTable itemTable_;
    SpellCodeTable spellTable_;
    TableCodeNames names_{itemTable_, spellTable_};
    QWidget window_;
    SpellsPanel panel_{ui_, &window_};
};

TEST_F(SpellsPanelTest, AWizardSpellIsLearntMemorisedAndForgotten) {
    CreatureSections sections = sectionsWith({});
    panel_.showSpells(sections, names_);
    panel_.cboSpellType->setCurrentIndex(1); // Wizard
    panel_.cboSpellLevel->setCurrentIndex(0);
    QTest::keyClicks(panel_.txtSpellCode, "SPWI112");
    QTest::mouseClick(panel_.cmdAddSpell, Qt::LeftButton);
    ASSERT_EQ(list().topLevelItemCount(), 1);
    const QTreeWidgetItem* row = list().topLevelItem(0);
    EXPECT_EQ(row->text(0), "Wizard");
    // The level box counts from 0 and the list from 1, so index 0 is shown as level 1.
    EXPECT_EQ(row->text(1), "1");
    EXPECT_EQ(row->text(2), "Magic Missile");
    EXPECT_EQ(row->text(3), "SPWI112");
    EXPECT_EQ(row->text(4), "0");
    ASSERT_EQ(sections.knownSpells.size(), 1U);

    // The row is fetched again by its index, since an item pointer is good only until the list is
    // refilled.
    list().setCurrentItem(list().topLevelItem(0));
    QTest::mouseClick(panel_.cmdMemorize, Qt::LeftButton);
    // No new selection is made between the clicks, so the panel must keep the spell's row current
    // after each change.
    QTest::mouseClick(panel_.cmdMemorize, Qt::LeftButton);
    EXPECT_EQ(list().topLevelItem(0)->text(4), "2");
    ASSERT_EQ(sections.memorized.size(), 2U);
    // Two memorised copies make two entries in memorized but share one memorization record, whose
    // count goes to 2.
    ASSERT_EQ(sections.memorization.size(), 1U);
    EXPECT_EQ(sections.memorization[0].number(entry::MemoCount, 4), 2);
    QTest::mouseClick(panel_.cmdForget, Qt::LeftButton);
    EXPECT_EQ(sections.memorization[0].number(entry::MemoCount, 4), 1);
    QTest::mouseClick(panel_.cmdRemoveSpell, Qt::LeftButton);
    EXPECT_EQ(list().topLevelItemCount(), 0);
    // One copy was still memorised; removing the known spell takes it along and brings the count
    // to 0, while the memorization record itself stays.
    EXPECT_TRUE(sections.memorized.empty());
    EXPECT_EQ(sections.memorization[0].number(entry::MemoCount, 4), 0);
}

TEST_F(SpellsPanelTest, ACodeTheFileCannotHoldIsRefused) {
    CreatureSections sections = sectionsWith({});
    panel_.showSpells(sections, names_);
    // Nine characters, one more than fits. The box lets them all in, and the check comes when the
    // add button is pressed.
    QTest::keyClicks(panel_.txtSpellCode, "SPWI1120X");
    ui_.answerMessage(MessageAnswer::Ok);
    QTest::mouseClick(panel_.cmdAddSpell, Qt::LeftButton);
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages().front().text, "A code has at most 8 letters.");
    EXPECT_TRUE(sections.knownSpells.empty());
}

} // namespace
} // namespace tavrin
