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
    void TearDown() override { menu_.hide(); }

    // The minimise button: minimised and hidden; another program's window is active then.
    void minimise() {
        main_.setWindowState(Qt::WindowMinimized);
        main_.hide();
        other_.show();
        other_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other_));
    }
    static QString active() {
        QWidget* window = QApplication::activeWindow();
        return window ? window->objectName() : QStringLiteral("none");
    }

    QWidget main_;
    QWidget other_;
    QDialog about_{&main_};
    QDialog state_{&main_};
    TrayMenu menu_;
    // frmSplash, frmPath and frmAnimate are not open: the first and third are left out, the
    // path dialog is a null entry.
    TrayActions actions_{main_,
                         [this] {
                             return std::vector<QWidget*>{&about_, nullptr, &state_};
                         },
                         menu_};
};

TEST_F(TrayActionsTest, ASingleClickFocusesTheFirstVisibleFormElseTheMainWindow) {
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

TEST_F(TrayActionsTest, WhileMinimisedASingleClickDoesNothingAndADoubleClickRestores) {
    minimise();
    actions_.singleClick();
    EXPECT_FALSE(main_.isVisible());
    EXPECT_TRUE(main_.isMinimized());

    actions_.doubleClick();
    EXPECT_TRUE(main_.isVisible());
    EXPECT_FALSE(main_.isMinimized());
    EXPECT_TRUE(QTest::qWaitFor([] { return active() == QStringLiteral("frmMain"); }))
        << active().toStdString();
}

TEST_F(TrayActionsTest, ADoubleClickOnAShownWindowDoesNothing) {
    about_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about_));
    about_.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([] { return active() == QStringLiteral("frmAbout"); }));
    actions_.doubleClick();
    QTest::qWait(20);
    EXPECT_EQ(active(), QStringLiteral("frmAbout"));
    EXPECT_EQ(main_.windowState(), Qt::WindowNoState);
}

TEST_F(TrayActionsTest, ARightClickOpensTheMenuAtThePointerShownOrMinimised) {
    actions_.rightClick(QPoint(300, 250));
    EXPECT_TRUE(menu_.isVisible());
    EXPECT_EQ(menu_.pos(), QPoint(300, 250));
    menu_.hide();
    minimise();
    actions_.rightClick(QPoint(40, 30));
    EXPECT_TRUE(menu_.isVisible());
}

TEST_F(TrayActionsTest, TheIconPassesItsThreeActivationsOn) {
    TrayIcon tray(actions_);
    EXPECT_EQ(tray.icon().toolTip(), QStringLiteral("Tavrin - Baldur's Gate"));
    EXPECT_FALSE(tray.icon().icon().isNull());
    minimise();
    emit tray.icon().activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(main_.isVisible());
    emit tray.icon().activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(main_.isVisible());
    emit tray.icon().activated(QSystemTrayIcon::Context);
    EXPECT_TRUE(menu_.isVisible());
}

} // namespace
} // namespace tavrin
