/*
 * Runs tavrin-cli on an Enhanced Edition game and checks its output, its exit status and the bytes
 * it leaves in the files. The fixture builds the game, the profile and two files to open anew for
 * each test, so a test may cut, rename or remove them. A character file carries its name in
 * itself, while a creature file refers to an entry of a string table. Which language's table that
 * is depends on the profile, reached through the engine name, XDG_DATA_HOME or --profile.
 */
#include "tests/cli/cli_fixture.h"

#include "model/dialog_tlk.h"

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kEngineName = "Baldur's Gate II - Enhanced Edition";
// Ten letters of two bytes each: exactly the 20 bytes of a character's name.
const std::string kTenLetters = "\u00c4\u00d6\u00dc\u00e4\u00f6\u00fc\u00df\u00e9\u00e8\u00ea";

// A temporary home with a Steam library holding an Enhanced Edition game in German and
// English, and the profile the game made, whose characters folder holds a character and a
// creature file.
class EeGame : public ::testing::Test {
protected:
    EeGame() {
        fs::create_directories(game / "lang/de_DE");
        fs::create_directories(game / "lang/en_US");
        writeFile(game / "chitin.key", "KEY V1  ");
        // The same name ends the profile path below; that match lets the program find the profile
        // when no --profile is given.
        writeFile(game / "engine.lua", "engine_name = \"" + std::string(kEngineName) + "\"\n");
        writeFile(game / "lang/de_DE/dialog.tlk", german());
        writeFile(game / "lang/de_DE/dialogF.tlk", german());
        // The German name has an umlaut where this one has a plain letter, so the name shown tells
        // which table was read.
        writeFile(game / "lang/en_US/dialog.tlk",
                  TlkBuilder().text("Zero").text("Jaheira").bytes());
        fs::create_directories(profile / "characters");
        fs::create_directories(profile / "portraits");
        writeFile(profile / "baldur.lua", "SetPrivateProfileString('Language','Text','de_DE')\n");
        writeFile(chr, characterFile(CreatureBlock(), "J\u00e4heira"));
        // Offsets 8 and 12 both refer to entry 1. A rename appends a text for each, which is why
        // the new name is expected twice in the tables.
        writeFile(cre, creatureFile(CreatureBlock().i32(8, 1).i32(12, 1)));
    }

    static std::string german() { return TlkBuilder().text("Null").text("J\u00e4heira").bytes(); }

    CliRun run(std::vector<std::string> arguments,
               std::map<std::string, std::string> environment = {}) const {
        // emplace keeps an entry that is already there, so a test can pass its own XDG_DATA_HOME
        // and have it win over the default.
        environment.emplace("HOME", home.string());
        environment.emplace("XDG_DATA_HOME", "");
        return runCli(arguments, environment);
    }

    std::string nameShown(const fs::path& file) const {
        const auto shown = run({"show", file.string(), "--game", game.string()});
        // ASSERT cannot be used in a function that returns a value. The name keeps the quotes of
        // its JSON string, so callers compare with quotes.
        EXPECT_EQ(shown.status, 0) << shown.err;
        return shownValues(shown.out)["Name"];
    }

    // Members are initialised in the order of declaration and the paths build on those above them,
    // so this order must stay. All are ready before the constructor's body writes the files.
    TempDir dir;
    fs::path home = dir / "home";
    fs::path game = home / ".local/share/Steam/steamapps/common/Baldur's Gate II Enhanced Edition";
    fs::path profile = home / ".local/share" / kEngineName;
    fs::path chr = profile / "characters/jaheira.chr";
    fs::path cre = profile / "characters/jaheira.cre";
};

TEST_F(EeGame, ShowReadsNamesInUtf8FromTheFileAndTheProfilesLanguage) {
    EXPECT_EQ(nameShown(chr), "\"J\u00e4heira\"");
    EXPECT_EQ(nameShown(cre), "\"J\u00e4heira\"");
}

TEST_F(EeGame, ATruncatedTableIsToldAsAClassicGamesIs) {
    const fs::path table = game / "lang/de_DE/dialog.tlk";
    const std::string whole = german();
    // The text of entry 1 ends the table, so three bytes less cut into that text and leave the
    // entries before it whole.
    writeFile(table, whole.substr(0, whole.size() - 3));
    const auto shown = run({"show", cre.string(), "--game", game.string()});
    const std::string told =
        std::string(kTlkErrorLead) + "\n" + table.string() +
        " is cut short: the text of its entry 1 ends past the end of the file.\n";
    EXPECT_TRUE(shown.err.starts_with(told)) << shown.err;
}

TEST_F(EeGame, ACharacterRenamedWithAccentedLettersReadsBack) {
    for (const std::string& name : {std::string("Zo\u00eb \u00c6r\u00f8"), kTenLetters}) {
        SCOPED_TRACE(name);
        const auto set = run({"set", chr.string(), "--game", game.string(), "Name=" + name});
        ASSERT_EQ(set.status, 0) << set.err;
        EXPECT_EQ(set.out + set.err, "");
        std::string stored = name;
        stored.resize(32, '\0');
        // The name field starts at byte 8 and is filled up with zeros to 32 bytes. The first name
        // takes 10 bytes in UTF-8, so 22 zeros follow; the ten letters take 20, so 12 follow.
        EXPECT_EQ(readFile(chr).substr(8, 32), stored);
        EXPECT_EQ(nameShown(chr), "\"" + name + "\"");
    }
}

TEST_F(EeGame, ANameLongerThanItsFieldInUtf8IsRefusedAndNothingWritten) {
    const std::string before = readFile(chr);
    // 1 + 20 + 12 bytes make 33, one more than fits. The last twelve are six whole letters, so the
    // name is valid UTF-8 and its length alone gets it refused.
    const std::string pair = "Name=a" + kTenLetters + kTenLetters.substr(0, 12);
    const auto set = run({"set", chr.string(), "--game", game.string(), pair});
    EXPECT_EQ(set.status, 1);
    EXPECT_EQ(set.err, "Refused \"" + pair +
                           "\": longer than the 32 bytes the field holds in UTF-8 (it takes "
                           "33).\n");
    EXPECT_EQ(readFile(chr), before);
    const auto invalid = run({"set", chr.string(), "--game", game.string(), "Name=a\xff"});
    EXPECT_EQ(invalid.status, 1);
    EXPECT_EQ(invalid.err, "Refused \"Name=a\xff\": not valid UTF-8.\n");
    EXPECT_EQ(readFile(chr), before);
}

TEST_F(EeGame, ARenamedCreatureGetsItsNameInTheLanguagesTable) {
    const auto set = run({"set", cre.string(), "--game", game.string(), "Name=Ren\u00e9e"});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.err, "Updating DIALOG.TLK\n");
    // Both German tables get the same two texts, which keeps their entry counts equal. The English
    // table must stay as it was.
    EXPECT_EQ(readFile(game / "lang/de_DE/dialog.tlk"),
              tlkWithAppended({"Null", "J\u00e4heira"}, {"Ren\u00e9e", "Ren\u00e9e"}));
    EXPECT_EQ(readFile(game / "lang/de_DE/dialogF.tlk"),
              tlkWithAppended({"Null", "J\u00e4heira"}, {"Ren\u00e9e", "Ren\u00e9e"}));
    EXPECT_EQ(readFile(game / "lang/en_US/dialog.tlk"),
              TlkBuilder().text("Zero").text("Jaheira").bytes());
    EXPECT_EQ(nameShown(cre), "\"Ren\u00e9e\"");
}

TEST_F(EeGame, ARenameIsRefusedWhenTheLanguagesTwoTablesDifferInLength) {
    const fs::path dialogF = game / "lang/de_DE/dialogF.tlk";
    // With 2 entries in one table and 3 in the other, an appended text would be number 2 here and
    // 3 there, and one reference could not mean both.
    const std::string female = TlkBuilder().text("Null").text("J\u00e4heira").text("X").bytes();
    writeFile(dialogF, female);
    const std::string before = readFile(cre);
    const auto set = run({"set", cre.string(), "--game", game.string(), "Name=Ren\u00e9e"});
    EXPECT_EQ(set.status, 1);
    EXPECT_EQ(set.err, "Updating DIALOG.TLK\nThere has been an error in the program. The specific "
                       "information for this error is as follows:\n" +
                           (game / "lang/de_DE/dialog.tlk").string() +
                           " cannot take new texts: it holds 2 entries and " + dialogF.string() +
                           " holds 3, and the two tables must hold the same number.\nFile Save "
                           "Error...try again.\n" +
                           (game / "lang/de_DE/dialog.tlk").string() +
                           ": the string table could not take the name\n");
    EXPECT_EQ(readFile(game / "lang/de_DE/dialog.tlk"), german());
    EXPECT_EQ(readFile(dialogF), female);
    EXPECT_EQ(readFile(cre), before);
}

TEST_F(EeGame, TheProfileFolderGivenOrInXdgDataHomeSaysTheLanguage) {
    const fs::path own = dir / "own";
    fs::create_directories(own);
    // The profile under home still says de_DE, so an English name shows that this folder was read
    // instead.
    writeFile(own / "baldur.lua", "SetPrivateProfileString('Language','Text','en_US')\n");
    const auto given =
        run({"show", cre.string(), "--profile", own.string(), "--game", game.string()});
    ASSERT_EQ(given.status, 0) << given.err;
    EXPECT_EQ(shownValues(given.out)["Name"], "\"Jaheira\"");

    // --profile names the profile folder itself, XDG_DATA_HOME the folder above it, so the file
    // moves one level down into a folder with the engine's name.
    fs::create_directories(own / kEngineName);
    fs::rename(own / "baldur.lua", own / kEngineName / "baldur.lua");
    const auto xdg =
        run({"show", cre.string(), "--game", game.string()}, {{"XDG_DATA_HOME", own.string()}});
    ASSERT_EQ(xdg.status, 0) << xdg.err;
    EXPECT_EQ(shownValues(xdg.out)["Name"], "\"Jaheira\"");
}

TEST_F(EeGame, WithoutAProfileTheLanguageIsEnglish) {
    fs::remove(profile / "baldur.lua");
    EXPECT_EQ(nameShown(cre), "\"Jaheira\"");
}

TEST_F(EeGame, TheProfileOptionNeedsAnEnhancedEditionGame) {
    const fs::path classic = dir / "classic";
    fs::create_directories(classic);
    writeFile(classic / "Dialog.tlk", TlkBuilder().text("Zero").text("Imoen").bytes());
    const auto withClassic =
        run({"show", cre.string(), "--game", classic.string(), "--profile", profile.string()});
    EXPECT_EQ(withClassic.status, 1);
    EXPECT_EQ(withClassic.out, "");
    EXPECT_EQ(withClassic.err, "--profile is for an Enhanced Edition game: the folder of --game "
                               "holds no chitin.key and engine.lua.\n");
    // Without --game the command line itself is wrong, which gives the usage text and status 2; a
    // game of the wrong kind gives status 1.
    const auto alone = run({"show", cre.string(), "--profile", profile.string()});
    EXPECT_EQ(alone.status, 2);
    EXPECT_TRUE(alone.err.starts_with("Usage: tavrin-cli")) << alone.err;
}

TEST_F(EeGame, AnEngineLuaWithoutAnEngineNameNeedsTheProfileGiven) {
    writeFile(game / "engine.lua", "engine_mode = 1\n");
    const auto shown = run({"show", cre.string(), "--game", game.string()});
    EXPECT_EQ(shown.status, 1);
    EXPECT_EQ(shown.err, "engine.lua of " + game.string() +
                             " names no engine_name that could be the profile folder's name.\n");
    // With the folder given, the missing engine_name no longer matters, and the German name shows
    // that its baldur.lua was read.
    const auto given =
        run({"show", cre.string(), "--game", game.string(), "--profile", profile.string()});
    ASSERT_EQ(given.status, 0) << given.err;
    EXPECT_EQ(shownValues(given.out)["Name"], "\"J\u00e4heira\"");
}

} // namespace
} // namespace tavrin::testing
