/*
 * Checks what a click on the tray does, using plain widgets in place of the program's own windows.
 * A click brings back a main window that was put away. On a shown one it focuses the first visible
 * form, or the main window if there is none, and a right click opens the menu at the pointer. Most
 * tests call TrayActions directly and move the focus to other_ first, so that the window found
 * active afterwards was activated by the call. The last one goes through TrayIcon by emitting Qt's
 * activation signal itself.
 */
#include "shell/tray_icon.h"

#include "shell/tray_menu.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrin {
namespace {

// The main window and two of the program's forms, the tray's actions over them.
class TrayActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        main_.setObjectName(QStringLiteral("frmMain"));
        main_.resize(200, 200);
        main_.move(150, 90);
        about_.setObjectName(QStringLiteral("frmAbout"));
        state_.setObjectName(QStringLiteral("frmState"));
        main_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_));
    }
    // The right-click tests end with the menu still open.
    void TearDown() override { menu_.hide(); }

    // The minimise button: minimised and hidden; another program's window is active then.
    void minimise() {
        // The state is set before hiding, so the window is hidden and still counts as minimised.
        // Showing it again is not enough to bring it back: the minimised state has to be cleared
        // too.
        main_.setWindowState(Qt::WindowMinimized);
        main_.hide();
        other_.show();
        other_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other_));
    }
    // Static, so that the lambdas given to qWaitFor can call it without capturing the fixture.
    static QString active() {
        QWidget* window = QApplication::activeWindow();
        return window ? window->objectName() : QStringLiteral("none");
    }

    QWidget main_;
    QWidget other_;
    // The dialogs are children of main_ but are owned by this fixture. Declared after it, they are
    // destroyed first and leave its child list, so main_ never tries to delete them.
    QDialog about_{&main_};
    QDialog state_{&main_};
    TrayMenu menu_;
    // frmSplash, frmPath and frmAnimate are not open: the first and third are left out, the
    // path dialog is a null entry.
    TrayActions actions_{main_,
                         [this] {
                             // The order decides which open form gets the focus: frmAbout comes
                             // before frmState. The null between them has to be skipped to reach
                             // frmState.
                             return std::vector<QWidget*>{&about_, nullptr, &state_};
                         },
                         menu_};
};

TEST_F(TrayActionsTest, ASingleClickFocusesTheFirstVisibleFormElseTheMainWindow) {
    // Both forms are open, so the place in the list decides. With about_ hidden below, the search
    // has to pass it and the null entry to find state_.
    state_.show();
    about_.show();
    actions_.singleClick();
    EXPECT_TRUE(QTest::qWaitFor([] { return active() == QStringLiteral("frmAbout"); }))
        << active().toStdString();
    about_.hide();
    actions_.singleClick();
    EXPECT_TRUE(QTest::qWaitFor([] { return active() == QStringLiteral("frmState"); }))
        << active().toStdString();
    state_.hide();
    actions_.singleClick();
    EXPECT_TRUE(QTest::qWaitFor([] { return active() == QStringLiteral("frmMain"); }))
        << active().toStdString();
}

// A StatusNotifierItem tray sends its activation as a single click only: each activation
// brings back a window put away, hidden alone or minimised as well.
TEST_F(TrayActionsTest, EveryActivationBringsThePutAwayWindowBack) {
    const struct {
        const char* name;
        void (TrayActions::*activation)();
        bool minimised;
    } cases[] = {{"single click, hidden", &TrayActions::singleClick, false},
                 {"single click, minimised", &TrayActions::singleClick, true},
                 {"double click, hidden", &TrayActions::doubleClick, false},
                 {"double click, minimised", &TrayActions::doubleClick, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.minimised)
            minimise();
        else {
            main_.hide();
            other_.show();
            other_.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other_));
        }
        // Hidden alone and hidden while minimised both count as put away.
        EXPECT_TRUE(actions_.isPutAway());
        (actions_.*c.activation)();
        EXPECT_TRUE(main_.isVisible());
        EXPECT_FALSE(main_.isMinimized());
        EXPECT_FALSE(actions_.isPutAway());
        EXPECT_TRUE(QTest::qWaitFor([] { return active() == QStringLiteral("frmMain"); }))
            << active().toStdString();
    }
}

TEST_F(TrayActionsTest, ADoubleClickOnAShownWindowFocusesItsOpenForm) {
    about_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about_));
    other_.show();
    other_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other_));
    actions_.doubleClick();
    EXPECT_TRUE(QTest::qWaitFor([] { return active() == QStringLiteral("frmAbout"); }))
        << active().toStdString();
    // The double click moves the focus only and leaves the window neither minimised nor maximised.
    EXPECT_EQ(main_.windowState(), Qt::WindowNoState);
}

TEST_F(TrayActionsTest, ARightClickOpensTheMenuAtThePointerShownOrMinimised) {
    actions_.rightClick(QPoint(300, 250));
    EXPECT_TRUE(menu_.isVisible());
    EXPECT_EQ(menu_.pos(), QPoint(300, 250));
    // Closed first, so that the second check cannot pass on the menu opened by the first click.
    menu_.hide();
    minimise();
    actions_.rightClick(QPoint(40, 30));
    EXPECT_TRUE(menu_.isVisible());
}

TEST_F(TrayActionsTest, TheIconPassesItsThreeActivationsOn) {
    TrayIcon tray(actions_);
    EXPECT_EQ(tray.icon().toolTip(), QStringLiteral("Tavrin - Baldur's Gate"));
    EXPECT_FALSE(tray.icon().icon().isNull());
    for (const auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick}) {
        minimise();
        // The signal is emitted by hand, so the test does not depend on a desktop that has a tray.
        emit tray.icon().activated(reason);
        EXPECT_TRUE(main_.isVisible()) << reason;
    }
    emit tray.icon().activated(QSystemTrayIcon::Context);
    EXPECT_TRUE(menu_.isVisible());
}

} // namespace
} // namespace tavrin
