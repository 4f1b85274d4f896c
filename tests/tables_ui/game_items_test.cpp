/*
 * Builds a tiny game folder on disk and checks that names, descriptions and icons read from it
 * reach the search box and the two panels. SetUp() writes the archive, the key and the text file;
 * GameItems opens the folder and answers lookups by kind and code. GameCodeNames puts those
 * answers before the shipped tables and marks a code that the game lacks. Without the key no game
 * is known, and the table's names are used unmarked. The icon test at the top stands apart and
 * needs no folder.
 */
#include "tables/ui/game_items.h"

#include "model/creature_sections.h"
#include "tables/code_tables.h"
#include "tables/ui/game_code_names.h"
#include "tables/ui/inventory_panel.h"
#include "tables/ui/spells_panel.h"
#include "tests/support/scripted_ui.h"

#include "model/resource_key.h"
#include "model/resource_writer.h"
#include "tests/model/builders.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::writeFile;

// Two pixels: clear (the green index), then red; one pixel of blue below them.
RgbaImage twoByTwo() {
    // Four bytes to a pixel in the order red, green, blue, alpha, row by row; the last four make a
    // white pixel beside the blue one.
    return {2, 2, {0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
}

TEST(CrispIcon, EveryDensityIsTheGamesPixelsEnlargedWhole) {
    const QIcon icon = crispIcon(twoByTwo());
    for (const int times : {1, 2, 3, 4}) {
        SCOPED_TRACE(times);
        // A fixed format without premultiplied alpha lets pixel() be compared directly with
        // qRgba() values.
        const QImage image = icon.pixmap(QSize(2 * times, 2 * times))
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        // A plain QIcon scales a pixmap down but not up, so getting the full 8 by 8 at four times
        // shows that the icon supplies that size itself. It also keeps the pixel loop within the
        // image.
        ASSERT_EQ(image.size(), QSize(2 * times, 2 * times));
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Integer division leads back to the source pixel. At three times, x = 4 and y = 2
                // give 0 * 2 + 1 = 1, the red one; any smoothing between pixels would break the
                // equality.
                const QRgb expected =
                    std::array{qRgba(0, 0, 0, 0), qRgba(255, 0, 0, 255), qRgba(0, 0, 255, 255),
                               qRgba(255, 255, 255,
                                     255)}[static_cast<std::size_t>((y / times) * 2 + x / times)];
                EXPECT_EQ(image.pixel(x, y), expected) << x << "," << y;
            }
        }
    }
}

// A made game: three items (two long swords) with icons, one spell; dialog.tlk names them.
class GameItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The position in this list is the number by which the records below refer to a text:
        // SW1H05 uses 3 for its name and 2 for its description. 0xffffffff stands for no text, so
        // inserting an entry shifts every reference after it.
        const std::vector<std::string> texts = {"",
                                                "Long Sword",
                                                "A straight blade.",
                                                "Long Sword +2",
                                                "Ring of Wizardry",
                                                "Magic Missile"};
        std::vector<std::uint32_t> palette(256, 0x000000ffu);
        palette[0] = 0x00ff0000u;
        palette[1] = 0xff000000u;
        // A picture two pixels wide and one high, whose bytes 0 and 1 pick the first two palette
        // entries. Red sits in the top byte of an entry, so the second pixel is the red one that
        // the lookup test reads.
        const std::string icon = makeBam(2, 1, palette, std::vector<std::uint8_t>{0, 1}, false);
        const std::vector<MadeResource> held = {
            {"SW1H01", kResourceItm, makeItem({1, 1, 2, 2, 20, "ISW1H01"})},
            {"SW1H05", kResourceItm, makeItem({3, 3, 2, 2, 20, "ISW1H01"})},
            {"RING08", kResourceItm, makeItem({4, 4, 0xffffffffu, 0xffffffffu, 10, ""})},
            {"ISW1H01", kResourceBam, icon},
            {"SPWI112", kResourceSpl, makeSpell({5, 0xffffffffu, 1, 1, ""})},
        };
        // The archive is made before the key because the key records its size and contents. The
        // key names it with a backslash while the file is written with a slash, so where a
        // backslash is no separator the reader has to convert it.
        const std::string biff = makeBiff(held);
        fs::create_directories(dir.path() / "data");
        writeFile(dir / "data/Default.bif", biff);
        writeFile(dir / "chitin.key",
                  makeKey(std::vector<MadeKeyBif>{
                      {"data\\Default.bif", static_cast<std::uint32_t>(biff.size()), held}}));
        writeFile(dir / "dialog.tlk", makeTlk(texts));
    }

    TempDir dir;
};

TEST_F(GameItemsTest, CodesAreNamedDescribedAndPicturedFromTheGame) {
    GameItems game(dir.path(), classicGameFiles(dir.path()));
    ASSERT_TRUE(game.known());
    // Asked for in lower case, yet the entry holds the code in upper case.
    const auto& sword = game.find(GameKind::Item, "sw1h01");
    ASSERT_TRUE(sword);
    EXPECT_EQ(sword->code, "SW1H01");
    EXPECT_EQ(sword->name, "Long Sword");
    EXPECT_EQ(sword->description, "A straight blade.");
    ASSERT_FALSE(sword->icon.isNull());
    EXPECT_EQ(sword->icon.pixmap(QSize(2, 1)).toImage().pixel(1, 0), qRgba(255, 0, 0, 255));
    EXPECT_TRUE(game.find(GameKind::Item, "RING08")->icon.isNull());
    EXPECT_FALSE(game.find(GameKind::Item, "MISC01"));
    // The code exists in the game, but as a spell: a lookup has to match the kind as well.
    EXPECT_FALSE(game.find(GameKind::Item, "SPWI112"));
    EXPECT_EQ(game.find(GameKind::Spell, "SPWI112")->name, "Magic Missile");
    // The archive holds five resources, and neither the spell nor the picture counts as an item.
    EXPECT_EQ(game.all(GameKind::Item).size(), 3u);
}

TEST_F(GameItemsTest, AFolderWithoutAKeyIsNoGame) {
    // The key goes before GameItems is built. The archive and the texts are still there, so the
    // missing key alone makes the folder no game, and lookups then come back empty.
    fs::remove(dir / "chitin.key");
    GameItems game(dir.path(), classicGameFiles(dir.path()));
    EXPECT_FALSE(game.known());
    EXPECT_FALSE(game.find(GameKind::Item, "SW1H01"));
    EXPECT_TRUE(game.all(GameKind::Item).empty());
}

TEST_F(GameItemsTest, TypingPartOfANameOffersTheGamesItemsAndChoosingPutsTheCode) {
    GameItems game(dir.path(), classicGameFiles(dir.path()));
    QLineEdit box;
    offerGameCodes(box, GameKind::Item, [&] { return &game; });
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.setFocus();
    QTest::keyClicks(&box, "long sw");
    // Checked after the typing, since a box without a known game has no completer even then.
    ASSERT_NE(box.completer(), nullptr);
    QAbstractItemView* list = box.completer()->popup();
    ASSERT_TRUE(list->isVisible());
    const QAbstractItemModel* shown = list->model();
    // The popup's model holds the matches alone: two of the three items contain "long sw",
    // whatever the letter case.
    ASSERT_EQ(shown->rowCount(), 2);
    EXPECT_EQ(shown->index(0, 0).data().toString(), "Long Sword  SW1H01");
    EXPECT_EQ(shown->index(1, 0).data().toString(), "Long Sword +2  SW1H05");
    EXPECT_FALSE(shown->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    // The keys go to the popup, which takes the keyboard while it is open. The first Down reaches
    // row 0 and the second row 1, so Return puts SW1H05, the code without its name, in place of
    // the typed text.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(box.text(), "SW1H05");

    // A code typed in part is found too.
    box.clear();
    QTest::keyClicks(&box, "ring");
    ASSERT_EQ(box.completer()->popup()->model()->rowCount(), 1);
    EXPECT_EQ(box.completer()->popup()->model()->index(0, 0).data().toString(),
              "Ring of Wizardry  RING08");
}

TEST_F(GameItemsTest, AGameNotKnownOffersNothing) {
    GameItems none;
    QLineEdit box;
    offerGameCodes(box, GameKind::Spell, [&] { return &none; });
    // "mag" would match Magic Missile in the made game. Here the box simply keeps what was typed.
    QTest::keyClicks(&box, "mag");
    EXPECT_EQ(box.completer(), nullptr);
    EXPECT_EQ(box.text(), "mag");
}

// The shipped tables of the panel tests: SW1H01 and MISC01 only.
struct Tables {
    // names is built from the two tables and so has to be declared after them. The table calls
    // SW1H01 a Bastard Sword and the game a Long Sword, which tells the tests where a shown name
    // came from.
    ItemCodeTable items{{{"SW1H01", 0, "Bastard Sword"}, {"MISC01", 0, "Winter Wolf Pelt"}}};
    SpellCodeTable spells{{{"SPWI112", 0, "Magic Missile (table)"}, {"SPPR101", 0, "Bless"}}};
    TableCodeNames names{items, spells};
};

TEST_F(GameItemsTest, TheInventoryShowsTheGamesNamesAndMarksCodesItLacks) {
    GameItems game(dir.path(), classicGameFiles(dir.path()));
    Tables tables;
    GameCodeNames names(game, tables.names);
    testing::ScriptedUi ui;
    // The window is declared before the panel so that the panel, its child on the stack, is
    // destroyed first.
    QWidget window;
    InventoryPanel panel(
        ui, [] {}, &window);
    panel.setCodeNames(&names);
    CharacterRecord record;
    // -1 marks an empty slot, which is why row 0 stays blank below.
    record.SlotItems.fill(-1);
    const std::vector<std::pair<int, std::string>> carried = {
        {9, "SW1H05"}, {10, "SW1H01"}, {18, "MISC01"}, {19, "NOSUCH"}};
    for (std::size_t i = 0; i < carried.size(); ++i) {
        // A slot holds an index into ItemCodes and not the code itself: for i = 2, slot 18 gets 2
        // and ItemCodes[2] is MISC01. The four codes cover an item known to the game alone, to
        // both, to the table alone and to neither.
        record.SlotItems[static_cast<std::size_t>(carried[i].first)] = static_cast<std::int16_t>(i);
        record.ItemCodes[i] = carried[i].second;
    }
    record.ItemCount = static_cast<int>(carried.size());
    panel.showInventory(record, tables.items);
    const auto row = [&](int slot) { return panel.lstvInv->topLevelItem(slot); };
    EXPECT_EQ(row(9)->text(2), "Long Sword +2"); // a mod's item the table does not know
    EXPECT_EQ(row(9)->toolTip(2), "Long Sword +2\n\nA straight blade.");
    EXPECT_FALSE(row(9)->icon(2).isNull());
    EXPECT_EQ(row(10)->text(2), "Long Sword"); // the game's name over the table's
    EXPECT_EQ(row(18)->text(2), "Winter Wolf Pelt (not in this game)");
    EXPECT_EQ(row(19)->text(2), "Manual Entry - No Description ---> (not in this game)");
    EXPECT_FALSE(row(18)->icon(2).isNull()); // a clear one: the names stay in line
    EXPECT_EQ(row(0)->text(2), "");
    EXPECT_TRUE(row(0)->icon(2).isNull());

    // Without the game's resources the table's names show as before, without icons.
    fs::remove(dir / "chitin.key");
    GameItems none(dir.path(), classicGameFiles(dir.path()));
    GameCodeNames tableNames(none, tables.names);
    panel.setCodeNames(&tableNames);
    // The rows are filled again after the names are changed. With no game known, MISC01 loses its
    // "not in this game" mark, since there is nothing to compare it with.
    panel.showInventory(record, tables.items);
    EXPECT_EQ(row(10)->text(2), "Bastard Sword");
    EXPECT_EQ(row(18)->text(2), "Winter Wolf Pelt");
    EXPECT_TRUE(row(10)->icon(2).isNull());
}

TEST_F(GameItemsTest, TheSpellsShowTheGamesNamesAndMarksCodesItLacks) {
    GameItems game(dir.path(), classicGameFiles(dir.path()));
    Tables tables;
    GameCodeNames names(game, tables.names);
    testing::ScriptedUi ui;
    QWidget window;
    SpellsPanel panel(ui, &window);
    CreatureSections sections;
    sections.addKnownSpell("SPWI112", SpellType::Wizard, 1);
    sections.addKnownSpell("SPPR101", SpellType::Priest, 1);
    // The names are handed over with the call here, unlike the inventory panel, which is given
    // them beforehand.
    panel.showSpells(sections, names);
    auto* list = panel.findChild<QTreeWidget*>(QStringLiteral("lstvSpells"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // The texts are collected first so that the check does not depend on the order of the rows.
    // contains() compares whole entries, so "Magic Missile (table)" would not pass for the game's
    // name.
    QStringList shown;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        shown << list->topLevelItem(i)->text(2);
    EXPECT_TRUE(shown.contains("Magic Missile")) << shown.join(", ").toStdString();
    EXPECT_TRUE(shown.contains("Bless (not in this game)")) << shown.join(", ").toStdString();
}

} // namespace
} // namespace tavrin
