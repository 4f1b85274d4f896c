// The start-up sequence: the game folder's message, the warning, the start sound, the code
// tables and their "FILE MISSING" messages, the portrait lists.

#include "tests/shell/window_fixture.h"

#include <QListWidget>

namespace tavrin::testing {
namespace {

const QString kWarning = QStringLiteral(
    "This is TAVR2 v1.0.0 Beta 7.  This release has a few limitations and missing functionality.");
// The message is compared whole, so the \r\n in the middle of the sentence has to match as well.
const QString kItemsMissing = QStringLiteral(
    "To be able to use Inventory Editing, the file bg2items.tv\r\nmust be in the same directory "
    "as this editor.");
const QString kSpellsMissing = QStringLiteral(
    "To be able to use Spell Editing, the file bg2spells.tv\r\nmust be in the same directory as "
    "this editor.");

class StartUpTest : public WindowTest {
protected:
    // Writes one file for each list: the first test expects one entry in filPortraitS and one in
    // filPortraitL. The content is only the two bytes "BM", so the lists have to fill from the
    // file names, without a picture that can be decoded.
    void putPortraits() {
        for (const char* name : {"HEROS.bmp", "HEROL.bmp"})
            writeFile(game_ / "Portraits" / name, "BM");
    }

    int listed(const char* list) const {
        return control<QListWidget>(QString::fromLatin1(list))->count();
    }
};

TEST_F(StartUpTest, ShowsTheWarningThenPlaysTheStartSoundAndListsThePortraits) {
    putPortraits();
    startWindow(programFolderWithNullSound());
    const auto messages = ui_.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, kWarning);
    EXPECT_EQ(messages[0].title, QStringLiteral("WARNING"));
    EXPECT_EQ(messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(messages[0].icon, MessageIcon::None);
    // "Click Only": the start sound is "null_.wav", played once the warning has been closed.
    ASSERT_EQ(platform_.sounds.size(), 1u);
    EXPECT_EQ(platform_.sounds[0].name, "null_.wav");
    EXPECT_EQ(platform_.sounds[0].messagesBefore, 1u);
    EXPECT_EQ(listed("filPortraitS"), 1);
    EXPECT_EQ(listed("filPortraitL"), 1);
}

TEST_F(StartUpTest, TheGameFoldersMessageComesFirstWithTheApplicationTitle) {
    platform_.lookup.message = "Baldurs Gate Path Not Found in Registry!";
    // This answer is for the folder's message, which is shown before the warning.
    ui_.answerMessage(MessageAnswer::Ok);
    startWindow();
    // Each entry reads title, bar, text. The first one starts with the bar, so its title is empty.
    EXPECT_EQ(shownMessages(),
              (std::vector<std::string>{"|Baldurs Gate Path Not Found in Registry!",
                                        "WARNING|" + kWarning.toStdString()}));
}

TEST_F(StartUpTest, ALookupThatMustEndTheProgramStopsBeforeAnythingElse) {
    platform_.lookup.message = "Error closing key.";
    platform_.lookup.mustExit = true;
    ui_.answerMessage(MessageAnswer::Ok);
    StartUp startUp(ui_, platform_, binFolder());
    EXPECT_EQ(runStartUp(startUp), false);
    // The list is compared whole, so the warning showing up after this message would fail the
    // test.
    EXPECT_EQ(shownMessages(), (std::vector<std::string>{"|Error closing key."}));
    EXPECT_TRUE(platform_.sounds.empty());
}

// items and spells say which code files are put into the program folder. With {true, false} only
// the spell file is left out, and the expected text is kSpellsMissing.
struct MissingCase {
    bool items;
    bool spells;
    const QString* message; // nullptr: none
};

TEST_F(StartUpTest, AMissingCodeFileEndsTheStartUpWithItsMessage) {
    const MissingCase cases[] = {
        {false, true, &kItemsMissing},
        {false, false, &kItemsMissing}, // the spell file is not read at all then
        {true, false, &kSpellsMissing},
    };
    // The game has portraits to list, so the empty lists at the end show that the start-up stopped
    // early and not that there was nothing to find.
    putPortraits();
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.message->toStdString());
        ui_.clear();
        endWindow();
        // Each case needs a new program folder: the first one puts the spell file there, and the
        // second must not find it.
        std::filesystem::remove_all(program_.path());
        std::filesystem::create_directory(program_.path());
        ui_.answerMessage(MessageAnswer::Ok);
        startWindow(programFolderWithNullSound(c.items, c.spells));
        const auto messages = ui_.messages();
        // The warning is messages[0]. With both files absent the count is still two, so only the
        // item file is reported.
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[1].text, *c.message);
        EXPECT_EQ(messages[1].title, QStringLiteral("FILE MISSING"));
        EXPECT_EQ(messages[1].icon, MessageIcon::Critical);
        EXPECT_EQ(messages[1].buttons, MessageButtons::Ok);
        // The start-up ended before the portrait lists were pointed at the game.
        EXPECT_EQ(listed("filPortraitS"), 0);
        EXPECT_EQ(listed("filPortraitL"), 0);
    }
}

} // namespace
} // namespace tavrin::testing
