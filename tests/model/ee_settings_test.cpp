/*
 * Gives the readers of engine.lua, baldur.lua and Steam's libraryfolders.vdf their text as
 * strings, without files on disk, and compares what they return. Tables of cases pair a text with
 * the expected result, where nullopt or an empty list means that nothing usable was found.
 * Malformed text must give no result or what came before the fault. The last test runs thousands
 * of generated texts through the same functions and the text codec, and checks rules that hold for
 * any input instead of exact results.
 */
#include "model/ee_install.h"
#include "model/lua_text.h"
#include "model/steam_libraries.h"
#include "model/text_codec.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

namespace fs = std::filesystem;

TEST(EngineLua, GivesTheEngineNameOfTheFile) {
    const struct {
        std::string lua;
        std::optional<std::string> name;
    } cases[] = {
        {"engine_name = \"Baldur's Gate II - Enhanced Edition\"\nengine_mode = 1\n",
         "Baldur's Gate II - Enhanced Edition"},
        {"engine_name='Icewind Dale - Enhanced Edition'", "Icewind Dale - Enhanced Edition"},
        {"engine_name = [[Long]]", "Long"},
        {"engine_name = \"A\\\"B\\\\C\\65\\x46\\u{e9}\"", "A\"B\\CAF\u00e9"},
        {"engine_name = \"Old\"\nengine_name = \"New\"", "New"},
        // Commented out, compared, a field of a table, not a string, not closed.
        {"-- engine_name = \"Commented\"", std::nullopt},
        {"--[[\nengine_name = \"Commented\"\n]] x = 1", std::nullopt},
        {"if engine_name == \"Compared\" then end", std::nullopt},
        {"t.engine_name = \"Field\"", std::nullopt},
        {"engine_name = 5", std::nullopt},
        {"engine_name = \"Not closed\nx = 'y'", std::nullopt},
        {"engine_name = \"\\300\"", std::nullopt},
        {"", std::nullopt},
        // Names that would lead out of the data folder, or name no folder.
        {"engine_name = \"../../etc\"", std::nullopt},
        {"engine_name = \"a/b\"", std::nullopt},
        {"engine_name = \"..\"", std::nullopt},
        {"engine_name = \"\"", std::nullopt},
        {"engine_name = \"a\\nb\"", std::nullopt},
        {"engine_name = \"\\xff\"", std::nullopt},
        {"engine_name = \"" + std::string(256, 'a') + "\"", std::nullopt},
    };
    for (const auto& c : cases) {
        // Adds the text to a failure's message, as the line number is the same for each case.
        SCOPED_TRACE(c.lua);
        EXPECT_EQ(engineNameOf(c.lua), c.name);
    }
}

TEST(BaldurLua, GivesTheLanguageLastSet) {
    // The last complete call for Language and Text wins, and both words match in any case: after
    // fr_FR the second text sets pl_PL. A call that is commented out, lacks the value or is not
    // closed sets nothing, nor does a value that is empty or a path.
    const struct {
        std::string lua;
        std::optional<std::string> language;
    } cases[] = {
        {"SetPrivateProfileString('Language','Text','de_DE')\n", "de_DE"},
        {"SetPrivateProfileString('Program Options','Volume Music','40')\n"
         "SetPrivateProfileString( \"language\" , \"TEXT\" , \"fr_FR\" )\n"
         "SetPrivateProfileString('Language','Text','pl_PL')",
         "pl_PL"},
        {"-- SetPrivateProfileString('Language','Text','de_DE')", std::nullopt},
        {"SetPrivateProfileString('Language','Sound','de_DE')", std::nullopt},
        {"SetPrivateProfileString('Language','Text')", std::nullopt},
        {"SetPrivateProfileString('Language','Text','../../x')", std::nullopt},
        {"SetPrivateProfileString('Language','Text','')", std::nullopt},
        {"SetPrivateProfileString('Language','Text','de_DE'", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lua);
        EXPECT_EQ(languageOf(c.lua), c.language);
    }
}

TEST(LuaText, ReadsEveryProfileStringInOrder) {
    // The second call has spaces between its arguments and a long bracket of level two as its
    // value, which ends at the bracket with the same number of equals signs.
    const auto settings = profileStrings("SetPrivateProfileString('A','b','1')\n"
                                         "SetPrivateProfileString('C', 'd', [==[two]==])");
    ASSERT_EQ(settings.size(), 2u);
    EXPECT_EQ(settings[0].section, "A");
    EXPECT_EQ(settings[1].key, "d");
    EXPECT_EQ(settings[1].value, "two");
}

TEST(LuaText, MalformedTextEndsWithoutResult) {
    // Each text but "\x" stops inside a string, escape or bracket, so a reader must check for the
    // end before taking the next character. The last has 100000 brackets and as many quotes, which
    // could exhaust the stack of a reader that recursed for each.
    const std::vector<std::string> texts = {"\"",
                                            "'\\",
                                            "[[",
                                            "--[==[",
                                            "engine_name = \"\\u{",
                                            "\\x",
                                            std::string(100000, '[') + std::string(100000, '"')};
    for (const std::string& lua : texts) {
        EXPECT_EQ(lastStringAssigned(lua, "engine_name"), std::nullopt);
        EXPECT_TRUE(profileStrings(lua).empty());
    }
}

TEST(SteamLibraries, ReadsThePathOfEachLibrary) {
    // The newer form has a block for each library. Its "path" is taken, while the label and the
    // nested apps block are skipped, and \" inside a path becomes a plain quote.
    const std::string vdf = "\"libraryfolders\"\n{\n"
                            "\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/me/.local/share/Steam\"\n"
                            "\t\t\"label\"\t\t\"\"\n"
                            "\t\t\"apps\"\n\t\t{\n\t\t\t\"1398300\"\t\t\"1234\"\n\t\t}\n\t}\n"
                            "\t\"1\"\n\t{\n\t\t\"path\"\t\t\"/mnt/games/Steam \\\"Library\\\"\"\n"
                            "\t}\n}\n";
    EXPECT_EQ(steamLibraryFolders(vdf), (std::vector<fs::path>{"/home/me/.local/share/Steam",
                                                               "/mnt/games/Steam \"Library\""}));
}

TEST(SteamLibraries, ReadsTheOlderForm) {
    // In the older form a number is followed directly by the path. Other keys are skipped, the
    // relative path of 2 is dropped, and the comment ends with its line, so 3 is /more and not /x.
    // The condition in square brackets after a value is passed over.
    const std::string vdf = "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1\"\n"
                            "\t\"ContentStatsID\"\t\t\"-1\"\n"
                            "\t\"1\"\t\t\"/data/SteamLibrary\"\n"
                            "\t\"2\"\t\t\"relative/ignored\"\n"
                            "// a comment \"3\" \"/x\"\n"
                            "\t\"3\"\t\t\"/more\" [$LINUX]\n}\n";
    EXPECT_EQ(steamLibraryFolders(vdf), (std::vector<fs::path>{"/data/SteamLibrary", "/more"}));
}

// Blocks within blocks: "k" { "k" { ...
std::string deeplyNested(int depth) {
    std::string vdf;
    for (int i = 0; i < depth; ++i)
        vdf += "\"k\" { ";
    return vdf;
}

TEST(SteamLibraries, AMalformedFileGivesWhatPrecedesTheFault) {
    // One complete library, with the outer block left open so that each case can go on from there.
    const std::string first = "\"libraryfolders\" { \"0\" { \"path\" \"/a\" } ";
    // The faults are a path that is not closed, one closing brace too many, and a block without a
    // key. In each case /a is kept and what follows the fault, such as /c or /d, is not. A path
    // buried a hundred blocks deep is not taken for a library.
    const struct {
        std::string vdf;
        std::vector<fs::path> found;
    } cases[] = {
        {first + "\"1\" { \"path\" \"/b", {"/a"}},
        {first + "} } \"x\" { \"1\" { \"path\" \"/c\" } }", {"/a"}},
        {first + "{ \"1\" { \"path\" \"/d\" } }", {"/a"}},
        {std::string(100000, '{'), {}},
        {deeplyNested(100) + "\"path\" \"/deep\"", {}},
        {"\"\\", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        // Shortened, because one of the texts is 100000 braces long.
        SCOPED_TRACE(c.vdf.substr(0, 80));
        EXPECT_EQ(steamLibraryFolders(c.vdf), c.found);
    }
}

TEST(SteamLibraries, TakesAtMostItsLimitOfLibraries) {
    std::string vdf = "\"libraryfolders\" {";
    for (int i = 0; i < 1000; ++i) {
        // Appended piece by piece: GCC 12 at -O3 warns on "literal" + std::string&&.
        const std::string number = std::to_string(i);
        // For 7 this appends "7" { "path" "/l7" }.
        vdf.append("\"").append(number).append("\" { \"path\" \"/l").append(number).append("\" }");
    }
    const auto folders = steamLibraryFolders(vdf + "}");
    ASSERT_EQ(folders.size(), kMaxSteamLibraries);
    // Libraries are numbered from 0, so the last one kept has the number of the limit less one:
    // the first ones stay and the rest are dropped.
    EXPECT_EQ(folders.back(), fs::path("/l" + std::to_string(kMaxSteamLibraries - 1)));
}

// Texts of the characters these files are made of, in a fixed pseudo-random order.
std::vector<std::string> scrambledTexts() {
    // Syntax and words from the real files, then the UTF-8 bytes of é, € and an emoji, and two
    // bytes that are invalid on their own. Bytes are drawn singly, so most longer characters come
    // out broken.
    const std::string alphabet = "\"'{}[]=-\\/\n\t ,()pathengine_nameSetPrivateProfileString"
                                 "01\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xff\x80";
    // A fixed start gives the same texts in each run, so a failure can be repeated.
    std::uint32_t state = 12345;
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; ++i) {
        // A linear congruential generator; the unsigned product wraps at 32 bits, as intended.
        // Lengths run from 0 to 199.
        state = state * 1664525u + 1013904223u;
        std::string text(state % 200, ' ');
        for (char& c : text) {
            state = state * 1664525u + 1013904223u;
            // The lowest bits of such a generator repeat after short periods, so they are shifted
            // out before the choice.
            c = alphabet[(state >> 8) % alphabet.size()];
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

TEST(HostileSettings, ScrambledFilesGiveOnlyWellFormedResults) {
    for (const std::string& text : scrambledTexts()) {
        for (const fs::path& folder : steamLibraryFolders(text))
            ASSERT_TRUE(folder.is_absolute()) << text;
        const auto name = engineNameOf(text);
        // No name is a fine result; one that is given must be valid UTF-8 and free of slashes.
        ASSERT_TRUE(!name || (fitsEncoding(*name, TextEncoding::Utf8) &&
                              name->find('/') == std::string::npos))
            << text;
        const auto language = languageOf(text);
        ASSERT_TRUE(!language || language->size() <= 16u) << text;
        // The result is not looked at: the call just has to return.
        profileStrings(text);
        const std::string decoded = decodeText(text, TextEncoding::Utf8);
        ASSERT_TRUE(fitsEncoding(decoded, TextEncoding::Utf8)) << text;
        // Half the length may fall inside a character, which must then be left out whole: with two
        // bytes of room, the three of € do not fit. The cut text may therefore be shorter than the
        // limit.
        const std::string_view cut = cutToWidth(decoded, text.size() / 2, TextEncoding::Utf8);
        ASSERT_TRUE(fitsEncoding(cut, TextEncoding::Utf8)) << text;
        ASSERT_LE(cut.size(), text.size() / 2);
    }
}

} // namespace
} // namespace tavrin
