// The start-up in its order with quendar.cfg: the preferences, the sounds with the main
// window's load inside them, the screen limits, the background, the launcher buttons, the
// hand-over from the start-up window, and the start counted on its first paint.

#include "tests/shell/shell_fixture.h"

#include "model/preferences_file.h"
#include "shell/frm_splash.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

namespace tavrin::testing {
namespace {

const QString kWarning = QStringLiteral(
    "This is TAVR2 v1.0.0 Beta 7.  This release has a few limitations and missing functionality.");

using StartUpSequenceTest = ShellTest;

TEST_F(StartUpSequenceTest, RunsEachStepInItsOrder) {
    // "Full Sound", "Bound to Screen", "Custom 1" (no custom.gif), launcher button 3.
    writeCfg(5001, {{1, 2}, {3, 1}, {13, 3}});
    ASSERT_TRUE(StoreLaunchButton(cfg(), 3, {"/usr/bin/true", "Tool"}));

    // What the window shows at each message box of the start-up.
    struct Seen {
        QString title;
        int sound, bounds;
        QString button3;
    };
    std::vector<Seen> seen;
    ui_.onMessage = [&](const ScriptedUi::Call& call) {
        seen.push_back({call.title, checked(menu().mnuSounds), checked(menu().mnuBounds),
                        label(QStringLiteral("lblLaunch_3"))->text()});
    };
    ui_.answerMessage(MessageAnswer::Ok); // the missing picture
    startWindow(fullProgramFolder());

    ASSERT_EQ(seen.size(), 2u);
    // The load step runs at the sound menu's first touch: its check marks come after it.
    EXPECT_EQ(seen[0].title, QStringLiteral("WARNING"));
    EXPECT_EQ(seen[0].sound, -1);
    EXPECT_EQ(seen[0].bounds, -1);
    EXPECT_EQ(seen[0].button3, QStringLiteral("- empty -"));
    // The background after the screen limits, the launcher buttons after the background.
    EXPECT_EQ(seen[1].title, QStringLiteral("Image Is Missing"));
    EXPECT_EQ(ui_.messages()[1].text, QStringLiteral("That custom background image is missing."));
    EXPECT_EQ(seen[1].sound, 2);
    EXPECT_EQ(seen[1].bounds, 1);
    EXPECT_EQ(seen[1].button3, QStringLiteral("- empty -"));

    EXPECT_EQ(checked(menu().mnuBkgd), 0);
    EXPECT_EQ(label(QStringLiteral("lblLaunch_3"))->text(), QStringLiteral("Tool"));
    // The sound names were set before the load step, which played the full start sound once
    // the warning had been closed.
    ASSERT_EQ(platform_.sounds.size(), 1u);
    EXPECT_EQ(platform_.sounds[0].name, "start.wav");
    EXPECT_EQ(platform_.sounds[0].messagesBefore, 1u);

    EXPECT_FALSE(startUp_->splash().isVisible());
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(cfgBytes().size(), 5001u);
    EXPECT_EQ(byteAt(5000), 1u);
    EXPECT_EQ(byteAt(13), 3u); // the correction is stored only by the next save
}

TEST_F(StartUpSequenceTest, TheSplashShowsWhileTheStartUpRunsAndCountsOnItsFirstPaint) {
    bool splashShown = false;
    ui_.onMessage = [&](const ScriptedUi::Call&) {
        splashShown = startUp_->splash().isVisible() && !window_->isVisible();
    };
    startWindow(fullProgramFolder());
    EXPECT_TRUE(splashShown);
    const FrmSplash& splash = startUp_->splash();
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::SplashScreen)); // no task-bar button
    EXPECT_EQ(cfgBytes().size(), 5001u);
}

TEST_F(StartUpSequenceTest, BuildsTheMainWindowOnceTheSplashIsPaintedAndTheStartCounted) {
    struct Built {
        int times = 0;
        bool splashShown = false;
        std::size_t messages = 0;
        std::string cfg;
        const FrmMain* window = nullptr;
    } built;
    StartUp startUp(ui_, platform_, fullProgramFolder(), preferencesFolder_);
    startUp.onWindowBuilt([&](FrmMain& window) {
        ++built.times;
        built.splashShown = startUp.splash().isVisible();
        built.messages = ui_.messages().size();
        built.cfg = std::filesystem::exists(cfg()) ? cfgBytes() : std::string();
        built.window = &window;
    });
    ui_.answerMessage(MessageAnswer::Ok); // the start-up warning
    ASSERT_EQ(runStartUp(startUp), true);
    EXPECT_TRUE(built.splashShown);
    EXPECT_EQ(built.messages, 0u);
    ASSERT_EQ(built.cfg.size(), 5001u);
    EXPECT_EQ(static_cast<unsigned char>(built.cfg[4999]), 1u); // the first start
    EXPECT_EQ(built.window, &startUp.window());
    EXPECT_EQ(built.times, 1);
    EXPECT_EQ(ui_.messages().size(), 1u);
}

// The steps go on from the event loop: start() returns with the start-up window shown and the
// main window not built yet, and finished() comes once the hand-over is done.
TEST_F(StartUpSequenceTest, StartReturnsAtOnceAndTheEventLoopRunsTheSteps) {
    StartUp startUp(ui_, platform_, fullProgramFolder(), preferencesFolder_);
    int built = 0;
    startUp.onWindowBuilt([&](FrmMain&) { ++built; });
    QSignalSpy finished(&startUp, &StartUp::finished);
    ui_.answerMessage(MessageAnswer::Ok); // the start-up warning
    startUp.start();
    EXPECT_TRUE(startUp.splash().isVisible());
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(ui_.messages().empty());
    EXPECT_TRUE(finished.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 10000));
    ASSERT_EQ(finished.size(), 1);
    EXPECT_TRUE(finished.front().front().toBool());
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(startUp.window().isVisible());
    EXPECT_FALSE(startUp.splash().isVisible());
}

// Paint events that never reach the start-up window, as on a screen that never shows it.
class NoPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        return event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest;
    }
};

// A start-up window never painted holds the main window back 100 ms and the hand-over 2 s,
// and then the start-up goes on without counting the start.
TEST_F(StartUpSequenceTest, AStartUpWindowNeverPaintedHoldsTheStartUpForTheBoundsOnly) {
    StartUp startUp(ui_, platform_, fullProgramFolder(), preferencesFolder_);
    NoPaint noPaint;
    startUp.splash().installEventFilter(&noPaint);
    QElapsedTimer clock;
    qint64 builtAt = -1;
    startUp.onWindowBuilt([&](FrmMain&) { builtAt = clock.elapsed(); });
    QSignalSpy finished(&startUp, &StartUp::finished);
    ui_.answerMessage(MessageAnswer::Ok); // the start-up warning
    clock.start();
    startUp.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 10000));
    const qint64 finishedAt = clock.elapsed();
    EXPECT_TRUE(finished.front().front().toBool());
    EXPECT_GE(builtAt, 100);
    EXPECT_LT(builtAt, 1500);
    EXPECT_GE(finishedAt - builtAt, 2000);
    EXPECT_LT(finishedAt, 6000);
    EXPECT_TRUE(startUp.window().isVisible());
    EXPECT_FALSE(std::filesystem::exists(cfg())); // not counted: never painted
}

// A click on the start-up window hands over to the main window once the start-up has run, even
// while it still waits for the first paint; before that it hands nothing over.
TEST_F(StartUpSequenceTest, AClickOnTheStartUpWindowHandsOverOnceTheStartUpHasRun) {
    StartUp startUp(ui_, platform_, fullProgramFolder(), preferencesFolder_);
    NoPaint noPaint;
    startUp.splash().installEventFilter(&noPaint);
    bool shownAtTheWarning = true;
    ui_.onMessage = [&](const ScriptedUi::Call&) {
        QTest::mouseClick(&startUp.splash(), Qt::LeftButton);
        shownAtTheWarning = startUp.window().isVisible() || !startUp.splash().isVisible();
    };
    QSignalSpy finished(&startUp, &StartUp::finished);
    ui_.answerMessage(MessageAnswer::Ok); // the start-up warning
    startUp.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui_.messages().empty(); }, 5000));
    EXPECT_FALSE(shownAtTheWarning);
    QTest::qWait(200); // the steps have run up to the wait before the hand-over
    ASSERT_TRUE(finished.isEmpty());
    EXPECT_FALSE(startUp.window().isVisible());
    EXPECT_TRUE(startUp.splash().isVisible());

    QTest::mouseClick(&startUp.splash(), Qt::LeftButton);
    EXPECT_TRUE(startUp.window().isVisible());
    EXPECT_FALSE(startUp.splash().isVisible());
    EXPECT_TRUE(finished.isEmpty()); // the wait goes on to its end
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 10000));
    EXPECT_TRUE(finished.front().front().toBool());
    EXPECT_TRUE(startUp.window().isVisible());
}

struct CountCase {
    const char* name;
    std::size_t length; // 0: no file
    std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes;
    unsigned countAfter;
};

TEST_F(StartUpSequenceTest, CountsTheStartInAMissingAShortAndAWholeFile) {
    const CountCase cases[] = {
        {"missing", 0, {}, 1},
        // Five settings and nothing else: they stay, the rest is filled with zeros.
        {"13 bytes", 13, {{1, 1}, {3, 2}, {5, 0x2C}, {6, 0x01}, {13, 1}}, 1},
        // A whole file keeps every byte but the count's.
        {"5001 bytes", 5001, {{1, 1}, {14, 7}, {199, 5}, {4999, 9}, {5000, 41}, {5001, 0}}, 42},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        endWindow();
        std::filesystem::remove(cfg());
        std::string expected(5001, '\0');
        if (c.length > 0) {
            writeCfg(c.length, c.bytes);
            const std::string before = cfgBytes();
            std::copy(before.begin(), before.end(), expected.begin());
        }
        expected[4999] = static_cast<char>(c.countAfter);
        expected[5000] = '\0';
        ui_.clear();
        startWindow(fullProgramFolder());
        EXPECT_EQ(cfgBytes(), expected);
    }
}

struct StoredCase {
    std::uint8_t stored;
    int sound, bounds, background;
};

TEST_F(StartUpSequenceTest, TheMenusCheckTheStoredValuesOrTheirCorrections) {
    const StoredCase cases[] = {{2, 2, 2, 2}, {7, 0, 0, 0}, {9, 0, 0, 0}};
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stored));
        endWindow();
        writeCfg(5001, {{1, c.stored}, {3, c.stored}, {13, c.stored}});
        ui_.clear();
        startWindow(fullProgramFolder());
        EXPECT_EQ(ui_.messages().size(), 1u); // the warning only
        EXPECT_EQ(checked(menu().mnuSounds), c.sound);
        EXPECT_EQ(checked(menu().mnuBounds), c.bounds);
        EXPECT_EQ(checked(menu().mnuBkgd), c.background);
        // "Example 2" is never shown, so with it checked no visible item is.
        EXPECT_FALSE(menu().mnuBkgd[2]->isVisible());

        // The next save stores the values the program works with.
        QWidget* band = widget(QStringLiteral("lblTop"));
        QTest::mouseClick(band, Qt::LeftButton, {}, QPoint(20, 10));
        EXPECT_EQ(byteAt(1), static_cast<unsigned>(c.sound));
        EXPECT_EQ(byteAt(3), static_cast<unsigned>(c.bounds));
        EXPECT_EQ(byteAt(13), static_cast<unsigned>(c.background));
    }
}

TEST_F(StartUpSequenceTest, WithoutAPreferencesFolderTheProgramStartsOnItsDefaults) {
    preferencesFolder_.reset();
    startWindow(fullProgramFolder());
    EXPECT_EQ(checked(menu().mnuSounds), 0);
    EXPECT_EQ(checked(menu().mnuBounds), 0);
    EXPECT_EQ(checked(menu().mnuBkgd), 0);
    QTest::mouseClick(widget(QStringLiteral("lblTop")), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(preferences_.names().empty());
}

} // namespace
} // namespace tavrin::testing
