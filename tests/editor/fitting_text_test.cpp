// Nothing the window shows is cut without a sign: a text that does not fit is elided and its
// tool tip holds it whole. Laid out with the longest names of the corpus.

#include "tests/editor/editor_fixture.h"

#include <QHeaderView>
#include <QListWidget>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class FittingTextTest : public EditorTest {};

// W and M are among the widest letters of a proportional font, so eight of either is close to the
// worst case for the column.
TEST_F(FittingTextTest, EightLettersOfAnItemCodeShowWhole) {
    showForm();
    CreatureBlock block = sampleCreature();
    block.items(static_cast<int>(kDefaultItemsOffset), {{"WWWWWWWW", 0, 0}, {"MMMMMMMM", 1, 0}});
    openFile(putCharacterFile("items.cre", creatureFile(block)));
    showSection(QStringLiteral("Inventory Editing"));
    auto* inventory = control<QTreeWidget>(QStringLiteral("lstvInv"));
    // Qt's common item drawing pads the text on both sides by the focus frame margin plus one
    // pixel. With a margin of 2 that is 2 * (2 + 1) = 6 pixels the column needs beyond the text
    // itself.
    const int margins = 2 * (inventory->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    for (int row = 0; row < inventory->topLevelItemCount(); ++row) {
        const QString code = inventory->topLevelItem(row)->text(3);
        EXPECT_LE(inventory->fontMetrics().horizontalAdvance(code) + margins,
                  inventory->header()->sectionSize(3))
            << code.toStdString();
    }
    // The columns together must still fit the view, so widening the code column cannot pass by
    // pushing another one out of sight.
    EXPECT_LE(inventory->header()->length(), inventory->viewport()->width());
}

TEST_F(FittingTextTest, PortraitNamesShowWholeOrElidedWithAToolTip) {
    const fs::path corpus = fs::path(TAVRIN_CORPUS_DIR) / "bmp";
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    for (const auto& entry : fs::directory_iterator(corpus))
        fs::copy_file(entry.path(), game_ / "Portraits" / entry.path().filename());
    // A real picture under a wide name, matching the name written to the record below, so the
    // portrait label has an existing file to show.
    fs::copy_file(corpus / "aurenaseph_aurens.bmp", game_ / "Portraits" / "WWWWWWWS.bmp");
    showForm();
    openFile(putCharacterFile(
        "wide.chr",
        characterFile(
            sampleCreature(FileKind::Character).text(offsetOf("SmallPortrait"), "WWWWWWWS"),
            "Imoen")));
    showSection(QStringLiteral("Custom Portraits"));
    expectWholeOrElided(*label(QStringLiteral("lblPortraitS")), {}, QStringLiteral("WWWWWWWS.bmp"));
    for (const char* name : {"filPortraitS", "filPortraitL"}) {
        auto* files = control<QListWidget>(QString::fromLatin1(name));
        // An empty list would pass the loop without checking anything.
        ASSERT_GT(files->count(), 0);
        for (int i = 0; i < files->count(); ++i) {
            const QListWidgetItem* item = files->item(i);
            const bool fits = files->fontMetrics().horizontalAdvance(item->text()) <=
                              files->visualItemRect(item).width();
            // A tool tip is demanded only of a name wider than its row; a name that fits may go
            // without.
            EXPECT_TRUE(fits || !item->toolTip().isEmpty()) << item->text().toStdString();
        }
    }
}

} // namespace
} // namespace tavrin::testing
