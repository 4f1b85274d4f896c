// The window's chrome through its real controls: the drag band under each screen limit, its
// right click and double click, the image buttons' looks, the outline reset, the menu's
// settings saved and applied, the link areas, help and about.

#include "tests/shell/shell_fixture.h"
#include "tests/tables_ui/double_click.h"

#include "shell/help_and_links.h"
#include "shell/tray_icon.h"
#include "widgets/image_button.h"
#include "widgets/image_list.h"
#include "widgets/label_button.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace tavrin::testing {
namespace {

// At 96 DPI a pixel is 15 twips; the fake screen is 1920 x 1080 pixels, its work area 1032
// high. The window is 419 x 502 pixels.
class ChromeTest : public ShellTest {
protected:
    void SetUp() override {
        writeCfg(5001);
        startWindow(fullProgramFolder());
        if (window_->logicalDpiX() != 96)
            GTEST_SKIP() << "the cases are worked out in pixels of 96 DPI";
        band_ = widget(QStringLiteral("lblTop"));
    }

    // A drag on the band with the left button from the window at `start`, the pointer moved
    // by `by`.
    void dragBand(QPoint start, QPoint by) {
        window_->move(start);
        const QPoint grip(40, 10);
        QTest::mousePress(band_, Qt::LeftButton, {}, grip);
        QTest::mouseMove(band_, grip + by);
        QTest::mouseRelease(band_, Qt::LeftButton, {}, grip + by);
    }
    void chooseScreenLimit(int i) { menu().mnuBounds.at(static_cast<std::size_t>(i))->trigger(); }

    QWidget* band_ = nullptr;
};

struct DragCase {
    int mode;
    QPoint start, by, end;
};

TEST_F(ChromeTest, TheDragBandMovesTheWindowWithinEachScreenLimitAndStoresThePlace) {
    const DragCase cases[] = {
        {0, {100, 80}, {-300, -200}, {-200, -120}}, // boundless
        {1, {100, 80}, {-300, -200}, {0, 0}},       // the screen's left and top edges
        // Right edge on the screen's, bottom edge on the work area's: 1920 - 419, 1032 - 502.
        {1, {1400, 500}, {300, 200}, {1501, 530}},
        {2, {300, 100}, {-290, 0}, {0, 100}},   // 150 twips from the left edge: docked
        {2, {300, 100}, {-283, 0}, {17, 100}},  // 255 twips: stays
        {2, {1400, 100}, {90, 0}, {1501, 100}}, // within 200 twips of the right edge
        {2, {1400, 100}, {80, 0}, {1480, 100}}, // just outside them
        {2, {100, 400}, {0, 120}, {100, 530}},  // within 200 twips of the work area's bottom
        {2, {100, 400}, {0, 110}, {100, 510}},  // just outside them
        {3, {100, 80}, {50, 50}, {100, 80}},    // locked, but the release still stores
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "mode " << c.mode << " by " << c.by.x() << "," << c.by.y());
        chooseScreenLimit(c.mode);
        dragBand(c.start, c.by);
        EXPECT_EQ(window_->pos(), c.end);
        EXPECT_EQ(numberAt(5), c.end.x() * 15);
        EXPECT_EQ(numberAt(9), c.end.y() * 15);
        EXPECT_EQ(byteAt(3), static_cast<unsigned>(c.mode));
    }
}

TEST_F(ChromeTest, AWindowTallerThanTheWorkAreaEndsAboveTheScreensTop) {
    platform_.screen.workAreaHeight = 6000; // 400 pixels
    chooseScreenLimit(1);
    dragBand({100, 80}, {0, 10});
    EXPECT_EQ(window_->pos(), QPoint(100, 400 - 502));
}

TEST_F(ChromeTest, ARightClickOnTheBandOpensTheMenuWithoutSaving) {
    window_->move(200, 150);
    const std::string before = cfgBytes();
    QTest::mouseClick(band_, Qt::RightButton, {}, QPoint(40, 10));
    EXPECT_TRUE(menu().isVisible());
    EXPECT_EQ(cfgBytes(), before);
    menu().hide();

    QTest::mouseClick(band_, Qt::MiddleButton, {}, QPoint(40, 10)); // any other button saves
    EXPECT_EQ(numberAt(5), 3000);
    EXPECT_EQ(numberAt(9), 2250);
    EXPECT_FALSE(menu().isVisible());
}

TEST_F(ChromeTest, ADoubleClickOnTheBandHidesAndShowsBothBetaLabels) {
    QLabel* beta[] = {label(QStringLiteral("Label7_0")), label(QStringLiteral("Label7_1"))};
    for (QLabel* shown : beta) {
        EXPECT_EQ(shown->text(), QStringLiteral("-- BETA 7 --"));
        EXPECT_TRUE(shown->isVisible());
    }
    EXPECT_EQ(beta[0]->pos(), QPoint(40, 464));
    EXPECT_EQ(beta[1]->pos(), QPoint(260, 464));
    for (const bool shownAfter : {false, true}) {
        doubleClick(band_, QPoint(40, 10));
        EXPECT_EQ(beta[0]->isVisible(), shownAfter);
        EXPECT_EQ(beta[1]->isVisible(), shownAfter);
    }
    window_->move(45, 30);
    doubleClick(band_, QPoint(40, 10)); // its releases store the place
    EXPECT_EQ(numberAt(5), 675);
    EXPECT_EQ(numberAt(9), 450);
}

TEST_F(ChromeTest, TheImageButtonsChangeTheirLooksByWhereThePointerGoes) {
    const auto button = [this](const char* name) {
        return control<ImageButton>(QString::fromLatin1(name));
    };
    ImageButton* about = button("imgAboutBut");
    ImageButton* help = button("imgHelpBut");
    ImageButton* exit = button("imgExitBut");
    ImageButton* minimise = button("imgMinBut");
    const auto over = [](ImageButton* b) { return b->shownPicture() == b->looks().over; };

    QTest::mouseMove(about, about->rect().center());
    QTest::mouseMove(help, help->rect().center());
    EXPECT_TRUE(over(help));
    EXPECT_FALSE(over(about));
    QTest::mouseMove(exit, exit->rect().center());
    EXPECT_TRUE(over(exit));
    EXPECT_TRUE(over(help)); // the large buttons are left as they are
    QTest::mouseMove(minimise, minimise->rect().center());
    EXPECT_TRUE(over(minimise));
    EXPECT_FALSE(over(exit));

    // Over the section panel nothing changes; over lblCurrent or a stand-in the large buttons
    // go normal; over the background or the band all nine do.
    QWidget* panel = widget(QStringLiteral("fraSection_8"));
    QTest::mouseMove(panel, QPoint(5, panel->height() - 5));
    EXPECT_TRUE(over(help));
    for (const char* name : {"lblCurrent", "imgSaveDis", "imgResetDis"}) {
        QTest::mouseMove(help, help->rect().center());
        QWidget* area = widget(QString::fromLatin1(name));
        QTest::mouseMove(area, QPoint(2, 2));
        EXPECT_FALSE(over(help)) << name;
        EXPECT_TRUE(over(minimise)) << name;
    }
    QTest::mouseMove(band_, QPoint(5, 5));
    EXPECT_FALSE(over(minimise));
    QTest::mouseMove(help, help->rect().center());
    QTest::mouseMove(window_, QPoint(window_->width() / 2, window_->height() - 3));
    EXPECT_FALSE(over(help));
}

TEST_F(ChromeTest, OutlinesGoIdleOverTheBackgroundAndTheFanSiteLink) {
    auto* launch = control<QLabel>(QStringLiteral("lblLaunch_3"));
    auto* outline = control<OutlineShape>(QStringLiteral("shaLaunch_3"));
    for (QWidget* area : {static_cast<QWidget*>(window_), widget(QStringLiteral("lblURL"))}) {
        QTest::mouseMove(launch, launch->rect().center());
        ASSERT_EQ(outline->color(), kHoverOutline);
        const QPoint at =
            area == window_ ? QPoint(window_->width() / 2, window_->height() - 3) : QPoint(5, 5);
        QTest::mouseMove(area, at);
        EXPECT_EQ(outline->color(), idleOutlineColor()) << area->objectName().toStdString();
    }
}

TEST_F(ChromeTest, ASoundChoiceStoresEverySettingAndTheWindowsPlace) {
    // Values of their own in every byte, the settings among them.
    std::string pattern(5001, '\0');
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<char>(1 + i % 200);
    writeFile(cfg(), pattern);
    window_->move(30, 40);
    menu().mnuSounds[2]->trigger(); // "Full Sound"
    EXPECT_EQ(checked(menu().mnuSounds), 2);
    std::string expected = pattern;
    const auto put32 = [&expected](std::size_t position, std::int32_t value) {
        for (std::size_t i = 0; i < 4; ++i)
            expected[position - 1 + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    expected[0] = 2;
    expected[2] = 0; // "Boundless"
    put32(5, 450);
    put32(9, 600);
    expected[12] = 0; // the default background
    EXPECT_EQ(cfgBytes(), expected);

    // From now on the start and exit sounds are the full ones.
    platform_.sounds.clear();
    click(widget(QStringLiteral("imgExitBut")));
    EXPECT_EQ(platform_.soundNames(), (std::vector<std::string>{"click.wav", "exit.wav"}));
}

TEST_F(ChromeTest, AMissingBackgroundIsToldStoredAsTheDefaultAndAnExampleIsKept) {
    ui_.answerMessage(MessageAnswer::Ok);
    menu().mnuBkgd[3]->trigger(); // "Custom 1" without custom.gif
    EXPECT_EQ(shownMessages().back(), "Image Is Missing|That custom background image is missing.");
    EXPECT_EQ(checked(menu().mnuBkgd), 0);
    EXPECT_EQ(byteAt(13), 0u);

    const std::size_t messages = ui_.messages().size();
    menu().mnuBkgd[1]->trigger(); // "Example"
    EXPECT_EQ(ui_.messages().size(), messages);
    EXPECT_EQ(checked(menu().mnuBkgd), 1);
    EXPECT_EQ(byteAt(13), 1u);
}

TEST_F(ChromeTest, TheLinksAndTheMenusWebSiteOpenTheirAddresses) {
    for (const char* name : {"lblURL", "lblInterplay"})
        QTest::mouseClick(widget(QString::fromLatin1(name)), Qt::LeftButton, {}, QPoint(5, 5));
    menu().mnuWebSite->trigger();
    EXPECT_EQ(platform_.webAddresses, (std::vector<std::string>{std::string(kFanSiteAddress),
                                                                std::string(kPublisherAddress),
                                                                std::string(kFanSiteAddress)}));
    EXPECT_EQ(widget(QStringLiteral("lblInterplay"))->toolTip(), kInterplayToolTip);
    EXPECT_EQ(widget(QStringLiteral("lblURL"))->toolTip(), kFanSiteToolTip);
}

TEST_F(ChromeTest, HelpPlaysNoSoundAndOpensTheHelpDocument) {
    platform_.sounds.clear();
    ui_.answerMessage(MessageAnswer::Ok);
    click(widget(QStringLiteral("imgHelpBut")));
    EXPECT_TRUE(platform_.sounds.empty());
    ASSERT_EQ(platform_.documents.size(), 1u);
    EXPECT_EQ(platform_.documents[0], window_->programFolder() / "tavr2.cfg");
    EXPECT_EQ(ui_.messages().back().text,
              QStringLiteral("Look for a new, more complete\r\nand up to date help file in\r\n"
                             "the next release!"));
}

TEST_F(ChromeTest, TheProgramsPointerIsOverTheWindowAndItsButtonsAndItsIconOnIt) {
    const QImage pointer = programCursor().pixmap().toImage();
    for (const char* name : {"frmMain", "imgOpenBut", "lblTop", "lblLaunch_0", "lblLaunch_9"}) {
        QWidget* target =
            std::string_view(name) == "frmMain" ? window_ : widget(QString::fromLatin1(name));
        EXPECT_EQ(target->cursor().pixmap().toImage(), pointer) << name;
        EXPECT_EQ(target->cursor().hotSpot(), programCursor().hotSpot()) << name;
    }
    EXPECT_FALSE(window_->windowIcon().isNull());
}

TEST_F(ChromeTest, F1IsTheHelpButtonAndOpensTheHelpFileTheActivationSet) {
    ui_.answerMessage(MessageAnswer::Ok);
    QTest::keyClick(window_, Qt::Key_F1);
    EXPECT_EQ(platform_.documents,
              (std::vector<std::filesystem::path>{window_->programFolder() / "tavr2.cfg"}));
    ASSERT_EQ(ui_.messages().size(), 2u);
    EXPECT_EQ(ui_.messages()[1].text,
              QStringLiteral("Look for a new, more complete\r\nand up to date help file in\r\n"
                             "the next release!"));
}

TEST_F(ChromeTest, TheAboutButtonClicksAndTheTraysSingleClickFocusesTheAboutBox) {
    platform_.sounds.clear();
    QString focused;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        window_->trayActions().singleClick();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == box; }));
        focused = QApplication::activeWindow()->objectName();
        box->close();
    });
    click(widget(QStringLiteral("imgAboutBut")));
    EXPECT_EQ(focused, QStringLiteral("frmAbout"));
    EXPECT_EQ(platform_.soundNames(), (std::vector<std::string>{"click.wav"}));
}

} // namespace
} // namespace tavrin::testing
