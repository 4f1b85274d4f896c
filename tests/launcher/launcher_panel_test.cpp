/*
 * Drives the launcher panel with simulated mouse and key events and checks what reaches its
 * services: questions, program starts, stored records and logged callbacks. The fixture places the
 * panel in a shown section and fills a folder with programs and with entries that must not be
 * listed. A left click leads to a program start or a message; a right click opens the modal path
 * dialog, which may lead on to a caption prompt and a changed record. That dialog blocks the
 * click, so its handling and the scripted answers have to be queued beforehand.
 */
#include "launcher/frm_path.h"
#include "launcher/launcher_panel.h"

#include "platform/qt_platform.h"
#include "tests/launcher/launcher_fakes.h"
#include "tests/model/builders.h"
#include "tests/support/fake_platform.h"
#include "tests/support/scripted_ui.h"
#include "widgets/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

// Finds the entry by its exact text and clicks it through the viewport, since a list gives its
// item rectangles in viewport coordinates. With `twice` the double click follows a single one, as
// it does under a real mouse. A failed ASSERT leaves this function only; the caller goes on.
void clickFile(FrmPath& dialog, const QString& name, bool twice = false) {
    const auto found = dialog.filPath->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    const QPoint at = dialog.filPath->visualItemRect(found[0]).center();
    QTest::mouseClick(dialog.filPath->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(dialog.filPath->viewport(), Qt::LeftButton, {}, at);
}

class LauncherTest : public ::testing::Test {
protected:
    LauncherTest() {
        section_.setObjectName(QStringLiteral("fraSection_8"));
        section_.setGeometry(twipsRect(section_, 0, 0, 6015, 3000));
        panel_ = new LauncherPanel(&section_, services());
        section_.show();
        // The tests send mouse events and ask about visibility, so the section must really be on
        // the screen before they begin.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&section_));
        fs::create_directory(programs_ / "bin");
        writeFile(programs_ / "bin" / "prog", "#!/bin/sh\n");
        fs::permissions(programs_ / "bin" / "prog", fs::perms::owner_all);
        writeFile(programs_ / "bin" / "game.EXE", "MZ");
        writeFile(programs_ / "bin" / "notes.txt", "not a program");
        // This folder has a program's ending and notes.txt has neither the ending nor the
        // permission. The path dialog is expected to list just game.EXE and prog from here.
        fs::create_directory(programs_ / "bin" / "folder.exe");
    }
    ~LauncherTest() override { EXPECT_TRUE(ui_.allAnswersUsed()); }

    // Every call ties a new set of services to the same fixture members, so a second panel built
    // from it shares the records and the event log with the first. The callbacks write "click",
    // "question" and "exit" into one list, which lets a test compare their order as well as their
    // number.
    LauncherServices services() {
        return {ui_,
                platform_,
                records_,
                [this] { events_.push_back("click"); },
                [this] { return game_.path(); },
                [this] {
                    events_.push_back("question");
                    return exitAnswer_;
                },
                [this] { events_.push_back("exit"); },
                &section_};
    }

    QString binFolder() const { return QString::fromStdString((programs_ / "bin").string()); }

    // Runs `act` on the path dialog once it is shown; a dialog still open afterwards fails.
    void onPathDialog(std::function<void(FrmPath&)> act) {
        // The timer needs a running event loop, and the one that serves it is the dialog's own,
        // entered by the right click which the test makes next. Call this before release():
        // afterwards the test would already be stuck in the open dialog. The action is moved into
        // the lambda because it runs after this function has returned.
        QTimer::singleShot(0, [act = std::move(act)] {
            // The cast gives null when no window is modal and also when the modal one is of
            // another type.
            auto* dialog = qobject_cast<FrmPath*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << "no path dialog";
            act(*dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the path dialog stayed open";
                // Ends the modal loop. Without it release() would not return, and the run would
                // hang instead of failing.
                dialog->reject();
            }
        });
    }
    // Sends a full click, press and release, to the middle of button i. When it opens the path
    // dialog, it returns only after the dialog and the questions that follow it are finished.
    void release(int i, Qt::MouseButton button) {
        LaunchLabel* label = panel_->lblLaunch.at(static_cast<std::size_t>(i));
        QTest::mousePress(label, button, {}, label->rect().center());
        QTest::mouseRelease(label, button, {}, label->rect().center());
    }
    // Prompts take these answers in the order given. One that is not used fails the test in the
    // fixture's destructor.
    void answerCaptions(std::initializer_list<QString> answers) {
        for (const QString& answer : answers)
            ui_.answerPrompt(answer);
    }

    // Members are destroyed in reverse order, so the section and the panel inside it go first,
    // while the fakes and the event log they were given still exist.
    ScriptedUi ui_;
    FakePlatform platform_;
    FakeRecords records_;
    TempDir game_;
    TempDir programs_;
    std::vector<std::string> events_;
    bool exitAnswer_ = true; // the exit question's answer: Yes
    QWidget section_;
    // A child of section_, which deletes it; the fixture must not.
    LauncherPanel* panel_ = nullptr;
};

// A label's object name, its place in twips and its text before any record is loaded.
struct ControlPlace {
    const char* name;
    int left, top, width, height;
    const char* text;
};

TEST_F(LauncherTest, ControlsStandAtTheirPlacesWithTheirTexts) {
    // The title is there twice, the black copy 30 twips to the right of the white one and 20 below
    // it. The two columns are not quite level: button 2 stands at 1320 and button 7 beside it at
    // 1305, and both values are held as they are.
    const ControlPlace places[] = {
        {"lblLauncher_1", 0, 70, 6015, 375, "Ravenhold Launcher"},
        {"lblLauncher_0", 30, 90, 6015, 375, "Ravenhold Launcher"},
        {"lblLaunch_0", 140, 495, 2835, 330, "Baldur's Gate II"},
        {"lblLaunch_1", 140, 900, 2835, 330, "- empty -"},
        {"lblLaunch_2", 140, 1320, 2835, 330, "- empty -"},
        {"lblLaunch_3", 140, 1710, 2835, 330, "- empty -"},
        {"lblLaunch_4", 140, 2100, 2835, 330, "- empty -"},
        {"lblLaunch_5", 3040, 495, 2835, 330, "- empty -"},
        {"lblLaunch_6", 3040, 900, 2835, 330, "- empty -"},
        {"lblLaunch_7", 3040, 1305, 2835, 330, "- empty -"},
        {"lblLaunch_8", 3040, 1710, 2835, 330, "- empty -"},
        {"lblLaunch_9", 3040, 2100, 2835, 330, "- empty -"},
        {"lblLauncherDir", 0, 2640, 6015, 255, "Right-click on a button to configure."},
    };
    EXPECT_EQ(panel_->geometry(), section_.rect());
    for (const ControlPlace& c : places) {
        SCOPED_TRACE(c.name);
        auto* label = section_.findChild<QLabel*>(QString::fromLatin1(c.name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->geometry(), twipsRect(*label, c.left, c.top, c.width, c.height));
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    }
    EXPECT_EQ(panel_->lblLauncher[1]->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(panel_->lblLauncher[0]->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_DOUBLE_EQ(panel_->lblLauncher[1]->font().pointSizeF(), 13.5);
    EXPECT_TRUE(panel_->lblLauncherDir->font().bold());
    for (int i = 0; i < kLaunchButtons; ++i) {
        SCOPED_TRACE(i);
        const LaunchLabel* button = panel_->lblLaunch.at(static_cast<std::size_t>(i));
        // The outline has the very rectangle of its button, so a change to one place has to be
        // made to the other.
        EXPECT_EQ(panel_->shaLaunch.at(static_cast<std::size_t>(i))->geometry(),
                  button->geometry());
        EXPECT_EQ(panel_->shaLaunch.at(static_cast<std::size_t>(i))->color(),
                  QColor(0x80, 0x80, 0x80));
        EXPECT_EQ(button->palette().color(QPalette::WindowText), QColor(0xC0, 0xC0, 0xC0));
        // Buttons i and i + 5 stand side by side, and 5 is odd, so neighbours in a row differ in
        // colour: 0 takes the even one, 5 the odd one.
        EXPECT_EQ(button->palette().color(QPalette::Window),
                  i % 2 == 0 ? QColor(0x47, 0x38, 0x25) : QColor(0x40, 0x40, 0x40));
        EXPECT_TRUE(button->font().bold());
        EXPECT_EQ(button->font().pointSize(), 12);
    }
}

TEST_F(LauncherTest, LoadShowsAssignedButtonsAndLeavesEmptyCaptionsEmpty) {
    records_.records[3] = {QStringLiteral("/opt/tool"), QStringLiteral("Tool")};
    // A path without a caption: loading leaves this button's text and tooltip alone, and yet
    // LaunchPath() returns the path.
    records_.records[4] = {QStringLiteral("/opt/no-caption"), QString()};
    panel_->lblLaunch[4]->setToolTip(QStringLiteral("before"));
    panel_->LoadLaunchButtons();
    EXPECT_EQ(panel_->lblLaunch[3]->text(), "Tool");
    EXPECT_EQ(panel_->lblLaunch[3]->toolTip(), "/opt/tool");
    EXPECT_EQ(panel_->lblLaunch[4]->text(), "- empty -");
    EXPECT_EQ(panel_->lblLaunch[4]->toolTip(), "before");
    EXPECT_EQ(panel_->LaunchPath(4), "/opt/no-caption");

    // This goes by the path and not by the caption, so button 4 gets its tooltip now. Button 0
    // names Baldur.exe in the game folder although this test puts no such file there.
    panel_->setLaunchToolTips();
    EXPECT_EQ(panel_->lblLaunch[0]->toolTip(),
              QString::fromStdString((game_ / "Baldur.exe").string()));
    EXPECT_EQ(panel_->lblLaunch[4]->toolTip(), "/opt/no-caption");
    EXPECT_EQ(panel_->lblLaunch[5]->toolTip(), "");
}

TEST_F(LauncherTest, PressMoveAndReleaseChangeBorderAndOutlines) {
    LaunchLabel* two = panel_->lblLaunch[2];
    // The pointer visits button 5 first, so the loop below also proves that an outline lit earlier
    // goes back to the idle colour when the pointer moves on.
    QTest::mouseMove(panel_->lblLaunch[5], panel_->lblLaunch[5]->rect().center());
    QTest::mouseMove(two, two->rect().center());
    for (int i = 0; i < kLaunchButtons; ++i)
        EXPECT_EQ(panel_->shaLaunch.at(static_cast<std::size_t>(i))->color(),
                  i == 2 ? kHoverOutline : idleOutlineColor())
            << i;
    // A right press leaves the frame alone. The left press after it draws the box and takes the
    // hover outline away in the same step.
    QTest::mousePress(two, Qt::RightButton, {}, two->rect().center());
    EXPECT_EQ(two->frameShape(), QFrame::NoFrame);
    QTest::mousePress(two, Qt::LeftButton, {}, two->rect().center());
    EXPECT_EQ(two->frameShape(), QFrame::Box);
    EXPECT_EQ(panel_->shaLaunch[2]->color(), idleOutlineColor());
    QTest::mouseMove(two, two->rect().center());
    QTest::mouseMove(panel_->lblLauncherDir, panel_->lblLauncherDir->rect().center());
    EXPECT_EQ(panel_->shaLaunch[2]->color(), idleOutlineColor());
}

TEST_F(LauncherTest, RightClickOnTheGameButtonDoesNothing) {
    bool dialog = false;
    // No dialog is expected here. Should one open all the same, the timer notes it and closes it,
    // so that the test fails and does not hang.
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            dialog = true;
            modal->close();
        }
    });
    release(0, Qt::RightButton);
    // With no modal loop the timer has not fired yet. It has to run here, while the local it
    // captured by reference still exists.
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog);
    EXPECT_TRUE(events_.empty());
    EXPECT_TRUE(ui_.calls().empty());
    EXPECT_TRUE(platform_.started.empty());
}

TEST_F(LauncherTest, GameButtonAsksFirstThenStartsTheGameInItsFolderAndExits) {
    // Written in capitals while the panel speaks of Baldur.exe: the lookup must ignore case and
    // pass on the name as it stands in the folder.
    writeFile(game_ / "BALDUR.EXE", "MZ");
    platform_.startSucceeds = false; // not examined
    release(0, Qt::LeftButton);
    ASSERT_EQ(platform_.started.size(), 1U);
    EXPECT_EQ(platform_.started[0].first, game_ / "BALDUR.EXE");
    EXPECT_EQ(platform_.started[0].second, game_.path());
    // The start was told to fail, and still the exit follows and no message appears. The other
    // buttons do report a failed start.
    EXPECT_EQ(events_, (std::vector<std::string>{"click", "question", "exit"}));
    EXPECT_TRUE(ui_.calls().empty());
}

// A No to the exit question starts nothing: the unsaved work is asked about before the game.
TEST_F(LauncherTest, GameButtonAnsweredNoStartsNothing) {
    // The game is in place, so the No is the one thing that can hold back the start.
    writeFile(game_ / "BALDUR.EXE", "MZ");
    exitAnswer_ = false;
    release(0, Qt::LeftButton);
    EXPECT_TRUE(platform_.started.empty());
    EXPECT_EQ(events_, (std::vector<std::string>{"click", "question"}));
}

TEST_F(LauncherTest, GameButtonWithNoGameSaysSoAndTheEditorStays) {
    ui_.answerMessage(MessageAnswer::Ok);
    release(0, Qt::LeftButton);
    EXPECT_TRUE(platform_.started.empty());
    // The log ends at the click: a missing game is noticed before the exit question, so the player
    // is not asked about leaving for nothing.
    EXPECT_EQ(events_, (std::vector<std::string>{"click"}));
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text,
              QStringLiteral("The game was not found: there is no Baldur.exe in \"%1\".")
                  .arg(QString::fromStdString(game_.path().string())));
    EXPECT_EQ(ui_.messages()[0].title, "Missing File");
}

TEST_F(LauncherTest, UnassignedButtonClicksThenSaysProgramIsNotHere) {
    ui_.answerMessage(MessageAnswer::Ok);
    // No record has been loaded, so this button has no path.
    release(7, Qt::LeftButton);
    EXPECT_EQ(events_, (std::vector<std::string>{"click"}));
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text, "Program is NOT here.");
    EXPECT_EQ(ui_.messages()[0].title, "Missing File");
    EXPECT_EQ(ui_.messages()[0].icon, MessageIcon::Information);
    EXPECT_EQ(ui_.messages()[0].buttons, MessageButtons::Ok);
    EXPECT_TRUE(platform_.started.empty());
}

TEST_F(LauncherTest, AssignedButtonStartsItsProgramOrSaysItIsNotHere) {
    records_.records[2] = {QStringLiteral("/opt/a tool/run"), QStringLiteral("Run")};
    panel_->LoadLaunchButtons();
    release(2, Qt::LeftButton);
    ASSERT_EQ(platform_.started.size(), 1U);
    EXPECT_EQ(platform_.started[0].first, fs::path("/opt/a tool/run"));
    // The program runs in its own folder, and the blank in the path must arrive as it is, neither
    // quoted nor split.
    EXPECT_EQ(platform_.started[0].second, fs::path("/opt/a tool"));
    EXPECT_TRUE(ui_.calls().empty());

    // The message follows from the result of the start. Nothing here creates /opt/a tool/run, and
    // the first click still counted as a success.
    platform_.startSucceeds = false;
    ui_.answerMessage(MessageAnswer::Ok);
    release(2, Qt::LeftButton);
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text, "Program is NOT here.");
}

// On this machine's own program start, a button whose path a shell would misread starts the
// file it names; the same path with no file behind it is not here.
TEST_F(LauncherTest, HostilePathStartsThatProgramOrIsNotHere) {
    // The fake merely notes a start. Whether the path is taken as one name can be seen only when a
    // process is really started.
    QtPlatform realPlatform;
    LauncherServices real = services();
    LauncherPanel panel(&section_,
                        {real.ui, realPlatform, real.records, real.clickSound, real.gameDirectory,
                         real.confirmExit, real.exitSequence, real.owner});
    const fs::path mark = programs_ / "mark";
    // Blanks, both kinds of quotes, a semicolon, $() and backticks are all part of one file name.
    // If a shell read the path, the touch inside it could leave a file called "injected".
    const fs::path program = programs_ / "it's \"a\"; $(touch injected) `x`";
    // The program's one act is to create the mark, so the mark proves that this very file ran.
    writeFile(program, "#!/bin/sh\ntouch '" + mark.string() + "'\n");
    fs::permissions(program, fs::perms::owner_all);
    records_.records[1] = {QString::fromStdString(program.string()), QStringLiteral("Odd")};
    // The same text with " missing" added names no file, so this start has to fail and bring the
    // message.
    records_.records[2] = {QString::fromStdString(program.string() + " missing"),
                           QStringLiteral("Gone")};
    panel.LoadLaunchButtons();

    QTest::mouseClick(panel.lblLaunch[1], Qt::LeftButton, {}, panel.lblLaunch[1]->rect().center());
    // The program runs in a process of its own and may finish after the click has returned. The
    // mark is looked for every 20 ms, for 10 seconds at most.
    QDeadlineTimer deadline(10000);
    while (!fs::exists(mark) && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_TRUE(fs::exists(mark));
    EXPECT_TRUE(ui_.calls().empty());

    ui_.answerMessage(MessageAnswer::Ok);
    QTest::mouseClick(panel.lblLaunch[2], Qt::LeftButton, {}, panel.lblLaunch[2]->rect().center());
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text, "Program is NOT here.");
    // An absence cannot be waited for, so a stray command gets a fixed 100 ms to finish. The name
    // is relative, hence the look into several folders where it could have been created.
    QThread::msleep(100);
    EXPECT_FALSE(fs::exists(programs_ / "bin" / "injected"));
    EXPECT_FALSE(fs::exists(programs_ / "injected"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "injected"));
}

// A caption is asked for until it has 1 to 25 characters; then the record is written and the
// button shows it, and a panel started afresh shows it again from the records.
TEST_F(LauncherTest, AssignedButtonKeepsPathAndCaptionAcrossARestart) {
    onPathDialog([this](FrmPath& dialog) {
        ASSERT_TRUE(dialog.setFolder(binFolder()));
        EXPECT_EQ(dialog.filPath->count(), 2);
        EXPECT_EQ(dialog.filPath->item(0)->text(), "game.EXE");
        EXPECT_EQ(dialog.filPath->item(1)->text(), "prog");
        clickFile(dialog, QStringLiteral("prog"));
        dialog.cmdPath->click();
    });
    const QString longest(25, QLatin1Char('x'));
    // No characters, then 26, then 25: the first two are turned down and the third is the longest
    // that passes, which makes three prompts.
    answerCaptions({QString(), QString(26, QLatin1Char('y')), longest});
    release(3, Qt::RightButton);

    const QString path = binFolder() + "/prog";
    ASSERT_EQ(ui_.calls().size(), 3U);
    // A caption of the wrong length brings the same prompt again with no message between, and the
    // proposed text stays the default, not what was typed before.
    for (const auto& call : ui_.calls()) {
        EXPECT_EQ(call.kind, ScriptedUi::Kind::Prompt);
        EXPECT_EQ(call.text, "Enter a button caption (up to 25 characters).");
        EXPECT_EQ(call.title, "Application Name");
        EXPECT_EQ(call.proposed, "Application Name");
    }
    EXPECT_EQ(records_.log,
              (std::vector<std::string>{"write 3 " + (path + "|" + longest).toStdString()}));
    EXPECT_EQ(panel_->lblLaunch[3]->text(), longest);
    EXPECT_EQ(panel_->lblLaunch[3]->toolTip(), path);
    EXPECT_TRUE(events_.empty()); // a right click plays no sound

    // This panel knows nothing but the shared records, so a caption shown here was stored and not
    // just drawn on the old label.
    LauncherPanel restarted(&section_, services());
    restarted.LoadLaunchButtons();
    EXPECT_EQ(restarted.lblLaunch[3]->text(), longest);
    EXPECT_EQ(restarted.lblLaunch[3]->toolTip(), path);
}

// How the dialog is closed, and what becomes of button 5 assigned before.
struct CloseCase {
    const char* name;
    std::function<void(FrmPath&)> close;
    const char* recordLog; // nullptr: the record is untouched
    // What the panel's PathChoice() reads afterwards: "-1" when the button was cleared, "0" when
    // the dialog was cancelled.
    const char* PathChoice;
};

// LauncherTest already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in that base a second time.
class LauncherCloseTest : public LauncherTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(LauncherCloseTest, DialogAnswerDecidesTheRecord) {
    // Button 5 starts out assigned, so that a clearing shows as a change and a cancel as none.
    records_.records[5] = {QStringLiteral("/opt/old"), QStringLiteral("Old")};
    panel_->LoadLaunchButtons();
    onPathDialog([this](FrmPath& dialog) {
        ASSERT_TRUE(dialog.setFolder(binFolder()));
        GetParam().close(dialog);
    });
    // No caption is queued, as none of these ways of closing should get as far as the prompt.
    release(5, Qt::RightButton);
    if (GetParam().recordLog) {
        EXPECT_EQ(records_.log, (std::vector<std::string>{GetParam().recordLog}));
        EXPECT_EQ(panel_->lblLaunch[5]->text(), "- empty -");
    } else {
        EXPECT_TRUE(records_.log.empty());
        EXPECT_EQ(panel_->lblLaunch[5]->text(), "Old");
    }
    EXPECT_EQ(panel_->PathChoice(), GetParam().PathChoice);
}

INSTANTIATE_TEST_SUITE_P(
    Closes, LauncherCloseTest,
    ::testing::Values(CloseCase{"SetPathWithoutAFileClears", [](FrmPath& d) { d.cmdPath->click(); },
                                "clear 5", "-1"},
                      CloseCase{"CheckBoxClears",
                                [](FrmPath& d) {
                                    // A file is chosen as well, to show that the ticked box
                                    // outweighs it.
                                    clickFile(d, QStringLiteral("prog"));
                                    d.chkPath->setChecked(true);
                                    d.cmdPath->click();
                                },
                                "clear 5", "-1"},
                      CloseCase{"DoubleClickWithTheCheckBoxClears",
                                [](FrmPath& d) {
                                    // The tick has to come first, because the double click closes
                                    // the dialog.
                                    d.chkPath->setChecked(true);
                                    clickFile(d, QStringLiteral("prog"), true);
                                },
                                "clear 5", "-1"},
                      CloseCase{"CancelLeavesTheButton",
                                [](FrmPath& d) {
                                    // The choice made here must be dropped by Cancel.
                                    clickFile(d, QStringLiteral("prog"));
                                    d.cmdPathCancel->click();
                                },
                                nullptr, "0"},
                      CloseCase{"EscapeLeavesTheButton",
                                [](FrmPath& d) { QTest::keyClick(&d, Qt::Key_Escape); }, nullptr,
                                "0"}),
    [](const auto& param) { return std::string(param.param.name); });

// Cancel on the caption prompt cancels the whole configuration; a caption the record cannot
// keep is refused with a message and asked for again.
TEST_F(LauncherTest, CaptionPromptCancelsOrRefusesWhatCannotBeKept) {
    records_.records[6] = {QStringLiteral("/opt/old"), QStringLiteral("Old")};
    panel_->LoadLaunchButtons();
    onPathDialog([this](FrmPath& dialog) {
        ASSERT_TRUE(dialog.setFolder(binFolder()));
        clickFile(dialog, QStringLiteral("prog"));
        dialog.cmdPath->click();
    });
    // The caption is 10 characters long, well within 25, so its last character is the reason for
    // the refusal. The answers are used in this order: the caption, the message about it, then
    // Cancel on the second prompt.
    ui_.answerPrompt(QStringLiteral("Zauberer \u4E16"));
    ui_.answerMessage(MessageAnswer::Ok);
    ui_.cancelPrompt();
    release(6, Qt::RightButton);
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].title, "Caption Not Kept");
    EXPECT_EQ(ui_.messages()[0].text, "The caption holds characters which a launch button "
                                      "cannot keep.\r\nType another caption.");
    // The path had already been accepted in the dialog, but nothing is kept until the caption is
    // accepted too: record, label and path are all as before.
    EXPECT_TRUE(records_.log.empty());
    EXPECT_EQ(panel_->lblLaunch[6]->text(), "Old");
    EXPECT_EQ(panel_->LaunchPath(6), "/opt/old");
}

// The arrow keys choose as a click does, and Return chooses and closes.
TEST_F(LauncherTest, TheKeyboardChoosesTheFile) {
    onPathDialog([this](FrmPath& dialog) {
        ASSERT_TRUE(dialog.setFolder(binFolder()));
        clickFile(dialog, QStringLiteral("game.EXE"));
        dialog.filPath->setFocus();
        // game.EXE is the first entry and prog the second, so one step down reaches prog. A record
        // with game.EXE would mean that the key moved the highlight and not the choice.
        QTest::keyClick(dialog.filPath, Qt::Key_Down);
        QTest::keyClick(dialog.filPath, Qt::Key_Return);
    });
    answerCaptions({QStringLiteral("Prog")});
    release(2, Qt::RightButton);
    EXPECT_EQ(records_.log,
              (std::vector<std::string>{"write 2 " + (binFolder() + "/prog|Prog").toStdString()}));
}

TEST_F(LauncherTest, DoubleClickChoosesTheFileAndCloses) {
    onPathDialog([this](FrmPath& dialog) {
        ASSERT_TRUE(dialog.setFolder(binFolder()));
        // Set Path is not clicked: the double click has to close the dialog alone, or
        // onPathDialog() reports that it stayed open.
        clickFile(dialog, QStringLiteral("game.EXE"), true);
    });
    answerCaptions({QStringLiteral("Game")});
    release(1, Qt::RightButton);
    EXPECT_EQ(records_.log, (std::vector<std::string>{
                                "write 1 " + (binFolder() + "/game.EXE|Game").toStdString()}));
}

// A path the record cannot hold is refused in the dialog; the button stays as it was.
TEST_F(LauncherTest, PathOfMoreThan99CharactersIsRefused) {
    // The folder's name has 100 characters by itself, so the path is too long wherever the
    // temporary folder lies.
    fs::path deep = programs_ / std::string(100, 'd');
    fs::create_directory(deep);
    writeFile(deep / "run", "#!/bin/sh\n");
    fs::permissions(deep / "run", fs::perms::owner_all);
    ui_.answerMessage(MessageAnswer::Ok);
    // Capturing the local path by reference works because release() below runs this action before
    // the test returns.
    onPathDialog([&](FrmPath& dialog) {
        ASSERT_TRUE(dialog.setFolder(QString::fromStdString(deep.string())));
        clickFile(dialog, QStringLiteral("run"));
        dialog.cmdPath->click();
        // The refusal is answered within the click and the dialog waits for another choice, so the
        // test has to cancel it itself.
        EXPECT_TRUE(dialog.isVisible());
        dialog.cmdPathCancel->click();
    });
    release(4, Qt::RightButton);
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].title, "Path Too Long");
    EXPECT_EQ(ui_.messages()[0].text,
              "The path has more than 99 characters, which a launch button cannot keep.\r\n"
              "Choose a program whose path is shorter.");
    EXPECT_TRUE(records_.log.empty());
    EXPECT_EQ(panel_->lblLaunch[4]->text(), "- empty -");
}

} // namespace
} // namespace tavrin::testing
