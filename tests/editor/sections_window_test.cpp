// The player's journey through the window: stars in Long Sword, a healing potion into an empty
// quick slot, a wizard spell, a save; the saved file read back independently.

#include "tests/editor/editor_fixture.h"

#include "model/creature_sections.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace tavrin::testing {
namespace {

class SectionsWindowTest : public EditorTest {
protected:
    // Double-clicks the cell, types, presses Enter.
    void typeIntoCell(QTableWidget& table, int row, int column, const QString& text) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTableWidgetItem* cell = table.item(row, column);
        table.scrollToItem(cell);
        const QPoint place = table.visualItemRect(cell).center();
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, place);
        QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, place);
        auto* editor = table.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

TEST_F(SectionsWindowTest, LongSwordAPotionAndASpellReachTheSavedFile) {
    showForm();
    const std::string before = demoCharacter("Kaelis.chr");
    ASSERT_FALSE(before.empty());
    const auto file = putCharacterFile("Kaelis.chr", before);
    openDiscardingEdits(file);
    const CreatureSections read = readSections(before, 100);
    ASSERT_TRUE(read.editable()) << read.problem;

    showSection(QStringLiteral("BG2 Weapon Proficiencies"));
    auto* table = control<QTableWidget>(QStringLiteral("tblBg2Proficiencies"));
    ASSERT_TRUE(table->isVisible());
    ASSERT_EQ(read.proficiency(90), 1);
    // A ranger reaches specialisation, two stars, in the unmodded game.
    ui_.answerMessage(MessageAnswer::Ok);
    typeIntoCell(*table, 90 - kFirstProficiencyStat, 1, QStringLiteral("3"));
    EXPECT_EQ(shownMessages().back(),
              "BG2 Weapon Proficiencies|Long Sword takes 0 to 2 stars for this class.");
    EXPECT_EQ(table->item(90 - kFirstProficiencyStat, 1)->text(), "1");
    typeIntoCell(*table, 90 - kFirstProficiencyStat, 1, QStringLiteral("2"));

    showSection(QStringLiteral("Inventory Editing"));
    auto* items = control<QTreeWidget>(QStringLiteral("lstvInv"));
    ASSERT_EQ(read.itemInSlot(19), -1); // the second quick slot is empty
    items->scrollToItem(items->topLevelItem(19));
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {},
                      items->visualItemRect(items->topLevelItem(19)).center());
    QTest::keyClicks(box(QStringLiteral("txtItemCode")), "POTN08");
    auto* addChange = widget(QStringLiteral("fraSection_7"))->findChild<QLabel*>("Label2");
    ASSERT_NE(addChange, nullptr);
    QTest::mouseMove(addChange, addChange->rect().center());
    QTest::mousePress(addChange, Qt::LeftButton, {}, addChange->rect().center());
    QTest::mouseRelease(addChange, Qt::LeftButton, {}, addChange->rect().center());
    EXPECT_EQ(items->topLevelItem(19)->text(3), "POTN08") << shownMessages().back();

    showSection(QStringLiteral("Spells"));
    QTest::keyClicks(box(QStringLiteral("txtSpellCode")), "SPWI110");
    click(control<QPushButton>(QStringLiteral("cmdAddSpell")));

    const auto saved = game_ / "Characters" / "Kaelis2.chr";
    ui_.answerMessage(MessageAnswer::Ok);
    saveFile(saved);
    EXPECT_EQ(shownMessages().back(), "FILE SAVE|Save completed successfully!");

    const std::string after = readFile(saved);
    const CreatureSections sections = readSections(after, 100);
    ASSERT_TRUE(sections.editable()) << sections.problem;
    int longSword = 0;
    for (std::size_t i = 0; i < sections.effects.size(); ++i) {
        const Effect e = sections.effect(i);
        if (e.opcode == kProficiencyOpcode && e.parameter2 == 90) {
            ++longSword;
            EXPECT_EQ(e.parameter1, 2);
        }
    }
    EXPECT_EQ(longSword, 1);
    ASSERT_GE(sections.itemInSlot(19), 0);
    EXPECT_EQ(sections.items[static_cast<std::size_t>(sections.itemInSlot(19))].code(), "POTN08");
    EXPECT_TRUE(std::ranges::any_of(sections.knownSpells, [](const SectionEntry& spell) {
        return spell.code() == "SPWI110" && spell.number(entry::SpellType, 2) == 1;
    }));
    // The file grew by the new item and the new spell; the effect already there changed. Every
    // other byte stands where it stood, moved only by the growth.
    EXPECT_EQ(after.size(), before.size() + kItemSize + kKnownSpellSize);
    CreatureSections expected = read;
    expected.setProficiency(90, 2);
    expected.addItem(19, "POTN08");
    expected.addKnownSpell("SPWI110", SpellType::Wizard, 1);
    auto laidOut = layOutSections(before, 100, expected);
    ASSERT_TRUE(laidOut);
    // Beside the sections, the save changed only fixed fields of the creature's header.
    EXPECT_EQ(after.substr(100 + kCreatureHeaderLength),
              laidOut->substr(100 + kCreatureHeaderLength));
    EXPECT_EQ(numberAt(after, kCharacterCreatureLengthField, 4),
              numberAt(before, kCharacterCreatureLengthField, 4) + kItemSize + kKnownSpellSize);
}

} // namespace
} // namespace tavrin::testing
