/*
 * Runs the real start-up and main window inside a test and drives them with mouse events, while
 * the scripted Ui stands in for the dialogs. Answers are queued before the click or start that
 * leads to the dialog, because the dialog is answered while that step runs. The start-up object
 * owns the window, so the two are built and dropped together.
 */
#include "tests/shell/window_fixture.h"

#include "shell/game_choice.h"
#include "shell/game_search.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace tavrin::testing {

WindowTest::WindowTest() {
    storeEeFolder(std::nullopt); // no game chosen in an earlier test of the run
}

WindowTest::~WindowTest() {
    endWindow();
}

void WindowTest::buildWindow(Ui& ui, const std::filesystem::path& programFolder) {
    // Without this the old window would still exist while the new one is built, since the
    // assignment below destroys it only afterwards.
    endWindow();
    startUp_ = std::make_unique<StartUp>(ui, platform_, programFolder, preferencesFolder_);
    window_ = &startUp_->window();
}

void WindowTest::endWindow() {
    // Cleared first, as the window belongs to the start-up and the pointer would dangle after the
    // reset.
    window_ = nullptr;
    startUp_.reset();
}

void WindowTest::startWindow(const std::filesystem::path& programFolder) {
    buildWindow(ui_, programFolder);
    ui_.answerMessage(MessageAnswer::Ok); // the start-up warning
    // Fails both when the start-up reports false and when it does not end in time (nullopt).
    ASSERT_EQ(runStartUp(*startUp_), true);
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
}

void WindowTest::openThroughButton(const std::filesystem::path& file) {
    ui_.answerFile(QString::fromStdString(file.string()));
    click(widget(QStringLiteral("imgOpenBut")));
}

void WindowTest::openDiscardingEdits(const std::filesystem::path& file) {
    // Yes is queued only when the question will come; a spare one would answer some later box.
    if (window_->document().hasUnsavedWork())
        ui_.answerMessage(MessageAnswer::Yes); // "...OPEN ANOTHER FILE WITHOUT SAVING?"
    openThroughButton(file);
}

void WindowTest::releaseOnSaveButton(Qt::MouseButton button) {
    QWidget* save = widget(QStringLiteral("imgSaveBut"));
    QTest::mousePress(save, button);
    QTest::mouseRelease(save, button);
}

void WindowTest::chooseFromSaveMenu(const char* actionName) {
    auto* menu = window_->findChild<QMenu*>(QStringLiteral("mnuDropDown"));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible());
    QAction* action = menu->findChild<QAction*>(QString::fromLatin1(actionName));
    // The action may be owned by the window and merely shown in the menu, so the search widens to
    // the window.
    if (action == nullptr)
        action = window_->findChild<QAction*>(QString::fromLatin1(actionName));
    ASSERT_NE(action, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    EXPECT_FALSE(menu->isVisible());
}

void WindowTest::saveThroughButton(const std::filesystem::path& target, bool characterFile) {
    ui_.answerFile(QString::fromStdString(target.string()));
    if (characterFile) {
        releaseOnSaveButton(Qt::LeftButton);
    } else {
        releaseOnSaveButton(Qt::LeftButton);
        chooseFromSaveMenu("mnuSaveAs");
    }
}

bool gamesFound(FrmMain& window) {
    const QDeadlineTimer deadline(10000);
    // qWait() keeps the event loop running, so the search can report its end while the test waits.
    while (window.gameSearch().running() && !deadline.hasExpired())
        QTest::qWait(5);
    return !window.gameSearch().running();
}

std::optional<bool> runStartUp(StartUp& startUp) {
    // Connected before start(), so that a signal sent during the call is not missed.
    QSignalSpy finished(&startUp, &StartUp::finished);
    startUp.start();
    // The longest the steps wait for the first paint is 2.1 s.
    if (!QTest::qWaitFor([&] { return !finished.isEmpty(); }, 10000))
        return std::nullopt;
    EXPECT_EQ(finished.size(), 1);
    return finished.front().front().toBool();
}

} // namespace tavrin::testing
