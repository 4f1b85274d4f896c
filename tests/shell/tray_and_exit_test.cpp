// The tray's three actions on the real window, minimised and not; the exit sequence and its
// question; the launcher's buttons that need the window: the game, and a button assigned and
// found again after a restart.

#include "tests/shell/shell_fixture.h"

#include "launcher/frm_path.h"
#include "shell/tray_icon.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

// The exit question as it names the name edited in each of these tests.
const QString kExitQuestion =
    QStringLiteral("Are you sure you want to EXIT WITHOUT SAVING?\r\n\r\n1 change would be "
                   "lost:\r\nName: Gorion to Edited");

// Each test starts with the main window up and a preferences file of 5001 bytes, so the start-up
// warning is already the first entry in ui_.messages().
class TrayAndExitTest : public ShellTest {
protected:
    void SetUp() override {
        writeCfg(5001);
        startWindow(fullProgramFolder());
    }
    // Gives "none" when no window of this process is active. Activation comes back from the window
    // system later than the call that asks for it, so the tests poll this through qWaitFor and
    // print it when the wait fails.
    QString active() const {
        QWidget* window = QApplication::activeWindow();
        return window ? window->objectName() : QStringLiteral("none");
    }
    // Another program's window takes the focus.
    void focusElsewhere() {
        // The name makes a failed wait print "other" when the focus never left this window.
        other_.setObjectName(QStringLiteral("other"));
        other_.show();
        other_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other_));
    }
    void openAFile() {
        openThroughButton(putCharacterFile("hero.cre", creatureFile(sampleCreature())));
    }
    // An opened file with an edit that is not saved yet.
    void editAFile() {
        // The name goes from Gorion to Edited, which is the one change that kExitQuestion lists. A
        // test that edits anything else needs another question text.
        openAFile();
        qobject_cast<QLineEdit*>(widget(QStringLiteral("txtName")))
            ->setText(QStringLiteral("Edited"));
    }

    // It has no parent, so it is a top-level window of its own and can take the activation away
    // from the main window and its forms.
    QWidget other_;
};

TEST_F(TrayAndExitTest, MinimiseLeavesTheWindowReachableAndEachActivationBringsItBack) {
    // The click on the band after the move makes 60, 45 the stored place. The last check of the
    // loop compares the window with it.
    window_->move(60, 45);
    QTest::mouseClick(widget(QStringLiteral("lblTop")), Qt::LeftButton, {}, QPoint(40, 10));
    TrayActions& tray = window_->trayActions();
    for (void (TrayActions::*activation)() :
         {&TrayActions::singleClick, &TrayActions::doubleClick}) {
        // Both rounds share platform_, so without this the second round would find the click sound
        // of the first as well.
        platform_.sounds.clear();
        click(widget(QStringLiteral("imgMinBut")));
        EXPECT_EQ(platform_.soundNames(), (std::vector<std::string>{"click.wav"}));
        EXPECT_TRUE(tray.isPutAway());
        // Into the tray where there is one; else minimised with a task-bar button.
        EXPECT_EQ(window_->isVisible(), !QSystemTrayIcon::isSystemTrayAvailable());
        // The two checks go opposite ways: with a tray the window is hidden and has the Tool flag,
        // without one it stays visible and does not have it.
        EXPECT_EQ(window_->windowFlags().testFlag(Qt::Tool),
                  QSystemTrayIcon::isSystemTrayAvailable());

        // With the focus moved away first, frmMain can become active below only through the
        // activation being tested.
        focusElsewhere();
        tray.rightClick(QPoint(300, 300));
        EXPECT_TRUE(menu().isVisible()); // the menu opens whether the window shows or not
        // An open popup menu takes the mouse and keyboard input, so it is closed before the window
        // is activated.
        menu().hide();

        (tray.*activation)();
        EXPECT_TRUE(QTest::qWaitFor([this] { return active() == QStringLiteral("frmMain"); }))
            << active().toStdString();
        EXPECT_FALSE(window_->isMinimized());
        EXPECT_TRUE(window_->isVisible());
        EXPECT_EQ(window_->pos(), QPoint(60, 45)); // the activation's move to the stored place
    }
}

// Exit from the tray with the window put away: the window comes back for the question, a No
// leaves it shown with the edit in it, a Yes ends.
TEST_F(TrayAndExitTest, ExitWhilePutAwayShowsTheWindowForTheQuestion) {
    editAFile();
    click(widget(QStringLiteral("imgMinBut")));
    ASSERT_TRUE(window_->trayActions().isPutAway());
    // The answer has to be queued before the trigger, because the question is asked and answered
    // while trigger() runs.
    ui_.answerMessage(MessageAnswer::No);
    menu().mnuExit->trigger();
    EXPECT_EQ(ui_.messages().back().text, kExitQuestion);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_FALSE(window_->isMinimized());
    EXPECT_EQ(qobject_cast<QLineEdit*>(widget(QStringLiteral("txtName")))->text(), "Edited");

    // The window is put away a second time, so that the Yes is also given from that state and not
    // from the shown window the No has left.
    click(widget(QStringLiteral("imgMinBut")));
    ui_.answerMessage(MessageAnswer::Yes);
    menu().mnuExit->trigger();
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(TrayAndExitTest, OnAShownWindowASingleClickFocusesItsOpenFormElseTheWindow) {
    // The form is open over a main window that is not put away, so a click has nothing to bring
    // back and only has to choose where the focus goes.
    QWidget* frmState = widget(QStringLiteral("frmState"));
    frmState->show();
    focusElsewhere();
    TrayActions& tray = window_->trayActions();
    tray.doubleClick(); // on a shown window, as a single click
    EXPECT_TRUE(QTest::qWaitFor([this] { return active() == QStringLiteral("frmState"); }))
        << active().toStdString();
    focusElsewhere();
    tray.singleClick();
    EXPECT_TRUE(QTest::qWaitFor([this] { return active() == QStringLiteral("frmState"); }))
        << active().toStdString();
    // With no form open any more, the same click has to fall back to the main window.
    frmState->hide();
    focusElsewhere();
    tray.singleClick();
    EXPECT_TRUE(QTest::qWaitFor([this] { return active() == QStringLiteral("frmMain"); }))
        << active().toStdString();
    tray.rightClick(QPoint(300, 300));
    EXPECT_TRUE(menu().isVisible());
    menu().hide();
}

TEST_F(TrayAndExitTest, ExitAsksOnlyWhileThereIsUnsavedWork) {
    // Nothing was opened or edited, and no answer is queued for a question.
    menu().mnuExit->trigger();
    EXPECT_TRUE(ui_.messages().size() == 1u); // the warning only
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(TrayAndExitTest, ExitWithUnsavedWorkAsksAndNoKeepsEverythingOpen) {
    editAFile();
    QWidget* frmState = widget(QStringLiteral("frmState"));
    // A second window is open so that both outcomes can be seen on it: No leaves it shown, Yes
    // closes it together with the main window.
    frmState->show();
    ui_.answerMessage(MessageAnswer::No);
    menu().mnuExit->trigger();
    const ScriptedUi::Call question = ui_.messages().back();
    EXPECT_EQ(question.text, kExitQuestion);
    EXPECT_EQ(question.title, QStringLiteral("EXIT WITHOUT SAVING?"));
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(frmState->isVisible());

    ui_.answerMessage(MessageAnswer::Yes);
    menu().mnuExit->trigger();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_FALSE(frmState->isVisible());
}

TEST_F(TrayAndExitTest, ExitAfterASaveAsksNothing) {
    openAFile();
    ui_.answerMessage(MessageAnswer::Ok); // "Save completed successfully!"
    saveThroughButton(game_ / "Characters" / "saved.cre", false);
    // An Ok left in the queue would mean that the save never reported its success, and it could
    // then answer a question asked by the exit.
    ASSERT_TRUE(ui_.allAnswersUsed());
    EXPECT_EQ(ui_.messages().back().text, QStringLiteral("Save completed successfully!"));
    // Counted after the save's own message, so that any further message can come only from the
    // exit.
    const std::size_t before = ui_.messages().size();
    menu().mnuExit->trigger();
    EXPECT_EQ(ui_.messages().size(), before);
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(TrayAndExitTest, TheGameButtonAsksFirstAndNoStartsNothing) {
    // Two bytes are enough, because the test looks at what platform_.started recorded and needs no
    // program that can run.
    writeFile(game_ / "Baldur.exe", "MZ");
    editAFile();
    ui_.answerMessage(MessageAnswer::No);
    QWidget* game = widget(QStringLiteral("lblLaunch_0"));
    QTest::mouseClick(game, Qt::LeftButton, {}, game->rect().center());
    EXPECT_TRUE(platform_.started.empty());
    EXPECT_EQ(ui_.messages().back().text, kExitQuestion);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(game->toolTip(), QString::fromStdString((game_ / "Baldur.exe").string()));

    ui_.answerMessage(MessageAnswer::Yes);
    // The count is taken after the first question, so asked + 1 allows exactly one more. The start
    // also ends the program, and that exit must not put the question a second time.
    const std::size_t asked = ui_.messages().size();
    QTest::mouseClick(game, Qt::LeftButton, {}, game->rect().center());
    ASSERT_EQ(platform_.started.size(), 1u);
    EXPECT_EQ(platform_.started[0].first, game_ / "Baldur.exe");
    EXPECT_EQ(platform_.started[0].second, game_.path());
    EXPECT_EQ(ui_.messages().size(), asked + 1); // asked once, not again by the exit
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(TrayAndExitTest, AButtonAssignedShowsAtOnceAndComesBackAfterARestart) {
    // The folder lives until the end of the test, so the tool still exists when the restarted
    // window starts it.
    TempDir programs;
    writeFile(programs / "tool", "#!/bin/sh\n");
    // The owner's rights include the execute bit, which a newly written file normally lacks.
    fs::permissions(programs / "tool", fs::perms::owner_all);
    const QString folder = QString::fromStdString(programs.path().string());
    // The right click below opens a modal dialog and returns only after it is closed. The timer is
    // therefore set first: it fires inside the dialog's own event loop, where activeModalWidget()
    // is the dialog, and its last step presses the button that ends it.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<FrmPath*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->setFolder(folder));
        const auto found = dialog->filPath->findItems(QStringLiteral("tool"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        // The click goes to the viewport, since the item's rectangle is given in the viewport's
        // coordinates.
        QTest::mouseClick(dialog->filPath->viewport(), Qt::LeftButton, {},
                          dialog->filPath->visualItemRect(found[0]).center());
        dialog->cmdPath->click();
    });
    const QString caption = QStringLiteral("Caf\u00e9 Tool");
    // Queued before the click as well, because the caption is asked for while that click is still
    // being handled.
    ui_.answerPrompt(caption);
    QWidget* button = widget(QStringLiteral("lblLaunch_3"));
    QTest::mouseClick(button, Qt::RightButton, {}, button->rect().center());

    const QString path = folder + QStringLiteral("/tool");
    EXPECT_EQ(label(QStringLiteral("lblLaunch_3"))->text(), caption);
    EXPECT_EQ(button->toolTip(), path);
    // Record 3 at position 600: the path, then at 700 the caption, in Windows-1252.
    const std::string bytes = cfgBytes();
    // byteAt() counts positions from 1 and the string from 0. Position 600 holds the length, so
    // the text begins at position 601, which is bytes[600].
    EXPECT_EQ(byteAt(600), static_cast<unsigned>(path.size()));
    EXPECT_EQ(bytes.substr(600, static_cast<std::size_t>(path.size())), path.toStdString());
    EXPECT_EQ(byteAt(700), 9u);
    EXPECT_EQ(bytes.substr(700, 9), std::string("Caf\xE9 Tool"));

    // From here on the caption and the path can come only from the preferences file, as the window
    // that was given them is gone.
    endWindow();
    ui_.clear();
    startWindow(fullProgramFolder());
    EXPECT_EQ(label(QStringLiteral("lblLaunch_3"))->text(), caption);
    EXPECT_EQ(widget(QStringLiteral("lblLaunch_3"))->toolTip(), path);
    platform_.started.clear();
    // The button is looked up again, because the earlier pointer belongs to the window that was
    // ended.
    QWidget* again = widget(QStringLiteral("lblLaunch_3"));
    QTest::mouseClick(again, Qt::LeftButton, {}, again->rect().center());
    ASSERT_EQ(platform_.started.size(), 1u);
    EXPECT_EQ(platform_.started[0].first, programs / "tool");
}

} // namespace
} // namespace tavrin::testing
