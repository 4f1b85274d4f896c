/*
 * Exercises the path dialog and the functions under it, which join a folder and a name, list the
 * programs in a folder and refuse paths that a launch record cannot hold. The dialog tests share a
 * fixture with a temporary root holding an empty Games folder and a Tools folder with one program.
 * A test builds its own dialog on that root, works its controls and reads back the folder, the
 * lists and the messages. A message's answer has to be queued before the action that raises it,
 * and the fixture checks at the end that none is left over.
 */
#include "launcher/frm_path.h"

#include "tests/model/builders.h"
#include "tests/support/scripted_ui.h"
#include "widgets/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

struct JoinCase {
    const char* folder;
    const char* name;
    const char* path;
};

class JoinFolderAndName : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinFolderAndName, PutsOneSeparatorBetween) {
    EXPECT_EQ(joinFolderAndName(GetParam().folder, GetParam().name), GetParam().path);
}

// The root already ends in a separator, so "/" and "x.exe" give "/x.exe" and not "//x.exe";
// "/opt/bin" gets one added, and "/opt/bin/" keeps the one it has.
INSTANTIATE_TEST_SUITE_P(Folders, JoinFolderAndName,
                         ::testing::Values(JoinCase{"/", "x.exe", "/x.exe"},
                                           JoinCase{"/opt/bin", "x.exe", "/opt/bin/x.exe"},
                                           JoinCase{"/opt/bin/", "x", "/opt/bin/x"}));

TEST(ProgramFilesOf, ListsExecutableFilesAndExeNamesInAnyCase) {
    TempDir folder;
    for (const char* name : {"b.exe", "A.Exe", "C.EXE", "script", "notes.txt", ".hidden.exe"})
        writeFile(folder / name, "x");
    // This name has no ending, so the owner's execute permission is what puts it on the list.
    fs::permissions(folder / "script", fs::perms::owner_all);
    fs::create_directory(folder / "sub.exe");
    // The order ignores case; a comparison by character code would put C.EXE before b.exe. Left
    // out are notes.txt, the hidden file in spite of its ending, and sub.exe, which is a folder.
    EXPECT_EQ(programFilesOf(QString::fromStdString(folder.path().string())),
              (QStringList{"A.Exe", "b.exe", "C.EXE", "script"}));
}

class FrmPathTest : public ::testing::Test {
protected:
    FrmPathTest() {
        fs::create_directory(root_ / "Games");
        fs::create_directory(root_ / "Tools");
        writeFile(root_ / "Tools" / "fix.exe", "MZ");
    }
    ~FrmPathTest() override { EXPECT_TRUE(ui_.allAnswersUsed()); }
    QString rootText() const { return QString::fromStdString(root_.path().string()); }

    TempDir root_;
    ScriptedUi ui_;
    // A marker text: while it still reads "kept", the dialog has given no answer.
    QString PathChoice_ = QStringLiteral("kept");
};

TEST_F(FrmPathTest, ControlsStandAtTheirPlaces) {
    FrmPath dialog(ui_, PathChoice_, nullptr, {rootText()});
    EXPECT_EQ(dialog.windowTitle(), "Path to Application");
    EXPECT_EQ(dialog.size(), twipsRect(dialog, 0, 0, 4950, 2925).size());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    // Left, top, width and height in twips. The left column ends at 2415 and the right one begins
    // at 2520, which leaves a gap of 105.
    const std::pair<QWidget*, QRect> places[] = {
        {dialog.filPath, twipsRect(dialog, 0, 0, 2415, 1650)},
        {dialog.chkPath, twipsRect(dialog, 120, 1680, 2295, 375)},
        {dialog.cmdPath, twipsRect(dialog, 0, 2100, 2415, 375)},
        {dialog.cmdPathCancel, twipsRect(dialog, 0, 2520, 2040, 375)},
        {dialog.cmdPathHelp, twipsRect(dialog, 2055, 2520, 360, 375)},
        {dialog.drvPath, twipsRect(dialog, 2520, 0, 2415, 315)},
        {dialog.dirPath, twipsRect(dialog, 2520, 360, 2415, 2565)},
    };
    for (const auto& [control, place] : places)
        EXPECT_EQ(control->geometry(), place) << control->objectName().toStdString();
    EXPECT_EQ(dialog.chkPath->text(), "Check here to clear this button.");
    EXPECT_TRUE(dialog.chkPath->font().bold());
    // The whole caption is seen: the box's own size hint fits in its width.
    EXPECT_LE(dialog.chkPath->sizeHint().width(), dialog.chkPath->width());
    EXPECT_EQ(dialog.cmdPath->text(), "Set &Path");
    EXPECT_EQ(dialog.cmdPathCancel->text(), "&Cancel");
    EXPECT_EQ(dialog.cmdPathHelp->text(), "?");
    EXPECT_EQ(PathChoice_, "kept"); // opening the dialog does not change the answer
}

TEST_F(FrmPathTest, FolderListGoesDownAndTheFileListFollows) {
    FrmPath dialog(ui_, PathChoice_, nullptr, {rootText()});
    ASSERT_TRUE(dialog.setFolder(rootText()));
    EXPECT_EQ(dialog.filPath->count(), 0);
    // Matching by the ending, like trimmed() below, allows for blanks in front of a folder's name.
    const auto tools = dialog.dirPath->findItems(QStringLiteral("Tools"), Qt::MatchEndsWith);
    ASSERT_EQ(tools.size(), 1);
    // Emitted by hand, so the test does not depend on which gesture activates an item in the
    // current style.
    emit dialog.dirPath->itemActivated(tools[0]);
    EXPECT_EQ(dialog.folder(), rootText() + "/Tools");
    ASSERT_EQ(dialog.filPath->count(), 1);
    EXPECT_EQ(dialog.filPath->item(0)->text(), "fix.exe");
    EXPECT_EQ(dialog.dirPath->currentItem()->text().trimmed(), "Tools");
    EXPECT_FALSE(dialog.setFolder(rootText() + "/missing"));
    EXPECT_EQ(dialog.folder(), rootText() + "/Tools");
}

TEST_F(FrmPathTest, ADriveThatCannotBeOpenedLeavesTheFolderWhereItWas) {
    FrmPath dialog(ui_, PathChoice_, nullptr, {rootText(), rootText() + "/gone"});
    ASSERT_TRUE(dialog.setFolder(rootText() + "/Tools"));
    EXPECT_EQ(dialog.drvPath->currentIndex(), 0);
    ui_.answerMessage(MessageAnswer::Ok);
    // The message comes up inside this call. Afterwards both the folder and the drive list must be
    // back at the first entry.
    dialog.drvPath->setCurrentIndex(1);
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text, "There was a problem, try again.");
    EXPECT_EQ(ui_.messages()[0].title, "Ooops");
    EXPECT_EQ(ui_.messages()[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(dialog.folder(), rootText() + "/Tools");
    EXPECT_EQ(dialog.drvPath->currentIndex(), 0);
}

TEST_F(FrmPathTest, ADriveChosenOpensItsFolder) {
    FrmPath dialog(ui_, PathChoice_, nullptr, {rootText() + "/Games", rootText() + "/Tools"});
    dialog.drvPath->setCurrentIndex(1);
    EXPECT_EQ(dialog.folder(), rootText() + "/Tools");
    EXPECT_EQ(dialog.filPath->count(), 1);
}

TEST_F(FrmPathTest, HelpButtonExplainsAndTheDialogStays) {
    FrmPath dialog(ui_, PathChoice_, nullptr, {rootText()});
    // Without this isVisible() would be false from the start, and the check below would prove
    // nothing.
    dialog.show();
    ui_.answerMessage(MessageAnswer::Ok);
    dialog.cmdPathHelp->click();
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text, "Set the path to the application you wish\r\n"
                                      "to correspond to the Launch button which\r\n"
                                      "you selected.");
    EXPECT_EQ(ui_.messages()[0].title, "Set Application Path");
    EXPECT_EQ(ui_.messages()[0].icon, MessageIcon::Information);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(PathChoice_, "kept");
}

TEST(PathRefusal, RecordHoldsUpTo99CharactersOfItsCodePage) {
    EXPECT_FALSE(refusalOf(QString(99, QLatin1Char('a'))));
    ASSERT_TRUE(refusalOf(QString(100, QLatin1Char('a'))));
    EXPECT_EQ(refusalOf(QString(100, QLatin1Char('a')))->title, "Path Too Long");
    // Both paths are far below 99 characters, so the letters alone decide: the accented Latin one
    // can be kept, the Cyrillic one cannot.
    EXPECT_FALSE(refusalOf(QStringLiteral("/opt/caf\u00e9/run")));
    ASSERT_TRUE(refusalOf(QStringLiteral("/opt/\u0436/run")));
    EXPECT_EQ(refusalOf(QStringLiteral("/opt/\u0436/run"))->title, "Path Not Kept");
}

} // namespace
} // namespace tavrin::testing
