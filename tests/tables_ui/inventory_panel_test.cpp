/*
 * Drives the inventory panel in a real window with Qt mouse and key events, then compares list
 * rows, message boxes, outline colours and the edited sections with what is expected. A test first
 * fills a record and hands it to showInventory, which writes the rows. Tests that edit then pass
 * sections to editSections, and the panel changes that same object, so it must outlive the clicks.
 * Messages go to a scripted UI, whose answer has to be queued before the click that raises the
 * message.
 */
#include "tables/ui/inventory_panel.h"

#include "tables/code_tables.h"
#include "tables/value_tables.h"
#include "tests/support/scripted_ui.h"
#include "tests/tables_ui/double_click.h"
#include "widgets/label_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace tavrin {
namespace {

using Rows = std::vector<std::array<QString, 4>>;

// Sections read from a file: the slot table, and an item in each slot given.
CreatureSections editableSections(const std::vector<std::pair<int, std::string>>& items) {
    CreatureSections sections;
    // Text in problem makes the panel refuse edits and show that text, so it has to be empty here.
    sections.problem.clear();
    // Bytes of 0xFF read as -1, the mark of an empty slot, so the sections start with no slot
    // filled.
    sections.slotTable.raw = std::string(kItemSlotTableSize, '\xFF');
    // Entries are numbered in the order given: {9, ...}, {18, ...} puts entry 0 in slot 9 and
    // entry 1 in slot 18.
    for (const auto& [slot, code] : items)
        sections.addItem(slot, code);
    return sections;
}

// A record whose every slot is empty.
CharacterRecord emptyInventory() {
    CharacterRecord record;
    // Zero would not do as the empty mark, since 0 is the number of the first item entry.
    record.SlotItems.fill(-1);
    return record;
}

// Puts item entry `entry` (code, stack) into slot `slot`.
void putItem(CharacterRecord& record, int slot, int entry, std::string code, std::int16_t stack) {
    // The slot word holds an entry number, and that number indexes the code and stack arrays side
    // by side. Both numbers must be in range and not negative, as neither is checked here.
    record.SlotItems[static_cast<std::size_t>(slot)] = static_cast<std::int16_t>(entry);
    record.ItemCodes[static_cast<std::size_t>(entry)] = std::move(code);
    record.ItemStacks[static_cast<std::size_t>(entry)] = stack;
    // The count covers the highest entry used, whatever the order of calls: putting entry 1 before
    // entry 0 still ends at 2.
    record.ItemCount = std::max(record.ItemCount, entry + 1);
}

// Shared window, panel and item table, built afresh for each test. The panel is declared after the
// UI, the counter and the window it is given, so it is built last of these and destroyed before
// them. That order also keeps the window from deleting a child that is a plain member.
class InventoryPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_.resize(420, 220);
        window_.show();
        // Mouse events need a window that is really on screen. A failed assertion here keeps the
        // test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
        // SW1H01 is listed twice on purpose: the first description must win. ARow01 has mixed case
        // to show that codes are matched by exact letters.
        items_.records = {{"SW1H01", 0, "Long Sword"},
                          {"ARow01", 2, "Arrows"},
                          {"SW1H01", 0, "A second long sword"},
                          {"POTN08", 2, "Potion of Healing"}};
    }

    QTreeWidget& list() { return *panel_.lstvInv; }
    QLabel& label(const char* name) {
        // The lookup goes by object name and is dereferenced at once, so the name must belong to a
        // label in the panel.
        return *panel_.findChild<QLabel*>(QString::fromLatin1(name));
    }
    OutlineShape& shape(const char* name) {
        return *panel_.findChild<OutlineShape*>(QString::fromLatin1(name));
    }

    // Copies the texts out of the list, so a result taken before an action can be compared with
    // one taken after it.
    Rows rows() {
        Rows result;
        for (int k = 0; k < list().topLevelItemCount(); ++k) {
            const QTreeWidgetItem* item = list().topLevelItem(k);
            result.push_back({item->text(0), item->text(1), item->text(2), item->text(3)});
        }
        return result;
    }

    // Rows count from 1 here while slots count from 0: row(14) is slot 13. A number outside the
    // list throws from at().
    std::array<QString, 4> row(int number) {
        return rows().at(static_cast<std::size_t>(number - 1));
    }

    void moveOver(QWidget& widget) { QTest::mouseMove(&widget, widget.rect().center()); }

    testing::ScriptedUi ui_;
    // Raised by the callback given to the panel; the tests expect one call for a press of a label
    // button and none for a double-click on a row.
    int clicks_ = 0;
    QWidget window_;
    InventoryPanel panel_{ui_, [this] { ++clicks_; }, &window_};
    ItemCodeTable items_;
};

TEST_F(InventoryPanelTest, ListsTheThirtyEightSlotsUnderFourColumnsWithTheFirstSelected) {
    QTreeWidget& lstvInv = list();
    EXPECT_EQ(lstvInv.objectName(), "lstvInv");
    ASSERT_EQ(lstvInv.columnCount(), 4);
    EXPECT_EQ(lstvInv.headerItem()->text(0), "Slot");
    EXPECT_EQ(lstvInv.headerItem()->text(1), "Stack");
    EXPECT_EQ(lstvInv.headerItem()->text(2), "Description");
    EXPECT_EQ(lstvInv.headerItem()->text(3), "Item Code");
    const auto slotTable = slotRows();
    ASSERT_EQ(lstvInv.topLevelItemCount(), 38);
    for (int k = 0; k < 38; ++k) {
        const QTreeWidgetItem* item = lstvInv.topLevelItem(k);
        EXPECT_EQ(item->text(0).toStdString(), slotTable[static_cast<std::size_t>(k)].text);
        EXPECT_EQ(item->data(0, Qt::UserRole).toString().toStdString(),
                  slotTable[static_cast<std::size_t>(k)].key);
    }
    // Comparing the whole selection also proves that no second row is selected.
    EXPECT_EQ(lstvInv.selectedItems(), QList<QTreeWidgetItem*>{lstvInv.topLevelItem(0)});
}

TEST_F(InventoryPanelTest, ShowsEachFilledSlotWithItsStackDescriptionAndCode) {
    CharacterRecord record = emptyInventory();
    // The length 8 is given because a string built from the literal alone would stop at the first
    // zero byte.
    putItem(record, 0, 0, std::string("SW1H01\0\0", 8), 0); // zero bytes after the code
    // Stacks are stored as signed 16-bit words but shown unsigned: -25536 + 65536 = 40000.
    putItem(record, 13, 1, "ARow01", -25536);               // 40000 arrows
    putItem(record, 18, 2, "arow01", 20);                   // differs only in case
    putItem(record, 21, 3, "XYZ123", 1);
    panel_.showInventory(record, items_);

    // A stack of 0 is shown as blank, and the description is that of the first matching table
    // entry.
    EXPECT_EQ(row(1), (std::array<QString, 4>{"Helm", "", "Long Sword", "SW1H01"}));
    EXPECT_EQ(row(14), (std::array<QString, 4>{"Quiver 1", "40000", "Arrows", "ARow01"}));
    EXPECT_EQ(row(19), (std::array<QString, 4>{"Quick 1", "20",
                                               "Manual Entry - No Description --->", "arow01"}));
    EXPECT_EQ(row(22), (std::array<QString, 4>{"Backpack 1", "1",
                                               "Manual Entry - No Description --->", "XYZ123"}));
    EXPECT_EQ(row(2), (std::array<QString, 4>{"Armor", "", "", ""}));
    EXPECT_EQ(record.ItemCodes[0], "SW1H01"); // the record keeps the cut code
}

TEST_F(InventoryPanelTest, ANewRecordClearsTheRowsAndNoItemsShowsOnlyTheSlots) {
    CharacterRecord first = emptyInventory();
    putItem(first, 4, 0, "POTN08", 5);
    panel_.showInventory(first, items_);
    ASSERT_EQ(row(5)[2], "Potion of Healing");
    EXPECT_EQ(list().topLevelItem(4)->toolTip(2),
              "Potion of Healing"); // its tool tip shows it whole

    CharacterRecord none = emptyInventory();
    none.SlotItems.fill(0); // slot words point at entry 0, but the count is 0
    none.ItemCodes[0] = "POTN08";
    // An entry number counts only when it is below ItemCount. With a count of 0, entry 0 is
    // ignored although its code is filled in, and the rows of the first record must be wiped too.
    panel_.showInventory(none, items_);
    for (const auto& shown : rows()) {
        EXPECT_EQ(shown[1], "");
        EXPECT_EQ(shown[2], "");
        EXPECT_EQ(shown[3], "");
    }
    EXPECT_EQ(list().topLevelItem(4)->toolTip(2), "");
}

TEST_F(InventoryPanelTest, TakingTheRowsBackNumbersTheItemsInSlotOrder) {
    CharacterRecord record = emptyInventory();
    putItem(record, 9, 0, "SW1H01", 0);      // row 10 holds entry 0
    putItem(record, 2, 1, "ARow01", -25536); // row 3 holds entry 1
    panel_.showInventory(record, items_);

    CharacterRecord captured = emptyInventory();
    // Filled with a number that is neither empty nor expected, so a slot the capture failed to
    // write would show up as 7.
    captured.SlotItems.fill(7);
    panel_.captureInventory(captured);
    EXPECT_EQ(captured.ItemCount, 2);
    for (int k = 0; k < 38; ++k) {
        // Entries are renumbered from the top row down: slot 2 gets entry 0 and slot 9 gets entry
        // 1, the reverse of the record that was shown.
        const int expected = k == 2 ? 0 : k == 9 ? 1 : -1;
        EXPECT_EQ(captured.SlotItems[static_cast<std::size_t>(k)], expected) << k;
    }
    EXPECT_EQ(captured.ItemCodes[0], "ARow01");
    // The shown 40000 goes back to its signed word, 40000 - 65536 = -25536, and a blank stack goes
    // back to 0.
    EXPECT_EQ(captured.ItemStacks[0], -25536);
    EXPECT_EQ(captured.ItemCodes[1], "SW1H01");
    EXPECT_EQ(captured.ItemStacks[1], 0);
    // Taking the rows back must leave the list itself as it was.
    EXPECT_EQ(row(3)[1], "40000");
    EXPECT_EQ(row(10)[1], "");
}

TEST_F(InventoryPanelTest, TheLabelButtonsStandOutlinedUnderTheList) {
    EXPECT_EQ(label("Label2").text(), "Add/Change");
    EXPECT_EQ(label("Label3").text(), "Delete");
    // Geometry is measured from the parent widget, so these comparisons rest on the shapes, labels
    // and list having the same parent.
    EXPECT_TRUE(shape("Shape1").geometry().contains(label("Label2").geometry()));
    EXPECT_TRUE(shape("Shape2").geometry().contains(label("Label3").geometry()));
    EXPECT_GT(label("Label2").y(), list().geometry().bottom());
    EXPECT_EQ(panel_.findChild<LabelButton*>("Label2")->outline(), &shape("Shape1"));
    EXPECT_EQ(panel_.findChild<LabelButton*>("Label3")->outline(), &shape("Shape2"));
}

// Hover, press, move on the pressed label (its outline lights again), release.
void pressAndRelease(QLabel& button) {
    const QPoint centre = button.rect().center();
    QTest::mouseMove(&button, centre);
    QTest::mousePress(&button, Qt::LeftButton, {}, centre);
    EXPECT_EQ(button.frameShape(), QFrame::Box);
    QTest::mouseMove(&button, centre + QPoint(1, 0));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, centre + QPoint(1, 0));
    EXPECT_EQ(button.frameShape(), QFrame::NoFrame);
}

TEST_F(InventoryPanelTest, AddChangeOnItemsThatCannotChangeSaysWhyAndReturnsToIdle) {
    CharacterRecord record = emptyInventory();
    putItem(record, 0, 0, "SW1H01", 0);
    panel_.showInventory(record, items_);
    CreatureSections broken;
    // The panel puts this text after its own opening words and adds the full stop.
    broken.problem = "the effects run past the end of the file";
    panel_.editSections(broken);
    const Rows before = rows();
    moveOver(label("Label2"));
    EXPECT_EQ(shape("Shape1").color(), kHoverOutline);

    ui_.answerMessage(MessageAnswer::Ok);
    pressAndRelease(label("Label2"));
    EXPECT_EQ(clicks_, 1);
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages().front().text,
              "The items of this file cannot be changed: the effects run past the end of the "
              "file.");
    EXPECT_EQ(ui_.messages().front().title, "Inventory Editing");
    EXPECT_EQ(ui_.messages().front().buttons, MessageButtons::Ok);
    // After its message Add/Change goes back to the idle colour, unlike Delete, which keeps the
    // hover colour.
    EXPECT_EQ(shape("Shape1").color(), idleOutlineColor());
    EXPECT_EQ(rows(), before);
}

TEST_F(InventoryPanelTest, DeleteWithoutAFileSaysWhyAndKeepsItsOutline) {
    // No sections were handed to the panel, so it gives its own reason for refusing.
    ui_.answerMessage(MessageAnswer::Ok);
    pressAndRelease(label("Label3"));
    EXPECT_EQ(clicks_, 1);
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages().front().text,
              "The items of this file cannot be changed: no file with items is open.");
    EXPECT_EQ(shape("Shape2").color(), kHoverOutline);
}

TEST_F(InventoryPanelTest, DoubleClickOnARowPutsTheKeysIntoItsCode) {
    CharacterRecord record = emptyInventory();
    putItem(record, 5, 0, "SW1H01", 0);
    panel_.showInventory(record, items_);
    CreatureSections sections = editableSections({{5, "SW1H01"}});
    panel_.editSections(sections);
    const Rows before = rows();
    QTreeWidgetItem* ring = list().topLevelItem(5);
    // Item rectangles are in viewport coordinates, so the event must go to the viewport and not to
    // the list.
    testing::doubleClick(list().viewport(), list().visualItemRect(ring).center());
    EXPECT_EQ(clicks_, 0);
    EXPECT_TRUE(ui_.messages().empty());
    EXPECT_TRUE(panel_.txtItemCode->hasFocus());
    EXPECT_EQ(panel_.txtItemCode->text(), "SW1H01");
    EXPECT_EQ(rows(), before);
}

// The player's way: choose a row, type, press Add/Change.
TEST_F(InventoryPanelTest, ANewItemGoesIntoAnEmptySlotWithItsChargesAndFlags) {
    CharacterRecord record = emptyInventory();
    panel_.showInventory(record, items_);
    CreatureSections sections = editableSections({{9, "SW1H01"}});
    panel_.editSections(sections);
    QTreeWidgetItem* quick = list().topLevelItem(19);
    // Row 19 may lie below the visible part of this small window, and a click needs a place inside
    // it.
    list().scrollToItem(quick);
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, list().visualItemRect(quick).center());
    panel_.txtItemCode->setFocus();
    QTest::keyClicks(panel_.txtItemCode, "POTN08");
    // Selecting the old text first makes the typed 5 replace it instead of joining it.
    panel_.txtCharges[0]->selectAll();
    QTest::keyClicks(panel_.txtCharges[0], "5");
    QTest::mouseClick(panel_.chkItemFlags[2], Qt::LeftButton); // stolen
    pressAndRelease(label("Label2"));
    EXPECT_TRUE(ui_.messages().empty());
    // Slot 9 already has entry 0, so the new item is appended as entry 1.
    ASSERT_EQ(sections.itemInSlot(19), 1);
    const SectionEntry& potion = sections.items[1];
    EXPECT_EQ(potion.code(), "POTN08");
    EXPECT_EQ(potion.number(entry::ItemCharges, 2), 5);
    // The test ticks just the stolen box, so the identified flag comes from the panel's default
    // for a new item.
    EXPECT_EQ(potion.number(entry::ItemFlags, 4), kItemIdentified | kItemStolen);
    EXPECT_EQ(rows()[19][2], "Potion of Healing");
    EXPECT_EQ(rows()[19][3], "POTN08");
    EXPECT_EQ(rows()[19][1], "5");
}

TEST_F(InventoryPanelTest, CodesTheFileCannotHoldAreRefused) {
    CharacterRecord record = emptyInventory();
    panel_.showInventory(record, items_);
    CreatureSections sections = editableSections({});
    panel_.editSections(sections);
    // A full copy, so that a refused code is shown to have left no partial change anywhere in the
    // sections.
    const CreatureSections before = sections;
    // The first code has nine characters where eight fit; the second is short enough but has a
    // letter outside ASCII.
    for (const QString& code : {QStringLiteral("POTION108"), QStringLiteral("PO\u00e9N")}) {
        list().setCurrentItem(list().topLevelItem(19));
        panel_.txtItemCode->setText(code);
        ui_.answerMessage(MessageAnswer::Ok);
        pressAndRelease(label("Label2"));
        ASSERT_FALSE(ui_.messages().empty());
        EXPECT_EQ(ui_.messages().back().title, "Inventory Editing");
        EXPECT_EQ(sections, before);
    }
}

TEST_F(InventoryPanelTest, AnItemMovesToAnotherSlotAndIsRemoved) {
    CharacterRecord record = emptyInventory();
    panel_.showInventory(record, items_);
    CreatureSections sections = editableSections({{9, "SW1H01"}, {18, "POTN08"}});
    panel_.editSections(sections);
    list().setCurrentItem(list().topLevelItem(18));
    panel_.cboMoveTo->setCurrentIndex(20);
    // Setting the index from code does not emit activated, which Qt sends when a user picks an
    // entry, so the test emits it itself.
    emit panel_.cboMoveTo->activated(20);
    EXPECT_EQ(sections.itemInSlot(18), -1);
    // Moving changes the slot table and not the item's entry number, which stays 1.
    EXPECT_EQ(sections.itemInSlot(20), 1);
    EXPECT_EQ(rows()[20][3], "POTN08");
    // The selection follows the item, and the Delete press below depends on that, since it acts on
    // the current row.
    EXPECT_EQ(list().currentItem(), list().topLevelItem(20));
    pressAndRelease(label("Label3"));
    EXPECT_EQ(sections.itemInSlot(20), -1);
    EXPECT_EQ(sections.items.size(), 1U);
    EXPECT_EQ(rows()[20][3], "");
}

TEST_F(InventoryPanelTest, ThePointerOverTheListIdlesBothOutlines) {
    moveOver(label("Label2"));
    moveOver(label("Label3"));
    // Going from one label to the other does not idle the first, so both are lit at this point.
    ASSERT_EQ(shape("Shape1").color(), kHoverOutline);
    ASSERT_EQ(shape("Shape2").color(), kHoverOutline);
    // The viewport is the widget that gets the pointer over the rows.
    moveOver(*list().viewport());
    EXPECT_EQ(shape("Shape1").color(), idleOutlineColor());
    EXPECT_EQ(shape("Shape2").color(), idleOutlineColor());
}

TEST_F(InventoryPanelTest, ResetOutlinesIdlesBoth) {
    moveOver(label("Label2"));
    moveOver(label("Label3"));
    panel_.resetOutlines();
    EXPECT_EQ(shape("Shape1").color(), idleOutlineColor());
    EXPECT_EQ(shape("Shape2").color(), idleOutlineColor());
}

} // namespace
} // namespace tavrin
