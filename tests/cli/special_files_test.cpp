// Saving and reading whatever the folder holds: FIFOs, devices, links, folders, names a
// temporary file once had, malformed tables. Each case says what is on disk afterwards.

#include "tests/cli/cli_fixture.h"

#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

// Opens the messages about the string table. Messages about a creature file come without it and
// without the full stop at the end, so the expected texts below are put together in two ways.
const std::string kLead = "There has been an error in the program. The specific information "
                          "for this error is as follows:\n";

class SpecialFiles : public CliTest {
protected:
    // One set of creature bytes serves as the input and as what an untouched file must still hold
    // afterwards.
    SpecialFiles() : creature(creatureFile(sampleCreature())) {}

    // Nothing ever writes to this FIFO. An ordinary open for reading would wait for a writer, so a
    // command that opens before it looks at the file type hangs the test instead of failing it.
    fs::path fifo(std::string_view name) const {
        const fs::path path = dir / name;
        ::mkfifo(path.c_str(), 0644);
        return path;
    }
    // Looks at the name itself and does not follow links. A link that points to itself is
    // therefore "link", where following it would end in an error, and a missing name is "absent"
    // without an exception.
    std::string type(std::string_view name) const {
        switch (fs::symlink_status(dir / name).type()) {
        case fs::file_type::regular:
            return "file";
        case fs::file_type::fifo:
            return "fifo";
        case fs::file_type::directory:
            return "folder";
        case fs::file_type::symlink:
            return "link";
        case fs::file_type::character:
            return "device";
        case fs::file_type::not_found:
            return "absent";
        default:
            return "other";
        }
    }

    std::string creature;
};

TEST_F(SpecialFiles, NothingThatIsNotARegularFileIsReadAndNothingWaits) {
    const fs::path pipe = fifo("pipe.cre");
    const std::string notRegular = pipe.string() + " is not a regular file";
    // The FIFO would block a reader and /dev/zero has no end, so both must be refused by their
    // type before any byte is read. A folder given as a table is refused in the same words.
    const struct {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"show", pipe.string()}, notRegular + "\nFile Open Error...try again.\n"},
        {{"set", pipe.string(), "Gold=1"}, notRegular + "\nFile Open Error...try again.\n"},
        {{"export-rvh", pipe.string(), (dir / "x.rvh").string()},
         notRegular + "\nFile Open Error...try again.\n"},
        {{"tlk", "get", pipe.string(), "0"}, kLead + notRegular + ".\n"},
        {{"tlk", "append", pipe.string(), "x"}, kLead + notRegular + ".\n"},
        {{"tlk", "get", "/dev/zero", "0"}, kLead + "/dev/zero is not a regular file.\n"},
        {{"tlk", "append", dir.path().string(), "x"},
         kLead + dir.path().string() + " is not a regular file.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
        // The tlk commands name their table in the arguments. The others work with the game's own
        // table and so need the game folder.
        const auto run = c.arguments[0] == "tlk" ? runCli(c.arguments) : runInGame(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
        // Still a FIFO means that set and append did not put a regular file in its place. The list
        // of names then shows that neither x.rvh nor a temporary file was made.
        EXPECT_EQ(type("pipe.cre"), "fifo");
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"game", "pipe.cre"}));
    }
}

TEST_F(SpecialFiles, AFifoTableIsToldAndNeitherWaitedForNorReplaced) {
    // The name has to be free first, because mkfifo fails on one that exists.
    fs::remove(tlk);
    ::mkfifo(tlk.c_str(), 0644);
    const fs::path file = write("imoen.cre", creature);
    const std::string told = kLead + tlk.string() + " is not a regular file.\n";

    const auto shown = runInGame({"show", file.string()});
    // A table that cannot be read does not stop show. The message goes to the error stream, the
    // creature is still printed, and its name is empty because there is no text to look up.
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.err, told);
    EXPECT_EQ(shownValues(shown.out)["Name"], "\"\"");

    const auto renamed = runInGame({"set", file.string(), "Name=Viconia"});
    EXPECT_EQ(renamed.status, 1);
    // The table is told about twice: once as for show, and again after "Updating DIALOG.TLK", when
    // the new name has to be stored in it.
    EXPECT_EQ(renamed.err, told + "Updating DIALOG.TLK\n" + told +
                               "File Save Error...try again.\n" + tlk.string() +
                               ": the string table could not take the name\n");
    // The creature file refers to its name by a number in the table. With no number to refer to,
    // the file must not be written at all.
    EXPECT_EQ(readFile(file), creature);
    EXPECT_TRUE(fs::is_fifo(tlk));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"game", "imoen.cre"}));
}

TEST_F(SpecialFiles, ATargetThatIsNotARegularFileIsRefusedUntouched) {
    const fs::path file = write("imoen.cre", creature);
    // Each target is made afresh by its function and must have the same type after every command.
    // The loop is a relative link to its own name, so it exists but leads nowhere. Making a device
    // node takes privileges on Linux, which the device case relies on.
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::string type;
    } targets[] = {
        {"fifo", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); }, "fifo"},
        {"device", [](const fs::path& p) { ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)); },
         "device"},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, "folder"},
        {"loop", [](const fs::path& p) { fs::create_symlink("loop", p); }, "link"},
    };
    for (const auto& t : targets) {
        SCOPED_TRACE(t.name);
        const fs::path target = dir / t.name;
        t.make(target);
        for (const auto& arguments :
             {std::vector<std::string>{"set", file.string(), "Gold=5", "--output", target.string()},
              std::vector<std::string>{"set", file.string(), "Name=Viconia", "--output",
                                       target.string()},
              std::vector<std::string>{"export-rvh", file.string(), target.string() + "-c.rvh"},
              std::vector<std::string>{"tlk", "append", target.string(), "x"}}) {
            // The export writes to a name of its own ending in "-c.rvh", so a second special file
            // is made there just before it runs. For the loop this one links to "loop", which
            // links to itself, so neither can be resolved.
            if (arguments[0] == "export-rvh") {
                fs::remove(target.string() + "-c.rvh");
                t.make(target.string() + "-c.rvh");
            }
            const auto run = arguments[0] == "tlk" ? runCli(arguments) : runInGame(arguments);
            EXPECT_EQ(run.status, 1) << arguments[0] << run.err;
            // A save that renames a finished file over its target would turn a FIFO or a link into
            // a regular file, and this is where it would show.
            EXPECT_EQ(type(t.name), t.type);
            EXPECT_EQ(readFile(file), creature);
        }
        // The bytes are built anew from the five texts. One of the commands sets a name, so
        // "Viconia" left behind by its failed save would make the table longer.
        EXPECT_EQ(tableBytes(), TlkBuilder()
                                    .text(kTableTexts[0])
                                    .text(kTableTexts[1])
                                    .text(kTableTexts[2])
                                    .text(kTableTexts[3])
                                    .text(kTableTexts[4])
                                    .bytes());
        // Removing a folder this way works only while it is empty, so a file left inside the
        // target would fail the test here.
        fs::remove(target);
        fs::remove(target.string() + "-c.rvh");
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"game", "imoen.cre"}));
    }
}

TEST_F(SpecialFiles, NamesThatTemporaryFilesOnceHadAreOrdinaryFiles) {
    const std::string table = tableBytes();
    // The source named like the old temporary file of its output.
    const fs::path source = write("a.cre.tmp", creature);
    // With a temporary name made by adding ".tmp", writing a.cre would go through a.cre.tmp, which
    // is the source being read.
    auto run = runInGame({"set", source.string(), "Gold=9", "--output", (dir / "a.cre").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(source), creature);
    // Gold is a number of fixed width, so the new file has the same size but other bytes.
    EXPECT_EQ(readFile(dir / "a.cre").size(), creature.size());
    EXPECT_NE(readFile(dir / "a.cre"), creature);

    // A user's own files at the old temporary names, and a link there, survive a renaming save.
    write("victim", "victim");
    // Writing through this link would overwrite victim, and replacing the link would lose it. Both
    // are checked below.
    fs::create_symlink(dir / "victim", dir / "a.cre.tmp.tmp");
    write("game/DIALOG.iee", "mine");
    // Setting a name saves two files, the table and the creature, so the names beside each of them
    // are put to the test.
    run = runInGame({"set", (dir / "a.cre").string(), "Name=Viconia"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(source), creature);
    EXPECT_EQ(readFile(dir / "victim"), "victim");
    EXPECT_EQ(readFile(game / "DIALOG.iee"), "mine");
    EXPECT_EQ(dir.names(),
              (std::vector<std::string>{"a.cre", "a.cre.tmp", "a.cre.tmp.tmp", "game", "victim"}));

    // A table named like its old temporary file, and an export of a source named like the
    // package's.
    const fs::path iee = write("x.iee", table);
    run = runCli({"tlk", "append", iee.string(), "New"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(iee), tlkWithAppended(kTableTexts, {"New"}));
    const fs::path packaged = write("x-c.rvh.tmp", creature);
    run = runInGame({"export-rvh", packaged.string(), (dir / "x-c.rvh").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(packaged), creature);
    // The package holds the creature's bytes unchanged from byte 53 on.
    EXPECT_EQ(readFile(dir / "x-c.rvh").substr(53, creature.size()), creature);
}

// 251 letters and ".cre" make 255 bytes, the longest file name common Linux file systems take. A
// temporary name made by adding to it would be refused as too long.
TEST_F(SpecialFiles, ANameOf255BytesIsSaved) {
    const fs::path file = write(std::string(251, 'n') + ".cre", creature);
    const auto run = runInGame({"set", file.string(), "Gold=3", "Name=Jan"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(readFile(file), creature);
    EXPECT_EQ(dir.names().size(), 2u);
}

TEST_F(SpecialFiles, AFailedSaveLeavesTheTableAndTheFileByteForByte) {
    const std::string table = tableBytes();
    const fs::path file = write("imoen.cre", creature);
    fs::create_directory(dir / "out.cre");
    // The second attempt starts from what the first one left, so a table that grew with each
    // failure would be caught as well.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto run = runInGame(
            {"set", file.string(), "Name=Viconia", "--output", (dir / "out.cre").string()});
        EXPECT_EQ(run.status, 1);
        // Only the end is compared, since the update of the table is reported before it.
        EXPECT_TRUE(run.err.ends_with("File Save Error...try again.\n" +
                                      (dir / "out.cre").string() + " is not a regular file\n"))
            << run.err;
        EXPECT_EQ(tableBytes(), table);
        EXPECT_EQ(readFile(file), creature);
    }
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"game", "imoen.cre", "out.cre"}));
    // The list of names above shows the game folder but not what is in it, so that folder is
    // looked into separately.
    EXPECT_EQ(fs::directory_iterator(game)->path().filename(), "DIALOG.TLK");
}

// Append checks the text of every entry before it adds one, while get checks only the entry it was
// asked for. A table with a bad later entry is thus readable but cannot grow.
TEST_F(SpecialFiles, MalformedTablesAreRefusedByteForByte) {
    TlkBuilder good;
    for (const std::string& text : kTableTexts)
        good.text(text);
    const std::string bytes = good.bytes();
    // The header takes 18 bytes and each entry 26, so with five texts the text data begins at 18 +
    // 130 = 148. A file cut there keeps all its entries and none of their texts.
    const std::size_t dataOffset = 18 + 26 * kTableTexts.size();
    // The signature must be 8 characters long, spaces included, or everything after it would move.
    const auto withSignature = [&](std::string_view signature) {
        return std::string(signature) + bytes.substr(8);
    };
    // Two cases have numbers whose 32-bit sum wraps: 0xFFFFFFFF + 1 and 0x80000000 + 0x80000000
    // both give 0, which would look like an end within the file.
    const struct {
        const char* what;
        std::string table;
        bool readable;               // tlk get still reads its entry 0
        std::string detail;          // the end of the message, after the table's path
        std::string readDetail = {}; // of tlk get, when it differs from the append's
    } cases[] = {
        {"signature JUNKJUNK", withSignature("JUNKJUNK"), false,
         " is not a dialog table: it does not begin with \"TLK V1  \""},
        {"signature TLK V2", withSignature("TLK V2  "), false,
         " is not a dialog table: it does not begin with \"TLK V1  \""},
        {"a creature file", creature, false,
         " is not a dialog table: it does not begin with \"TLK V1  \""},
        {"cut inside the texts", bytes.substr(0, bytes.size() - 3), true,
         " cannot take new texts: the text of its entry 4 ends past the end of the file"},
        {"cut at the data offset", bytes.substr(0, dataOffset), false,
         " cannot take new texts: the text of its entry 0 ends past the end of the file",
         " is cut short: the text of its entry 0 ends past the end of the file"},
        {"an offset of 0xFFFFFFFF", TlkBuilder().text("a").entry(0xFFFFFFFFu, 1).bytes(), true,
         " cannot take new texts: the text of its entry 1 ends past the end of the file"},
        {"offset and length overflowing",
         TlkBuilder().text("a").entry(0x80000000u, 0x80000000u).bytes(), true,
         " cannot take new texts: the text of its entry 1 ends past the end of the file"},
        {"a length of 0xFFFFFFFF", TlkBuilder().text("a").entry(0, 0xFFFFFFFFu).bytes(), true,
         " cannot take new texts: the text of its entry 1 ends past the end of the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path table = write("odd.tlk", c.table);
        const auto appended = runCli({"tlk", "append", table.string(), "A", "B"});
        EXPECT_EQ(appended.status, 1);
        EXPECT_EQ(appended.err, kLead + table.string() + c.detail + ".\n");
        EXPECT_EQ(readFile(table), c.table);
        const auto got = runCli({"tlk", "get", table.string(), "0"});
        EXPECT_EQ(got.status, c.readable ? 0 : 1) << got.err;
        if (!c.readable) {
            // An empty readDetail means that get fails with the very message of append.
            EXPECT_EQ(got.err, c.readDetail.empty()
                                   ? appended.err
                                   : kLead + table.string() + c.readDetail + ".\n");
        }
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"game", "odd.tlk"}));
    }
}

// Names of bytes that are not UTF-8: such files are read and saved, and a message names them
// with U+FFFD, so everything tavrin-cli prints is UTF-8.
TEST_F(SpecialFiles, NamesThatAreNotUtf8AreReadSavedAndShownWithReplacementCharacters) {
    // The escape ends at the r, which is not a hexadecimal digit. A letter from a to f in its
    // place would be read as part of the number.
    const fs::path file = dir / "A\xe9rie.cre";
    writeFile(file, creature);
    const auto set = runInGame({"set", file.string(), "Gold=77"});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(shownValues(runInGame({"show", file.string()}).out)["Gold"], "77");

    // Neither byte can occur in UTF-8, so each one is shown as a U+FFFD of its own.
    const fs::path pipe = fifo("\xff\xfe.cre");
    const auto shown = runInGame({"show", pipe.string()});
    EXPECT_EQ(shown.err, (dir / "\uFFFD\uFFFD.cre").string() +
                             " is not a regular file\nFile Open Error...try again.\n");
    // The content is a creature, so the table is refused and its name has to appear in the
    // message. The t between the two bad bytes is kept as it is.
    const fs::path table = write("\xe9t\xe9.tlk", creature);
    const auto got = runCli({"tlk", "get", table.string(), "0"});
    EXPECT_EQ(got.err, kLead + (dir / "\uFFFDt\uFFFD.tlk").string() +
                           " is not a dialog table: it does not begin with \"TLK V1  \".\n");
}

} // namespace
} // namespace tavrin::testing
