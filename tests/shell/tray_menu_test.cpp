/*
 * Compares the tray menu with what a user would read in it, and checks the three steps that set
 * its check marks: ApplySounds, ApplyScreenLimits and ApplyBackground. Each step takes the stored
 * byte by reference, changes a value it cannot use to 0 and checks the matching item, so the tests
 * look at the byte and the menu after the call. The background step also loads a picture from the
 * folder it is given, shows a message if that fails, and returns the picture to use. In the other
 * direction the menu reports a choice through signals that carry the item's index.
 */
#include "shell/apply_settings.h"
#include "shell/tray_menu.h"

#include "platform/qt_text.h"
#include "tests/support/scripted_ui.h"
#include "widgets/image_list.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrin {
namespace {

using testing::ScriptedUi;

// The menu as a user reads it: captions, "-" for a separator, "[x]" for a check mark, "(hidden)"
// for an item never shown, a submenu's items indented under it.
std::vector<std::string> readMenu(const QMenu& menu, const std::string& indent = "") {
    std::vector<std::string> lines;
    for (const QAction* action : menu.actions()) {
        // A separator has no caption or mark worth reading, so it is handled before the rest.
        if (action->isSeparator()) {
            lines.push_back(indent + "-");
            continue;
        }
        // The text keeps a tab and the shortcut behind it, which is why the expected list has
        // "Undo\tCtrl+Z".
        std::string line = indent + action->text().toStdString();
        if (action->isChecked())
            line += " [x]";
        if (!action->isVisible())
            line += " (hidden)";
        // The item's own line goes in before the recursive call, so a submenu's lines follow their
        // title, two spaces deeper for each level.
        lines.push_back(line);
        if (action->menu())
            for (const std::string& sub : readMenu(*action->menu(), indent + "  "))
                lines.push_back(sub);
    }
    return lines;
}

// findChildren() searches the whole tree below the menu, so the items of the submenus are found
// from the top. The names are sorted to make the result independent of the order in which the
// items were created.
std::vector<std::string> checkedItems(const QMenu& menu) {
    std::vector<std::string> names;
    for (const QAction* action : menu.findChildren<QAction*>())
        if (action->isChecked())
            names.push_back(action->objectName().toStdString());
    std::ranges::sort(names);
    return names;
}

TEST(TrayMenu, HoldsItsItemsInOrderWithItsSeparators) {
    TrayMenu menu;
    std::uint8_t background = 0, limits = 0, sound = 0;
    SoundRoles roles;
    ScriptedUi ui;
    ApplySounds(sound, roles, menu);
    ApplyScreenLimits(limits, menu);
    // Value 0 is the built-in default and needs no file, so an empty folder is enough and no
    // message has to be answered.
    ApplyBackground(background, {}, ui, menu);
    // setGames() has not been called yet, so the Game submenu holds only its fixed last item.
    EXPECT_EQ(readMenu(menu), (std::vector<std::string>{
                                  "Background",
                                  "  Default [x]",
                                  "  Example",
                                  "  Example 2 (hidden)",
                                  "  Custom 1",
                                  "  Custom 2",
                                  "Screen Limits",
                                  "  Boundless [x]",
                                  "  Bound to Screen",
                                  "  Bound and Docking",
                                  "  Locked in Place",
                                  "Sound Settings",
                                  "  Click Only [x]",
                                  "  No Sound",
                                  "  Full Sound",
                                  "Game",
                                  "  Other Enhanced Edition folder...",
                                  "Saved Game...",
                                  "Restore Saved Game...",
                                  "-",
                                  "Undo\tCtrl+Z",
                                  "Redo\tCtrl+Shift+Z",
                                  "-",
                                  "Goto Web Site...",
                                  "-",
                                  "Help...",
                                  "-",
                                  "About...",
                                  "-",
                                  "Exit",
                              }));
    EXPECT_EQ(menu.objectName(), QStringLiteral("mnuTray"));
    EXPECT_EQ(menu.mnuBkgd[3]->objectName(), QStringLiteral("mnuBkgd_3"));
}

TEST(TrayMenu, ChoosingAnItemReportsItsIndex) {
    TrayMenu menu;
    std::vector<std::string> chosen;
    QObject::connect(&menu, &TrayMenu::backgroundChosen,
                     [&](int i) { chosen.push_back("bkgd " + std::to_string(i)); });
    QObject::connect(&menu, &TrayMenu::screenLimitChosen,
                     [&](int i) { chosen.push_back("bounds " + std::to_string(i)); });
    QObject::connect(&menu, &TrayMenu::soundChosen,
                     [&](int i) { chosen.push_back("sounds " + std::to_string(i)); });
    // The index counts the hidden item too: "Custom 2" is the fourth background a user sees, but
    // it reports 4 because "Example 2" keeps index 2.
    menu.mnuBkgd[4]->trigger();
    menu.mnuBounds[2]->trigger();
    menu.mnuSounds[0]->trigger();
    EXPECT_EQ(chosen, (std::vector<std::string>{"bkgd 4", "bounds 2", "sounds 0"}));
}

// The games above "Other Enhanced Edition folder...", listed afresh each time, one checked.
TEST(TrayMenu, ListsTheGamesWithTheOneInUseChecked) {
    TrayMenu menu;
    std::vector<int> chosen;
    int others = 0;
    QObject::connect(&menu, &TrayMenu::gameChosen, [&](int i) { chosen.push_back(i); });
    QObject::connect(&menu, &TrayMenu::otherGameChosen, [&] { ++others; });
    // The second call has to replace this list and not add to it: "Second" must be gone and the
    // mark must move from index 2 to index 1.
    menu.setGames({"Classic", "First", "Second"}, 2);
    menu.setGames({"Classic", "First"}, 1);
    EXPECT_EQ(readMenu(*menu.mnuGame), (std::vector<std::string>{
                                           "Classic",
                                           "First [x]",
                                           "Other Enhanced Edition folder...",
                                       }));
    EXPECT_EQ(menu.mnuGames[1]->objectName(), QStringLiteral("mnuGames_1"));
    menu.mnuGames[1]->trigger();
    menu.mnuGames[0]->trigger();
    menu.mnuOtherGame->trigger();
    // The item for another folder has its own signal, so triggering it adds no index here.
    EXPECT_EQ(chosen, (std::vector<int>{1, 0}));
    EXPECT_EQ(others, 1);
}

// A list that fills in while the menu is open keeps the entry the player is on, and its note
// stays below the games.
TEST(TrayMenu, GamesFillingInKeepTheHighlightedEntry) {
    TrayMenu menu;
    // The third argument is the note's text. The next call leaves it out, and the last one gives a
    // different text.
    menu.setGames({"Classic", "Stored"}, 1, "Looking for games...");
    // Stands for the player's pointer or arrow keys resting on the second entry, "Stored".
    menu.mnuGame->setActiveAction(menu.mnuGames[1]);
    menu.setGames({"Classic", "Found", "Stored"}, 2);
    ASSERT_NE(menu.mnuGame->activeAction(), nullptr);
    // The highlight stays at its position and does not follow the caption: entry 1 read "Stored"
    // before, and "Found" has now been put in there. The check mark does move with "Stored", to
    // index 2.
    EXPECT_EQ(menu.mnuGame->activeAction()->text(), QStringLiteral("Found"));
    menu.setGames({"Classic", "Found", "Stored", "Late"}, 2, "Stopped looking early");
    EXPECT_EQ(readMenu(*menu.mnuGame), (std::vector<std::string>{
                                           "Classic",
                                           "Found",
                                           "Stored [x]",
                                           "Late",
                                           "Stopped looking early",
                                           "Other Enhanced Edition folder...",
                                       }));
    // The note is there to be read, so it cannot be chosen like a game.
    EXPECT_FALSE(menu.mnuGamesNote->isEnabled());
}

// Stored values 2, 7 and 9 in each of the three settings, as the menus then show them.
TEST(TrayMenu, CheckMarksForStoredValues) {
    const struct {
        std::uint8_t stored;
        std::uint8_t background, sound, limits;
        std::vector<std::string> checked;
    } cases[] = {
        {2, 2, 2, 2, {"mnuBkgd_2", "mnuBounds_2", "mnuSounds_2"}},
        {7, 0, 0, 0, {"mnuBkgd_0", "mnuBounds_0", "mnuSounds_0"}},
        {9, 0, 0, 0, {"mnuBkgd_0", "mnuBounds_0", "mnuSounds_0"}},
    };
    // The pictures are looked up in the folder of the running test program, where example2.gif has
    // to be for the row with 2.
    const std::filesystem::path bin = toPath(QCoreApplication::applicationDirPath());
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.stored));
        // A new menu for each row, so that no mark from the row before can remain.
        TrayMenu menu;
        ScriptedUi ui; // no message: example2.gif is in the program folder
        std::uint8_t background = c.stored, sound = c.stored, limits = c.stored;
        SoundRoles roles;
        ApplySounds(sound, roles, menu);
        ApplyScreenLimits(limits, menu);
        ApplyBackground(background, bin, ui, menu);
        EXPECT_EQ(background, c.background);
        EXPECT_EQ(sound, c.sound);
        EXPECT_EQ(limits, c.limits);
        EXPECT_EQ(checkedItems(menu), c.checked);
    }
}

TEST(ApplySounds, SetsTheFourNamesForEachSetting) {
    // 9 is no known setting and gives the same four names as 0, where only the click has a sound
    // of its own.
    const struct {
        std::uint8_t stored;
        std::vector<std::string> names; // click, start, exit, comment
    } cases[] = {
        {0, {"click.wav", "null_.wav", "null_.wav", "null_.wav"}},
        {1, {"null_.wav", "null_.wav", "null_.wav", "null_.wav"}},
        {2, {"click.wav", "start.wav", "exit.wav", "comment.wav"}},
        {9, {"click.wav", "null_.wav", "null_.wav", "null_.wav"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.stored));
        TrayMenu menu;
        // ApplySounds() may write a corrected value back, so it is given a copy and not the
        // constant row.
        std::uint8_t mode = c.stored;
        SoundRoles roles;
        ApplySounds(mode, roles, menu);
        EXPECT_EQ((std::vector<std::string>{roles.ClickSound, roles.StartSound, roles.ExitSound,
                                            roles.CommentSound}),
                  c.names);
    }
}

class ApplyBackgroundTest : public ::testing::Test {
protected:
    // This temporary folder takes the place of the program folder. It starts empty, so a test that
    // puts nothing in it has every picture missing.
    std::filesystem::path folder() const { return toPath(dir_.path()); }
    // A real picture under the name, written as PNG: its format is found from its content.
    void putPicture(const char* name) {
        // The size of 8 by 6 is what a later check uses to recognise this picture.
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        // The format is named because save() would otherwise choose it from the .gif ending, a
        // format Qt reads but does not write.
        ASSERT_TRUE(image.save(dir_.filePath(QString::fromLatin1(name)), "PNG"));
    }

    QTemporaryDir dir_;
    ScriptedUi ui_;
    TrayMenu menu_;
};

TEST_F(ApplyBackgroundTest, AMissingPictureIsReportedAndTheDefaultTakesItsPlace) {
    // The four values that stand for a picture file. None of the files exists here, so each round
    // must end on the default.
    for (const int stored : {1, 2, 3, 4}) {
        SCOPED_TRACE(int(stored));
        // Cleared in each round, so that exactly one message is expected every time and
        // messages()[0] is the current one.
        ui_.clear();
        ui_.answerMessage(MessageAnswer::Ok);
        auto choice = static_cast<std::uint8_t>(stored);
        const QPixmap picture = ApplyBackground(choice, folder(), ui_, menu_);
        ASSERT_EQ(ui_.messages().size(), 1U);
        EXPECT_EQ(ui_.messages()[0].text,
                  QStringLiteral("That custom background image is missing."));
        EXPECT_EQ(ui_.messages()[0].title, QStringLiteral("Image Is Missing"));
        EXPECT_EQ(ui_.messages()[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(choice, 0);
        // The pictures are compared as images, pixel by pixel, because QPixmap has no comparison
        // of its own.
        EXPECT_EQ(picture.toImage(), ImageList1(31).toImage());
        EXPECT_EQ(checkedItems(menu_), std::vector<std::string>{"mnuBkgd_0"});
    }
}

TEST_F(ApplyBackgroundTest, AFileThatIsNoPictureCountsAsMissing) {
    QFile file(dir_.filePath(QStringLiteral("custom.gif")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The content begins with a GIF signature but has no picture after it. A check that the file
    // exists, or a look at its first bytes, would accept it. Only the attempt to load it shows
    // that it is no picture.
    file.write("GIF89a but nothing more");
    file.close();
    ui_.answerMessage(MessageAnswer::Ok);
    std::uint8_t choice = 3;
    ApplyBackground(choice, folder(), ui_, menu_);
    EXPECT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(choice, 0);
}

TEST_F(ApplyBackgroundTest, APictureIsLoadedFromTheProgramFolderByItsContent) {
    putPicture("custom2.gif");
    putPicture("example2.gif");
    for (const auto& [stored, checked] :
         {std::pair<std::uint8_t, const char*>{4, "mnuBkgd_4"}, {2, "mnuBkgd_2"}}) {
        auto choice = static_cast<std::uint8_t>(stored);
        const QPixmap picture = ApplyBackground(choice, folder(), ui_, menu_);
        EXPECT_EQ(choice, stored);
        // The size shows that the picture came from the file and is not the default put in its
        // place.
        EXPECT_EQ(picture.size(), QSize(8, 6));
        // The menu is shared by both rounds, so the second one also checks that the mark on
        // mnuBkgd_4 is taken away.
        EXPECT_EQ(checkedItems(menu_), std::vector<std::string>{checked});
    }
    // "Example 2" is checked but hidden: every item a user sees is unchecked.
    for (const QAction* item : menu_.mnuBkgd)
        if (item->isVisible()) {
            EXPECT_FALSE(item->isChecked()) << item->objectName().toStdString();
        }
    EXPECT_TRUE(ui_.messages().empty());
}

TEST_F(ApplyBackgroundTest, TheCurrentFolderIsNeverSearched) {
    putPicture("custom.gif");
    // The picture is in the current folder only. If the load used a relative path, it would be
    // found there and choice would stay 3.
    QTemporaryDir elsewhere; // the program folder, without the picture
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir_.path()); // a file dialog has left the current folder here
    ui_.answerMessage(MessageAnswer::Ok);
    std::uint8_t choice = 3;
    ApplyBackground(choice, toPath(elsewhere.path()), ui_, menu_);
    // The current folder belongs to the whole process, so it is put back before the checks and
    // before dir_ is deleted.
    QDir::setCurrent(before);
    EXPECT_EQ(choice, 0);
    EXPECT_EQ(ui_.messages().size(), 1U);
}

TEST_F(ApplyBackgroundTest, ValuesOutsideTheTableGiveTheDefaultSilently) {
    // 0 is the default itself, 5 is the first value past the last background, and 200 is far
    // beyond it. No answer is queued, because none of them may show a message, unlike a value from
    // 1 to 4 whose file is missing.
    for (const int stored : {0, 5, 200}) {
        auto choice = static_cast<std::uint8_t>(stored);
        const QPixmap picture = ApplyBackground(choice, folder(), ui_, menu_);
        EXPECT_EQ(choice, 0);
        EXPECT_FALSE(picture.isNull());
        EXPECT_EQ(checkedItems(menu_), std::vector<std::string>{"mnuBkgd_0"});
    }
    EXPECT_TRUE(ui_.messages().empty());
}

// Unlike the tests above, this one loads the files that lie beside the test program and not
// pictures it has made.
TEST(ShippedBackgrounds, TheTwoExamplesAreRealPictures) {
    const std::filesystem::path bin = toPath(QCoreApplication::applicationDirPath());
    for (const int stored : {1, 2}) {
        TrayMenu menu;
        ScriptedUi ui;
        auto choice = static_cast<std::uint8_t>(stored);
        const QPixmap picture = ApplyBackground(choice, bin, ui, menu);
        // The value stays as stored only if the picture was loaded, since a failed load would
        // change it to 0.
        EXPECT_EQ(choice, stored);
        EXPECT_GE(picture.width(), 300);
        EXPECT_TRUE(ui.messages().empty());
    }
}

} // namespace
} // namespace tavrin
