/*
 * Shows a PortraitsPanel in a real window over a temporary game folder and checks its two file
 * lists, name labels and previews. The bitmaps written here have one colour each, so the colour of
 * a preview tells which file in which folder it came from. A record goes in through showPortraits,
 * which also points the lists at a folder; clicks and arrow keys then change the label and
 * preview, and capturePortraits carries the choice back into a record. pointListsAt sets the lists
 * alone, for tests that need no record.
 */
#include "editor/portraits_panel.h"

#include "widgets/image_list.h"
#include "widgets/twips.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tavrin {
namespace {

namespace fs = std::filesystem;

const QColor kRed{200, 0, 0};
const QColor kBlue{0, 0, 200};
const QColor kGreen{0, 200, 0};

// The portrait fields as the reader leaves them: 8 bytes, zero-filled.
CharacterRecord recordWithPortraits(const std::string& small, const std::string& large) {
    // min() keeps the unsigned subtraction from wrapping round: "ABCD" gets 4 zero bytes, while a
    // name over 8 letters gets none and is not cut.
    CharacterRecord record;
    record.SmallPortrait = small + std::string(8 - std::min<std::size_t>(8, small.size()), '\0');
    record.LargePortrait = large + std::string(8 - std::min<std::size_t>(8, large.size()), '\0');
    return record;
}

QStringList entries(const QListWidget& list) {
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << list.item(i)->text();
    return names;
}

// QImage compares unequal when the formats differ, so both sides of a comparison are brought to
// RGB32.
QImage shown(const QLabel& preview) {
    return preview.pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage placeholder(int number) {
    return ImageList1(number).toImage().convertToFormat(QImage::Format_RGB32);
}

class PortraitsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game_.isValid());
        // Placeholders 28 (large) and 29 (small) must load: two null images compare equal, so
        // without them the placeholder checks could pass with nothing shown.
        ASSERT_FALSE(ImageList1(28).isNull());
        ASSERT_FALSE(ImageList1(29).isNull());
        window_.resize(panel_.size());
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }

    fs::path gameDirectory() const { return fs::path(game_.path().toStdString()); }

    // A picture of one colour, written as a Windows bitmap.
    fs::path writePicture(const std::string& folder, const std::string& name, QSize size,
                          const QColor& colour) {
        const fs::path dir = gameDirectory() / folder;
        fs::create_directories(dir);
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const fs::path file = dir / name;
        // The format is named because some tests use endings such as .txt, from which save() could
        // not tell it. A helper that returns a value cannot use ASSERT, hence EXPECT.
        EXPECT_TRUE(image.save(QString::fromStdString(file.string()), "BMP"));
        return file;
    }

    static QImage picture(QSize size, const QColor& colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }

    // Sends a mouse click to the middle of the entry. The entry is scrolled into view first, as
    // one outside the viewport has no place to click. A failed ASSERT leaves this helper only; the
    // calling test goes on.
    void click(QListWidget& list, const QString& name) {
        const QList<QListWidgetItem*> found = list.findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        list.scrollToItem(found.front());
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(found.front()).center());
    }

    // The order of the members matters: panel_ needs window_ to exist, and being destroyed first
    // it takes itself off its parent. If window_ went first, it would delete panel_ as its child,
    // although panel_ is a member and was not created with new.
    QTemporaryDir game_;
    QWidget window_;
    PortraitsPanel panel_{&window_};
};

// A name has to end in S.bmp or L.bmp, in either case, so adangelm.bmp, x.bmps and xS.bmp.txt go
// into neither list. The order ignores case too: by character codes "Bs.bmp" would come before
// "adangels.bmp".
TEST_F(PortraitsPanelTest, ListsOnlyTheOrdinaryFilesOfEachKindWithoutRegardToCase) {
    for (const char* name : {"adangels.bmp", "NALIAS.BMP", "Bs.bmp", "bigl.bmp", "NALIAL.BMP",
                             "adangelm.bmp", "notes.txt", "x.bmps", "xS.bmp.txt"})
        writePicture("Portraits", name, {4, 4}, kRed);
    fs::create_directory(gameDirectory() / "Portraits" / "folderS.bmp");
    ASSERT_TRUE(panel_.pointListsAt(gameDirectory() / "Portraits"));
    EXPECT_EQ(entries(*panel_.filPortraitS), (QStringList{"adangels.bmp", "Bs.bmp", "NALIAS.BMP"}));
    EXPECT_EQ(entries(*panel_.filPortraitL), (QStringList{"bigl.bmp", "NALIAL.BMP"}));
}

TEST_F(PortraitsPanelTest, AFolderThatIsNotThereLeavesTheListsAsTheyWere) {
    writePicture("Portraits", "oneS.bmp", {4, 4}, kRed);
    ASSERT_TRUE(panel_.pointListsAt(gameDirectory() / "Portraits"));
    EXPECT_FALSE(panel_.pointListsAt(gameDirectory() / "Nowhere"));
    EXPECT_EQ(entries(*panel_.filPortraitS), QStringList{"oneS.bmp"});
}

TEST_F(PortraitsPanelTest, ACharacterShowsItsStoredNamesAndPicturesFromPortraits) {
    writePicture("Portraits", "ABCD.bmp", {38, 60}, kRed);
    writePicture("Portraits", "ABCDL.bmp", {110, 170}, kBlue);
    writePicture("Portraits", "otherS.bmp", {38, 60}, kGreen);
    CharacterRecord record = recordWithPortraits("ABCD", "ABCDL");
    // The first flag says that the names are raw fields: the zero bytes go, ".bmp" is added and
    // the result is written back, so "ABCD" becomes "ABCD.bmp" in label and record. The second
    // flag picks Portraits, or Override when false.
    panel_.showPortraits(record, true, gameDirectory(), true);

    EXPECT_EQ(panel_.lblPortraitS->text(), "ABCD.bmp");
    EXPECT_EQ(panel_.lblPortraitL->text(), "ABCDL.bmp");
    EXPECT_EQ(record.SmallPortrait, "ABCD.bmp");
    EXPECT_EQ(record.LargePortrait, "ABCDL.bmp");
    EXPECT_EQ(shown(*panel_.imgPortraitS), picture({38, 60}, kRed));
    EXPECT_EQ(shown(*panel_.imgPortraitL), picture({110, 170}, kBlue));
    // ABCD.bmp is shown as the character's portrait but not listed, since it does not end in
    // S.bmp.
    EXPECT_EQ(entries(*panel_.filPortraitS), QStringList{"otherS.bmp"});
    EXPECT_EQ(entries(*panel_.filPortraitL), QStringList{"ABCDL.bmp"});

    // Saved without a click, the same four letters are stored again.
    CharacterRecord captured;
    // The names come from what the panel shows, not from a chosen entry: ABCD.bmp is not in the
    // list at all. The Ref fields get the name without ".bmp".
    panel_.capturePortraits(captured);
    EXPECT_EQ(captured.SmallPortrait, "ABCD.bmp");
    EXPECT_EQ(captured.SmallPortraitRef, "ABCD");
    EXPECT_EQ(captured.LargePortraitRef, "ABCDL");
}

TEST_F(PortraitsPanelTest, ACreatureTakesItsPicturesFromOverrideAndAClickPreviewsFromThere) {
    // Both folders hold the same names, so the colour alone tells that the pictures come from
    // Override.
    for (const char* folder : {"Portraits", "Override"}) {
        const QColor colour = std::string(folder) == "Override" ? kGreen : kRed;
        writePicture(folder, "MINSCS.bmp", {38, 60}, colour);
        writePicture(folder, "MINSCL.bmp", {110, 170}, colour);
        writePicture(folder, "JAHEIS.bmp", {54, 84}, colour);
    }
    CharacterRecord record = recordWithPortraits("MINSCS", "MINSCL");
    panel_.showPortraits(record, true, gameDirectory(), false);
    EXPECT_EQ(shown(*panel_.imgPortraitS), picture({38, 60}, kGreen));
    EXPECT_EQ(shown(*panel_.imgPortraitL), picture({110, 170}, kGreen));
    ASSERT_EQ(entries(*panel_.filPortraitS), (QStringList{"JAHEIS.bmp", "MINSCS.bmp"}));

    click(*panel_.filPortraitS, "JAHEIS.bmp");
    EXPECT_EQ(panel_.lblPortraitS->text(), "JAHEIS.bmp");
    EXPECT_EQ(shown(*panel_.imgPortraitS), picture({54, 84}, kGreen));
    EXPECT_EQ(panel_.lblPortraitL->text(), "MINSCL.bmp"); // the other side is untouched
    EXPECT_EQ(record.SmallPortrait, "MINSCS.bmp");        // nothing reaches the record yet

    // Until this call the click has changed the panel only, so a save has to capture first.
    panel_.capturePortraits(record);
    EXPECT_EQ(record.SmallPortraitRef, "JAHEIS");
}

TEST_F(PortraitsPanelTest, AMissingLargeBitmapShowsBothPlaceholdersAndKeepsNamesAndFolder) {
    writePicture("Portraits", "ABCDS.bmp", {38, 60}, kRed);
    writePicture("Portraits", "ABCDL.bmp", {110, 170}, kRed);
    CharacterRecord character = recordWithPortraits("ABCDS", "ABCDL");
    panel_.showPortraits(character, true, gameDirectory(), true);
    ASSERT_EQ(entries(*panel_.filPortraitS), QStringList{"ABCDS.bmp"});

    // One missing picture is enough for both placeholders, though CRES.bmp exists. The labels
    // already show the new names, while the lists stay on the folder of the character shown
    // before; OTHERL.bmp would appear if they had moved to Override.
    writePicture("Override", "CRES.bmp", {38, 60}, kGreen);
    writePicture("Override", "OTHERL.bmp", {38, 60}, kGreen);
    CharacterRecord creature = recordWithPortraits("CRES", "CREL");
    panel_.showPortraits(creature, true, gameDirectory(), false);
    EXPECT_EQ(shown(*panel_.imgPortraitL), placeholder(28));
    EXPECT_EQ(shown(*panel_.imgPortraitS), placeholder(29));
    EXPECT_EQ(panel_.lblPortraitS->text(), "CRES.bmp");
    EXPECT_EQ(panel_.lblPortraitL->text(), "CREL.bmp");
    EXPECT_EQ(entries(*panel_.filPortraitS), QStringList{"ABCDS.bmp"});
    EXPECT_EQ(entries(*panel_.filPortraitL), QStringList{"ABCDL.bmp"});
}

TEST_F(PortraitsPanelTest, AnEmptyNameShowsDotBmpAndThePlaceholders) {
    // Here the small name is empty and the large picture exists, so the rule holds in the other
    // direction as well: both previews turn to placeholders.
    writePicture("Override", "BIGL.bmp", {110, 170}, kBlue);
    CharacterRecord record = recordWithPortraits("", "BIGL");
    panel_.showPortraits(record, true, gameDirectory(), false);
    EXPECT_EQ(panel_.lblPortraitS->text(), ".bmp");
    EXPECT_EQ(shown(*panel_.imgPortraitL), placeholder(28));
    EXPECT_EQ(shown(*panel_.imgPortraitS), placeholder(29));
}

TEST_F(PortraitsPanelTest, FolderAndFileAreFoundWithoutRegardToCase) {
    // The panel is asked for "ABCDS.bmp" in "Portraits", which on a case-sensitive file system are
    // other names than these. The list keeps the spelling on disk.
    writePicture("portraits", "abcds.BMP", {38, 60}, kRed);
    writePicture("portraits", "AbcdL.bmp", {110, 170}, kBlue);
    CharacterRecord record = recordWithPortraits("ABCDS", "ABCDL");
    panel_.showPortraits(record, true, gameDirectory(), true);
    EXPECT_EQ(shown(*panel_.imgPortraitS), picture({38, 60}, kRed));
    EXPECT_EQ(shown(*panel_.imgPortraitL), picture({110, 170}, kBlue));
    EXPECT_EQ(entries(*panel_.filPortraitS), QStringList{"abcds.BMP"});
}

TEST_F(PortraitsPanelTest, AResetShowsTheNamesAsTheyAre) {
    writePicture("Portraits", "XS.bmp", {38, 60}, kRed);
    writePicture("Portraits", "XL.bmp", {110, 170}, kBlue);
    CharacterRecord record;
    record.SmallPortrait = "XS.bmp";
    record.LargePortrait = "XL.bmp";
    // With false the names count as finished; adding the ending again would give "XS.bmp.bmp".
    panel_.showPortraits(record, false, gameDirectory(), true);
    EXPECT_EQ(panel_.lblPortraitS->text(), "XS.bmp");
    EXPECT_EQ(record.SmallPortrait, "XS.bmp");
    EXPECT_EQ(shown(*panel_.imgPortraitL), picture({110, 170}, kBlue));
}

TEST_F(PortraitsPanelTest, AClickedFileThatIsNoPictureShowsThePlaceholderAndIsChosen) {
    writePicture("Portraits", "goodS.bmp", {38, 60}, kRed);
    std::ofstream(gameDirectory() / "Portraits" / "brokeS.bmp") << "not a picture";
    ASSERT_TRUE(panel_.pointListsAt(gameDirectory() / "Portraits"));
    click(*panel_.filPortraitS, "goodS.bmp");
    ASSERT_EQ(shown(*panel_.imgPortraitS), picture({38, 60}, kRed));
    click(*panel_.filPortraitS, "brokeS.bmp");
    EXPECT_EQ(shown(*panel_.imgPortraitS), placeholder(29));
    EXPECT_EQ(panel_.lblPortraitS->text(), "brokeS.bmp");
}

// A name the file's 8 bytes cannot hold would be cut without a word: such a file is listed
// greyed with the reason as its tool tip, and a click does not choose it.
TEST_F(PortraitsPanelTest, ANameThatDoesNotFitIsGreyedAndCannotBeChosen) {
    // 11 letters are too many and 8 just fit. ŁUKASZL has 7, so its length is no obstacle; it is
    // refused for its first letter.
    writePicture("Portraits", "LONGERNAMEL.bmp", {110, 170}, kBlue);
    writePicture("Portraits", "EIGHTCHL.bmp", {110, 170}, kRed);
    writePicture("Portraits", "ŁUKASZL.bmp", {110, 170}, kGreen);
    ASSERT_TRUE(panel_.pointListsAt(gameDirectory() / "Portraits"));
    // A known text to start from, so that a click on a greyed entry that changed the label would
    // show.
    panel_.lblPortraitL->setText(QStringLiteral("BEFOREL.bmp"));
    const struct {
        const char* name;
        const char* toolTip; // empty: a portrait that can be chosen
    } cases[] = {
        {"LONGERNAMEL.bmp",
         "This name is longer than the 8 letters a portrait name can hold (without \".bmp\")."},
        {"ŁUKASZL.bmp", "This name holds a letter that a BG2 file cannot hold."},
        {"EIGHTCHL.bmp", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        QListWidgetItem* item = panel_.filPortraitL->findItems(name, Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->toolTip(), QString::fromUtf8(c.toolTip));
        EXPECT_EQ(item->flags().testFlag(Qt::ItemIsEnabled), *c.toolTip == '\0');
        const QString before = panel_.lblPortraitL->text();
        click(*panel_.filPortraitL, name);
        EXPECT_EQ(panel_.lblPortraitL->text(), *c.toolTip == '\0' ? name : before);
    }
}

// The arrow keys preview and choose the file they reach, as a click does; greyed files are
// passed over.
TEST_F(PortraitsPanelTest, ArrowKeysPreviewTheFileTheyReach) {
    writePicture("Portraits", "AS.bmp", {38, 60}, kRed);
    // Sorts between the other two and is greyed for its length, so Down has to go from AS past it
    // to CS, and Up the same way back.
    writePicture("Portraits", "BLONGERNAMES.bmp", {38, 60}, kGreen);
    writePicture("Portraits", "CS.bmp", {38, 60}, kBlue);
    ASSERT_TRUE(panel_.pointListsAt(gameDirectory() / "Portraits"));
    click(*panel_.filPortraitS, "AS.bmp");
    ASSERT_EQ(panel_.lblPortraitS->text(), "AS.bmp");
    QTest::keyClick(panel_.filPortraitS, Qt::Key_Down);
    EXPECT_EQ(panel_.lblPortraitS->text(), "CS.bmp");
    EXPECT_EQ(shown(*panel_.imgPortraitS), picture({38, 60}, kBlue));
    QTest::keyClick(panel_.filPortraitS, Qt::Key_Up);
    EXPECT_EQ(panel_.lblPortraitS->text(), "AS.bmp");
    EXPECT_EQ(shown(*panel_.imgPortraitS), picture({38, 60}, kRed));
}

TEST_F(PortraitsPanelTest, LaysOutListsPreviewsAndLabelsLeftToRight) {
    // A twip is 1/1440 inch, so at 96 dots per inch 15 of them make a pixel and the panel is 401
    // by 200.
    const auto twips = [this](int value) { return twipsToPixels(panel_, value); };
    EXPECT_EQ(panel_.size(), QSize(twips(6015), twips(3000)));
    EXPECT_EQ(panel_.imgPortraitS->size(), QSize(twips(630), twips(960)));
    EXPECT_EQ(panel_.imgPortraitL->size(), QSize(twips(1575), twips(2295)));
    EXPECT_EQ(panel_.imgPortraitS->frameShape(), QFrame::Box);
    EXPECT_EQ(panel_.imgPortraitL->frameShape(), QFrame::Box);
    // The small picture is drawn at its own size and the large one is stretched to its label, so
    // large portraits of other sizes still show whole.
    EXPECT_FALSE(panel_.imgPortraitS->hasScaledContents());
    EXPECT_TRUE(panel_.imgPortraitL->hasScaledContents());

    const QWidget* order[] = {panel_.filPortraitS, panel_.imgPortraitS, panel_.imgPortraitL,
                              panel_.filPortraitL};
    // right() is the last column inside a widget, so neighbours may share at most that one column.
    for (int i = 0; i + 1 < 4; ++i)
        EXPECT_LE(order[i]->geometry().right(), order[i + 1]->geometry().left()) << i;
    // Direct children only, because geometry() is relative to the parent: a list's viewport would
    // be measured from the list.
    for (const QWidget* child : panel_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(panel_.rect().contains(child->geometry())) << child->objectName().toStdString();

    // The numbers run against the layout: 1 is the small heading on the left, 0 the large one on
    // the right.
    auto* small = panel_.findChild<QLabel*>("lblPortrait_1");
    auto* large = panel_.findChild<QLabel*>("lblPortrait_0");
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(small->text(), "Small ----->");
    EXPECT_EQ(large->text(), "<---- Large");
    EXPECT_LT(small->geometry().bottom(), panel_.filPortraitS->y());
    EXPECT_LT(large->geometry().bottom(), panel_.filPortraitL->y());
    EXPECT_GT(panel_.lblPortraitS->y(), panel_.filPortraitS->geometry().bottom());
    EXPECT_GT(panel_.lblPortraitL->y(), panel_.filPortraitL->geometry().bottom());
}

// Real portraits of game mods: 24-bit and 8-bit paletted, small and large.
// Real portraits of game mods: 24-bit and 8-bit paletted, small and large, under names a
// portrait field can hold.
TEST_F(PortraitsPanelTest, RealPortraitsAreListedAndPreviewed) {
    const fs::path corpus = fs::path(TAVRIN_CORPUS_DIR) / "bmp";
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    // The copies get names of at most 8 letters, since under their own names the files would be
    // listed greyed.
    const struct {
        const char* real;
        const char* asPortrait;
    } files[] = {{"aurenaseph_aurens.bmp", "AURENS.bmp"},
                 {"gavin_b_gavin2s.bmp", "GAVIN2S.bmp"},
                 {"gavin_b_gavins.bmp", "GAVINS.bmp"},
                 {"aurenaseph_aurenl.bmp", "AURENL.bmp"},
                 {"gavin_b_gavinl.bmp", "GAVINL.bmp"}};
    const fs::path portraits = gameDirectory() / "Portraits";
    fs::create_directories(portraits);
    for (const auto& file : files)
        fs::copy_file(corpus / file.real, portraits / file.asPortrait);
    ASSERT_TRUE(panel_.pointListsAt(portraits));
    EXPECT_EQ(entries(*panel_.filPortraitS),
              (QStringList{"AURENS.bmp", "GAVIN2S.bmp", "GAVINS.bmp"}));
    EXPECT_EQ(entries(*panel_.filPortraitL), (QStringList{"AURENL.bmp", "GAVINL.bmp"}));
    for (const QString& name : entries(*panel_.filPortraitS)) {
        click(*panel_.filPortraitS, name);
        EXPECT_EQ(panel_.imgPortraitS->pixmap().size(), QSize(38, 60)) << name.toStdString();
    }
    for (const QString& name : entries(*panel_.filPortraitL)) {
        click(*panel_.filPortraitL, name);
        // pixmap() returns the picture as it was set, not as scaled into the label, so the full
        // 210 by 330 is expected.
        EXPECT_EQ(panel_.imgPortraitL->pixmap().size(), QSize(210, 330)) << name.toStdString();
    }
    // The names the mods gave them are too long to be chosen.
    ASSERT_TRUE(panel_.pointListsAt(corpus));
    // Without an entry the loop below would check nothing and pass.
    ASSERT_FALSE(entries(*panel_.filPortraitS).isEmpty());
    for (int i = 0; i < panel_.filPortraitS->count(); ++i)
        EXPECT_FALSE(panel_.filPortraitS->item(i)->flags().testFlag(Qt::ItemIsEnabled));
}

} // namespace
} // namespace tavrin
