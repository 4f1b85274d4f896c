#include "tables/ui/game_items.h"

#include "model/resource_key.h"
#include "model/resource_writer.h"
#include "tests/model/builders.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::writeFile;

// Two pixels: clear (the green index), then red; one pixel of blue below them.
RgbaImage twoByTwo() {
    return {2, 2, {0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
}

TEST(CrispIcon, EveryDensityIsTheGamesPixelsEnlargedWhole) {
    const QIcon icon = crispIcon(twoByTwo());
    for (const int times : {1, 2, 3, 4}) {
        SCOPED_TRACE(times);
        const QImage image = icon.pixmap(QSize(2 * times, 2 * times))
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(2 * times, 2 * times));
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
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
        const std::vector<std::string> texts = {"",
                                                "Long Sword",
                                                "A straight blade.",
                                                "Long Sword +2",
                                                "Ring of Wizardry",
                                                "Magic Missile"};
        std::vector<std::uint32_t> palette(256, 0x000000ffu);
        palette[0] = 0x00ff0000u;
        palette[1] = 0xff000000u;
        const std::string icon = makeBam(2, 1, palette, std::vector<std::uint8_t>{0, 1}, false);
        const std::vector<MadeResource> held = {
            {"SW1H01", kResourceItm, makeItem({1, 1, 2, 2, 20, "ISW1H01"})},
            {"SW1H05", kResourceItm, makeItem({3, 3, 2, 2, 20, "ISW1H01"})},
            {"RING08", kResourceItm, makeItem({4, 4, 0xffffffffu, 0xffffffffu, 10, ""})},
            {"ISW1H01", kResourceBam, icon},
            {"SPWI112", kResourceSpl, makeSpell({5, 0xffffffffu, 1, 1, ""})},
        };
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
    const auto& sword = game.find(GameKind::Item, "sw1h01");
    ASSERT_TRUE(sword);
    EXPECT_EQ(sword->code, "SW1H01");
    EXPECT_EQ(sword->name, "Long Sword");
    EXPECT_EQ(sword->description, "A straight blade.");
    ASSERT_FALSE(sword->icon.isNull());
    EXPECT_EQ(sword->icon.pixmap(QSize(2, 1)).toImage().pixel(1, 0), qRgba(255, 0, 0, 255));
    EXPECT_TRUE(game.find(GameKind::Item, "RING08")->icon.isNull());
    EXPECT_FALSE(game.find(GameKind::Item, "MISC01"));
    EXPECT_FALSE(game.find(GameKind::Item, "SPWI112"));
    EXPECT_EQ(game.find(GameKind::Spell, "SPWI112")->name, "Magic Missile");
    EXPECT_EQ(game.all(GameKind::Item).size(), 3u);
}

TEST_F(GameItemsTest, AFolderWithoutAKeyIsNoGame) {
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
    ASSERT_NE(box.completer(), nullptr);
    QAbstractItemView* list = box.completer()->popup();
    ASSERT_TRUE(list->isVisible());
    const QAbstractItemModel* shown = list->model();
    ASSERT_EQ(shown->rowCount(), 2);
    EXPECT_EQ(shown->index(0, 0).data().toString(), "Long Sword  SW1H01");
    EXPECT_EQ(shown->index(1, 0).data().toString(), "Long Sword +2  SW1H05");
    EXPECT_FALSE(shown->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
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
    QTest::keyClicks(&box, "mag");
    EXPECT_EQ(box.completer(), nullptr);
    EXPECT_EQ(box.text(), "mag");
}

} // namespace
} // namespace tavrin
