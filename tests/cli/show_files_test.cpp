/*
 * Runs show on several files at once and compares the output with what a show of each file alone
 * prints. The expected text is built from those lone runs: entryOf turns a lone object into an
 * array entry, and withoutSpaces lets the one-line form be compared with the indented one. A file
 * that fails becomes an entry among the others and turns the exit status to 1.
 */
#include "tests/cli/cli_fixture.h"

namespace tavrin::testing {
namespace {

// The JSON text without the white space outside its strings.
std::string withoutSpaces(std::string_view json) {
    std::string out;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        // A backslash and the character after it are copied as a pair, so an escaped quote does
        // not end the string and the spaces after it are kept.
        if (inString && c == '\\') {
            out += json.substr(i, 2);
            ++i;
            continue;
        }
        if (c == '"')
            inString = !inString;
        if (inString || (c != ' ' && c != '\n'))
            out += c;
    }
    return out;
}

// A text as a JSON string: a Windows path's backslashes, a message's line ends escaped.
std::string jsonText(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"')
            json += '\\';
        json += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return json + "\"";
}

// The entry of a shown file: "File" first, then the object a show of the file alone prints.
std::string entryOf(const std::string& name, const std::string& shownAlone) {
    EXPECT_TRUE(shownAlone.starts_with("{\n") && shownAlone.ends_with("}\n")) << shownAlone;
    // Starting at 2 drops the opening brace and its line end; the length of size - 3 drops just
    // the last line end. Of 13 characters 10 remain, the last being the closing brace.
    return "{\n  \"File\": " + jsonText(name) + ",\n" + shownAlone.substr(2, shownAlone.size() - 3);
}

class ShowFiles : public CliTest {
protected:
    ShowFiles() {
        // Named by reference 3, a text of quotes, a line end and letters beyond ASCII.
        CreatureBlock quoted = sampleCreature();
        quoted.i32(0x0C, 3);
        // The tests index this list, so its order matters: 0 is the plain creature, 1 the
        // character, 2 the quoted name.
        files = {write("imoen.cre", creatureFile(sampleCreature())).string(),
                 write("ajantis.chr", characterFile(sampleCreature(), "Ajantis")).string(),
                 write("quoted.cre", creatureFile(quoted)).string()};
    }

    std::vector<std::string> withGame(std::vector<std::string> words) const {
        words.insert(words.end(), {"--game", game.string()});
        return words;
    }
    std::string alone(const std::string& file) const {
        const auto run = runInGame({"show", file});
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }

    std::vector<std::string> files;
};

TEST_F(ShowFiles, ManyFilesAreOneArrayOfWhatEachShowsAloneInTheirOrder) {
    std::vector<std::string> words = {"show"};
    // The reversed list is neither the order of writing nor alphabetical, so output in either of
    // those orders fails.
    words.insert(words.end(), files.rbegin(), files.rend());
    const auto run = runCli(withGame(words));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::string expected = "[\n";
    for (auto file = files.rbegin(); file != files.rend(); ++file)
        expected += entryOf(*file, alone(*file)) + (file + 1 != files.rend() ? ",\n" : "\n");
    EXPECT_EQ(run.out, expected + "]\n");
}

TEST_F(ShowFiles, AFileThatCannotBeShownIsAnEntryWithTheErrorAShowOfItAloneTells) {
    const std::string notACreature = write("notes.txt", "not a creature file").string();
    const std::string missing = (dir / "missing.cre").string();
    const std::string folder = dir.path().string();
    for (const std::string& bad : {notACreature, missing, folder}) {
        SCOPED_TRACE(bad);
        const auto aloneRun = runInGame({"show", bad});
        ASSERT_EQ(aloneRun.status, 1);
        // The next line cuts off one character, which has to be the line end and not a letter of
        // the message.
        ASSERT_TRUE(aloneRun.err.ends_with("\n"));
        const std::string told = aloneRun.err.substr(0, aloneRun.err.size() - 1);

        // The bad file stands between two good ones, which shows that the files before and after
        // it are still printed.
        const auto run = runCli(withGame({"show", files[0], bad, files[1]}));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, "[\n" + entryOf(files[0], alone(files[0])) + ",\n{\n  \"File\": " +
                               jsonText(bad) + ",\n  \"Error\": " + jsonText(told) + "\n},\n" +
                               entryOf(files[1], alone(files[1])) + "\n]\n");
    }
}

TEST_F(ShowFiles, JsonLinesPrintsEachEntryOnALineOfItsOwn) {
    const std::string missing = (dir / "missing.cre").string();
    std::vector<std::string> words = {"show", "--json-lines"};
    words.insert(words.end(), files.begin(), files.end());
    words.push_back(missing);
    const auto run = runCli(withGame(words));
    EXPECT_EQ(run.status, 1);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < run.out.size();) {
        const auto end = run.out.find('\n', at);
        // Without this stop, npos + 1 would wrap to 0 and the loop would start again from the
        // first line.
        ASSERT_NE(end, std::string::npos) << "the last line has no line end";
        lines.push_back(run.out.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(lines.size(), files.size() + 1) << run.out;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // This pins the exact spacing at the start of the line, which the comparison without white
        // space cannot see.
        EXPECT_TRUE(lines[i].starts_with("{\"File\": " + jsonText(files[i]) + ", \"Signature\": "))
            << lines[i];
        EXPECT_EQ(withoutSpaces(lines[i]), withoutSpaces(entryOf(files[i], alone(files[i]))));
    }
    // The quoted name keeps its spaces, quotes and escaped line end.
    EXPECT_NE(lines[2].find("\"Name\": " + jsonText("Caf\u00e9 \u20ac \"q\"\n") + ","),
              std::string::npos)
        << lines[2];
    EXPECT_EQ(lines[3], "{\"File\": " + jsonText(missing) +
                            ", \"Error\": \"This is not a BG2 Character or Creature File.\"}");

    // One file alone with --json-lines is one line too.
    const auto one = runCli(withGame({"show", files[0], "--json-lines"}));
    // Here the option follows the file name, while the run above had it first.
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.out, lines[0] + "\n");
}

} // namespace
} // namespace tavrin::testing
