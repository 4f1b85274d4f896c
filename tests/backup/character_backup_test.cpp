/*
 * Runs a backup and a restore of the character files against a temporary game folder and checks
 * both the files left on disk and the exact messages shown. A test first queues the answers to the
 * dialogs in the order they will appear, then runs the action, then compares. The fixture holds
 * the scripted dialogs, a platform that counts copies and can be given a failing file system, and
 * a record of the clicks. Times are passed in, so the names of the folders that keep replaced
 * files are predictable. Unused answers fail the test at its end.
 */
#include "backup/character_backup.h"

#include "model/game_files.h"
#include "tests/model/builders.h"
#include "tests/support/fake_platform.h"
#include "tests/support/scripted_ui.h"

#include <QDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>

#include <string>
#include <vector>

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

// Fixed so that folder names can be written out in the tests: this time gives
// replaced-2026-12-22T10-30-05, with hyphens in place of the colons of the time.
const QDateTime kRestoreTime(QDate(2026, 12, 22), QTime(10, 30, 5));

class BackupTest : public ::testing::Test {
protected:
    // A.chr and B.chr are the two files behind every "of 2" in the expected messages. Sub and its
    // file are there to show that subfolders are neither copied nor counted.
    BackupTest() {
        fs::create_directory(characters());
        writeFile(characters() / "A.chr", "a now");
        writeFile(characters() / "B.chr", "b now");
        fs::create_directory(characters() / "Sub");
        writeFile(characters() / "Sub" / "Deep.chr", "deep");
    }
    // An answer left over means an expected question was never asked, which the checks on files
    // alone would miss.
    ~BackupTest() override { EXPECT_TRUE(ui_.allAnswersUsed()); }

    fs::path characters() const { return game_ / "Characters"; }
    fs::path backup() const { return game_ / "CharactersBACKUP"; }
    // Call it once in a test and before adding other files to the backup folder, which it creates.
    // Each file holds its own name, as in "A.chr backed up", so a check can tell a backed-up copy
    // from the "a now" of the current one.
    void makeBackup(std::initializer_list<const char*> names) {
        fs::create_directory(backup());
        for (const char* name : names)
            writeFile(backup() / name, std::string(name) + " backed up");
    }

    void backUp(const QDateTime& now = kRestoreTime) {
        BackupCharacters(services_, classicGameFiles(game_.path()).characters, now);
    }
    void restore() {
        RestoreCharacters(services_, classicGameFiles(game_.path()).characters, kRestoreTime);
    }

    // The messages shown, as "title|text", each preceded by "click" when the click played.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        std::size_t message = 0;
        // Each click is stored as the number of messages already shown when it played. A click at
        // 0 is therefore put before the first message, and after two runs of three messages the
        // clicks 0 and 3 land before messages 0 and 3.
        for (std::size_t click : clicks_) {
            for (; message < click; ++message)
                out.push_back(entry(ui_.messages()[message]));
            out.push_back("click");
        }
        // Messages after the last click, or all of them when no click played.
        for (; message < ui_.messages().size(); ++message)
            out.push_back(entry(ui_.messages()[message]));
        return out;
    }
    static std::string entry(const ScriptedUi::Call& call) {
        return (call.title + "|" + call.text).toStdString();
    }
    std::string folderQuestion(const fs::path& folder) const {
        return "Confirm Folder Create|The folder \"" + folder.string() +
               "\" does not exist.\r\nDo you want to create it?";
    }
    static std::string replaceQuestion(const char* name) {
        return std::string("Confirm File Replace|This folder already contains a file named \"") +
               name + "\".\r\nDo you want to replace the existing file?";
    }

    TempDir game_;
    ScriptedUi ui_;
    FakePlatform platform_;
    std::vector<std::size_t> clicks_;
    // Declared last because it is built from ui_ and platform_. The callback reads the message
    // count at the moment of the click, which is what shown() needs to restore the order.
    BackupServices services_{ui_, platform_, [this] { clicks_.push_back(ui_.messages().size()); }};
};

const std::string kBackupQuestion = "BACKUP?|Are you sure you want to BACKUP all character files?";
const std::string kBackedUp = "CHARACTERS BACKED UP|All character files have been BACKED UP!";
const std::string kRestoreQuestion =
    "RESTORE?|Are you sure you want to RESTORE all character files?";

TEST_F(BackupTest, DeclinedBackupCopiesNothing) {
    ui_.answerMessage(MessageAnswer::No);
    backUp();
    EXPECT_EQ(shown(), (std::vector<std::string>{"click", kBackupQuestion}));
    EXPECT_EQ(platform_.copies, 0);
    EXPECT_FALSE(fs::exists(backup()));
}

TEST_F(BackupTest, FirstBackupCreatesTheFolderWithTheFilesButNoSubfolder) {
    // The answers go to the backup question, the offer to create the folder, and the closing
    // message. No file is replaced, so no replace question comes.
    for (auto answer : {MessageAnswer::Yes, MessageAnswer::Yes, MessageAnswer::Ok})
        ui_.answerMessage(answer);
    backUp();
    EXPECT_EQ(shown(), (std::vector<std::string>{"click", kBackupQuestion, folderQuestion(backup()),
                                                 kBackedUp}));
    EXPECT_EQ(readFile(backup() / "A.chr"), "a now");
    EXPECT_EQ(readFile(backup() / "B.chr"), "b now");
    EXPECT_FALSE(fs::exists(backup() / "Sub"));
}

// YesToAll on A.chr also covers B.chr, so one replace question appears for two replaced files.
// Deleted.chr has no counterpart in Characters: it stays where it is and is not moved to the kept
// folder.
TEST_F(BackupTest, SecondBackupReplacesWithYesToAllAndKeepsFilesDeletedSince) {
    makeBackup({"A.chr", "Deleted.chr"});
    writeFile(backup() / "B.chr", "b before");
    for (auto answer : {MessageAnswer::Yes, MessageAnswer::YesToAll, MessageAnswer::Ok})
        ui_.answerMessage(answer);
    backUp();
    const fs::path kept = backup() / "previous-2026-12-22T10-30-05";
    EXPECT_EQ(shown(), (std::vector<std::string>{
                           "click", kBackupQuestion, replaceQuestion("A.chr"),
                           kBackedUp + "\r\nThe files it replaced are kept in " + kept.string()}));
    EXPECT_EQ(readFile(backup() / "A.chr"), "a now");
    EXPECT_EQ(readFile(backup() / "B.chr"), "b now");
    EXPECT_EQ(readFile(backup() / "Deleted.chr"), "Deleted.chr backed up");
    EXPECT_EQ(readFile(kept / "A.chr"), "A.chr backed up");
    EXPECT_EQ(readFile(kept / "B.chr"), "b before");
    EXPECT_FALSE(fs::exists(kept / "Deleted.chr"));
}

// A backup cut short says how far it came, never that all was backed up.
TEST_F(BackupTest, CancelledQuestionEndsWithWhatWasNotCopied) {
    makeBackup({"A.chr", "B.chr"});
    // Cancel answers the replace question for A.chr. The whole copy ends there, so B.chr is not
    // asked about and the count stays at 0 of 2.
    for (auto answer : {MessageAnswer::Yes, MessageAnswer::Cancel, MessageAnswer::Ok})
        ui_.answerMessage(answer);
    backUp();
    ASSERT_EQ(ui_.messages().size(), 3U);
    EXPECT_EQ(entry(ui_.messages()[2]), "BACKUP NOT COMPLETE|"
                                        "Not all character files have been BACKED UP.\r\n"
                                        "Files copied: 0 of 2.\r\n"
                                        "First not copied: A.chr (the copy was cancelled).");
    EXPECT_EQ(ui_.messages()[2].icon, MessageIcon::Exclamation);
    EXPECT_EQ(readFile(backup() / "A.chr"), "A.chr backed up");
}

TEST_F(BackupTest, RefusedFolderEndsWithWhatWasNotCopied) {
    // The No refuses to create the backup folder. No file has a place to go, and the first one in
    // order is named in the message.
    for (auto answer : {MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Ok})
        ui_.answerMessage(answer);
    backUp();
    ASSERT_EQ(ui_.messages().size(), 3U);
    EXPECT_EQ(entry(ui_.messages()[2]),
              "BACKUP NOT COMPLETE|Not all character files have been BACKED UP.\r\n"
              "Files copied: 0 of 2.\r\n"
              "First not copied: A.chr (the folder it goes into was not created).");
    EXPECT_FALSE(fs::exists(backup()));
}

TEST_F(BackupTest, UnreadableFileEndsWithItsNameAndTheReason) {
    // The folder exists beforehand, so the question about creating it does not take one of the
    // queued answers.
    fs::create_directory(backup());
    FaultyFileSystem faulty;
    faulty.failAt(FaultyFileSystem::Op::ReadAt, 2); // the second file's first read
    platform_.copyFileSystem = &faulty;
    for (auto answer : {MessageAnswer::Yes, MessageAnswer::Ok, MessageAnswer::Ok})
        ui_.answerMessage(answer);
    backUp();
    const std::string reason = std::make_error_code(std::errc::io_error).message();
    // The failed file has its own error message, and the closing message then repeats the reason.
    ASSERT_EQ(ui_.messages().size(), 3U);
    EXPECT_EQ(entry(ui_.messages()[1]), "Error Copying File|Cannot copy \"B.chr\".\r\n" + reason);
    EXPECT_EQ(entry(ui_.messages()[2]), "BACKUP NOT COMPLETE|"
                                        "Not all character files have been BACKED UP.\r\n"
                                        "Files copied: 1 of 2.\r\n"
                                        "First not copied: B.chr (" +
                                            reason + ").");
    EXPECT_EQ(readFile(backup() / "A.chr"), "a now");
    EXPECT_FALSE(fs::exists(backup() / "B.chr"));
    // A.chr is the single entry left, so neither a partial B.chr nor an empty folder for replaced
    // files stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(backup()), fs::directory_iterator()), 1);
}

// With no source folder there are no files to count, hence 0 of 0, and the folder itself is named
// as what could not be copied. The failure comes before any offer to create the backup folder.
TEST_F(BackupTest, MissingCharactersFolderIsNoSuccess) {
    fs::remove_all(characters());
    for (auto answer : {MessageAnswer::Yes, MessageAnswer::Ok, MessageAnswer::Ok})
        ui_.answerMessage(answer);
    backUp();
    const std::string reason = std::make_error_code(std::errc::no_such_file_or_directory).message();
    EXPECT_EQ(shown(), (std::vector<std::string>{
                           "click", kBackupQuestion,
                           "Error Copying File|Cannot copy \"Characters\".\r\n" + reason,
                           "BACKUP NOT COMPLETE|Not all character files have been BACKED UP.\r\n"
                           "Files copied: 0 of 0.\r\nFirst not copied: Characters (" +
                               reason + ")."}));
    EXPECT_FALSE(fs::exists(backup()));
}

TEST_F(BackupTest, DeclinedRestoreCopiesNothing) {
    // There is a file to restore, so it is the No that keeps A.chr as it was.
    makeBackup({"A.chr"});
    ui_.answerMessage(MessageAnswer::No);
    restore();
    EXPECT_EQ(shown(), (std::vector<std::string>{"click", kRestoreQuestion}));
    EXPECT_EQ(readFile(characters() / "A.chr"), "a now");
}

// What the backup folder holds when there is nothing to restore.
class NothingToRestore : public BackupTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NothingToRestore, SaysSoAndCopiesNothing) {
    const std::string holds = GetParam();
    // The case "empty" needs no more than this: the folder exists and has nothing in it.
    if (holds != "missing")
        fs::create_directory(backup());
    if (holds == "subfolder") {
        fs::create_directory(backup() / "Old");
        writeFile(backup() / "Old" / "A.chr", "old");
    }
    if (holds == "hidden file")
        writeFile(backup() / ".A.chr", "hidden");
    // Folders made by earlier backups and restores hold character files, but they do not count as
    // something to restore.
    if (holds == "kept folders") {
        for (const char* kept : {"previous-2026-12-20T09-00-00", "replaced-2026-12-21T09-00-00"}) {
            fs::create_directory(backup() / kept);
            writeFile(backup() / kept / "A.chr", "kept");
        }
    }
    ui_.answerMessage(MessageAnswer::Yes);
    ui_.answerMessage(MessageAnswer::Ok);
    restore();
    // The confirmation comes first and the check for files after it. The second message has an
    // empty title, so its entry starts with the bar.
    EXPECT_EQ(shown(), (std::vector<std::string>{"click", kRestoreQuestion,
                                                 "|There is currently nothing to restore!\r\n"}));
    EXPECT_EQ(ui_.messages()[1].buttons, MessageButtons::Ok);
    EXPECT_EQ(platform_.copies, 0);
    EXPECT_EQ(readFile(characters() / "A.chr"), "a now");
}

INSTANTIATE_TEST_SUITE_P(Folders, NothingToRestore,
                         ::testing::Values("missing", "empty", "subfolder", "hidden file",
                                           "kept folders"),
                         [](const auto& param) {
                             // GoogleTest does not accept spaces in the names of parameterized
                             // tests, so "hidden file" becomes "hiddenfile".
                             std::string name = param.param;
                             std::erase(name, ' ');
                             return name;
                         });

TEST_F(BackupTest, RestoreKeepsWhatItReplacesAndSaysWhere) {
    // A.chr and B.chr exist in Characters and are replaced, while C.chr is new there. So two files
    // are kept and C.chr is not among them.
    makeBackup({"A.chr", "B.chr", "C.chr"});
    writeFile(characters() / "New.chr", "only in Characters");
    for (auto answer : {MessageAnswer::Yes, MessageAnswer::YesToAll, MessageAnswer::Ok})
        ui_.answerMessage(answer);
    restore();
    const fs::path kept = backup() / "replaced-2026-12-22T10-30-05";
    EXPECT_EQ(shown(),
              (std::vector<std::string>{"click", kRestoreQuestion, replaceQuestion("A.chr"),
                                        "CHARACTERS RESTORED|All character files have been "
                                        "RESTORED!\r\nThe files it replaced are kept in " +
                                            kept.string()}));
    EXPECT_EQ(readFile(characters() / "A.chr"), "A.chr backed up");
    EXPECT_EQ(readFile(characters() / "C.chr"), "C.chr backed up");
    // A restore adds and replaces but does not delete, so a file made since the backup survives.
    EXPECT_EQ(readFile(characters() / "New.chr"), "only in Characters");
    EXPECT_EQ(readFile(kept / "A.chr"), "a now");
    EXPECT_EQ(readFile(kept / "B.chr"), "b now");
    EXPECT_FALSE(fs::exists(kept / "C.chr"));
    // The replaced files are kept beside the backup, not among the characters.
    EXPECT_FALSE(fs::exists(characters() / "replaced-2026-12-22T10-30-05"));
}

TEST_F(BackupTest, RestoreReplacingNothingHasThePlainMessageAndKeepsNoFolder) {
    makeBackup({"C.chr"});
    ui_.answerMessage(MessageAnswer::Yes);
    ui_.answerMessage(MessageAnswer::Ok);
    restore();
    EXPECT_EQ(shown(), (std::vector<std::string>{
                           "click", kRestoreQuestion,
                           "CHARACTERS RESTORED|All character files have been RESTORED!"}));
    // C.chr is the one entry, so no replaced- folder is made when there is nothing to put in it.
    EXPECT_EQ(std::distance(fs::directory_iterator(backup()), fs::directory_iterator()), 1);
}

TEST_F(BackupTest, TwoRestoresAtOneTimeKeepTheirFilesApart) {
    makeBackup({"A.chr"});
    // Six answers are queued before the first run: each restore asks its own question, asks about
    // A.chr, and ends with one message.
    for (int run = 0; run < 2; ++run)
        for (auto answer : {MessageAnswer::Yes, MessageAnswer::Yes, MessageAnswer::Ok})
            ui_.answerMessage(answer);
    restore();
    // The first restore made A.chr equal to its backup. New text here lets the checks tell which
    // run kept which file.
    writeFile(characters() / "A.chr", "a changed");
    restore();
    EXPECT_EQ(readFile(backup() / "replaced-2026-12-22T10-30-05" / "A.chr"), "a now");
    // Both runs have the same time, so the second folder gets the suffix -2. Sharing one folder
    // would set the two kept copies of A.chr against each other.
    EXPECT_EQ(readFile(backup() / "replaced-2026-12-22T10-30-05-2" / "A.chr"), "a changed");
}

TEST_F(BackupTest, CancelledRestoreSaysWhatWasNotCopied) {
    makeBackup({"A.chr", "B.chr"});
    for (auto answer : {MessageAnswer::Yes, MessageAnswer::Cancel, MessageAnswer::Ok})
        ui_.answerMessage(answer);
    restore();
    ASSERT_EQ(ui_.messages().size(), 3U);
    EXPECT_EQ(entry(ui_.messages()[2]), "RESTORE NOT COMPLETE|"
                                        "Not all character files have been RESTORED.\r\n"
                                        "Files copied: 0 of 2.\r\n"
                                        "First not copied: A.chr (the copy was cancelled).");
    EXPECT_EQ(readFile(characters() / "A.chr"), "a now");
}

// A player backs up, makes a bad edit, saves and backs up again: the good character is in
// previous-<time>, with its date, and the kept folders are never backed up or restored.
TEST_F(BackupTest, TwoBackupsWithAnEditBetweenKeepTheFirstCopyWithItsDate) {
    // Three days back, so a copy that merely got the current time cannot pass the comparison.
    const auto goodTime = fs::file_time_type::clock::now() - std::chrono::hours(24 * 3);
    fs::last_write_time(characters() / "A.chr", goodTime);
    for (auto answer : {MessageAnswer::Yes, MessageAnswer::Yes, MessageAnswer::Ok})
        ui_.answerMessage(answer);
    backUp(QDateTime(QDate(2026, 12, 20), QTime(9, 0, 0)));
    EXPECT_EQ(fs::last_write_time(backup() / "A.chr"), goodTime);

    // Writing also moves the file's date forward, so from here the good date exists just in the
    // backup.
    writeFile(characters() / "A.chr", "a after a bad edit");
    for (auto answer : {MessageAnswer::Yes, MessageAnswer::YesToAll, MessageAnswer::Ok})
        ui_.answerMessage(answer);
    backUp(QDateTime(QDate(2026, 12, 21), QTime(9, 0, 0)));
    const fs::path kept = backup() / "previous-2026-12-21T09-00-00";
    EXPECT_EQ(readFile(backup() / "A.chr"), "a after a bad edit");
    EXPECT_EQ(readFile(kept / "A.chr"), "a now");
    // The kept copy still has the date of the good character, so a player can recognize it by its
    // age.
    EXPECT_EQ(fs::last_write_time(kept / "A.chr"), goodTime);

    // A third backup and a restore copy no kept folder anywhere.
    for (auto answer : {MessageAnswer::Yes, MessageAnswer::YesToAll, MessageAnswer::Ok,
                        MessageAnswer::Yes, MessageAnswer::YesToAll, MessageAnswer::Ok})
        ui_.answerMessage(answer);
    // A.chr has not changed since the second backup, yet the replace question still comes: equal
    // contents are not skipped. The first three answers serve this backup and the other three the
    // restore.
    backUp(QDateTime(QDate(2026, 12, 22), QTime(9, 0, 0)));
    restore();
    EXPECT_FALSE(
        fs::exists(backup() / "previous-2026-12-22T09-00-00" / "previous-2026-12-21T09-00-00"));
    EXPECT_FALSE(fs::exists(characters() / "previous-2026-12-21T09-00-00"));
    EXPECT_FALSE(fs::exists(characters() / "replaced-2026-12-22T10-30-05"));
    // This is what Characters held just before the restore, unchanged by the third backup.
    EXPECT_EQ(readFile(backup() / "replaced-2026-12-22T10-30-05" / "A.chr"), "a after a bad edit");
}

TEST_F(BackupTest, RestoreKeepsModificationTimes) {
    makeBackup({"A.chr"});
    const auto backedUp = fs::file_time_type::clock::now() - std::chrono::hours(24 * 9);
    // The backup file was written a moment ago, so it is given an old date that the restore has to
    // carry over.
    fs::last_write_time(backup() / "A.chr", backedUp);
    for (auto answer : {MessageAnswer::Yes, MessageAnswer::Yes, MessageAnswer::Ok})
        ui_.answerMessage(answer);
    restore();
    EXPECT_EQ(fs::last_write_time(characters() / "A.chr"), backedUp);
}

// Ten generations of each kind stay; the eleventh removes the oldest, only after a backup that
// did all it was asked.
TEST_F(BackupTest, TheEleventhGenerationRemovesTheOldestOnlyAfterSuccess) {
    makeBackup({"A.chr", "B.chr"});
    std::vector<std::string> generations;
    for (int day = 1; day <= 10; ++day) {
        // The day is padded to two digits, so the names sort in order of time: 2026-11-09 comes
        // before 2026-11-10.
        generations.push_back("previous-2026-11-" + std::string(day < 10 ? "0" : "") +
                              std::to_string(day) + "T08-00-00");
        fs::create_directory(backup() / generations.back());
        writeFile(backup() / generations.back() / "A.chr", "generation");
    }
    // Older than every previous- folder here, so it would be the first to go if both kinds were
    // counted together.
    fs::create_directory(backup() / "replaced-2026-10-01T08-00-00");
    // Cancelled: nothing is removed though there are eleven now.
    for (auto answer :
         {MessageAnswer::Yes, MessageAnswer::Yes, MessageAnswer::Cancel, MessageAnswer::Ok})
        ui_.answerMessage(answer);
    // Yes replaces A.chr, whose old copy goes into an eleventh folder, and Cancel then stops at
    // B.chr. The backup is incomplete, so the oldest folder stays.
    backUp(QDateTime(QDate(2026, 12, 1), QTime(8, 0, 0)));
    EXPECT_TRUE(fs::exists(backup() / generations.front()));
    EXPECT_TRUE(fs::exists(backup() / "previous-2026-12-01T08-00-00" / "A.chr"));
    // Done: the two oldest go, the newest ten stay, and the restore's own kind is not touched.
    for (auto answer : {MessageAnswer::Yes, MessageAnswer::YesToAll, MessageAnswer::Ok})
        ui_.answerMessage(answer);
    // The same time again, so the folder is previous-2026-12-01T08-00-00-2 and the twelfth of its
    // kind. Removing two leaves eight from November and two from December.
    backUp(QDateTime(QDate(2026, 12, 1), QTime(8, 0, 0)));
    EXPECT_FALSE(fs::exists(backup() / generations[0]));
    EXPECT_FALSE(fs::exists(backup() / generations[1]));
    EXPECT_TRUE(fs::exists(backup() / generations[2]));
    EXPECT_TRUE(fs::exists(backup() / "previous-2026-12-01T08-00-00-2" / "B.chr"));
    EXPECT_TRUE(fs::exists(backup() / "replaced-2026-10-01T08-00-00"));
    std::size_t previous = 0;
    // The comparison adds 1 for a matching name and 0 for any other, so the replaced- folder and
    // the character files do not count.
    for (const auto& entry : fs::directory_iterator(backup()))
        previous += entry.path().filename().string().starts_with("previous-");
    EXPECT_EQ(previous, 10U);
}

TEST_F(BackupTest, AFileThatCannotBeKeptIsNotReplacedAndTheMessageSaysSo) {
    makeBackup({"A.chr"});
    FaultyFileSystem faulty;
    // The old file is first kept by a hard link, and by a copy when linking fails. Both must fail
    // for the file to be impossible to keep.
    faulty.failAt(FaultyFileSystem::Op::Link, 1);
    faulty.failAt(FaultyFileSystem::Op::Create, 1); // the copy that takes the link's place
    platform_.copyFileSystem = &faulty;
    for (auto answer :
         {MessageAnswer::Yes, MessageAnswer::Yes, MessageAnswer::Ok, MessageAnswer::Ok})
        ui_.answerMessage(answer);
    backUp();
    const std::string reason = std::make_error_code(std::errc::io_error).message();
    // The four are the backup question, the replace question for A.chr, its error and the closing
    // message. B.chr is not in the backup yet, so it is copied without a question and makes the
    // count 1 of 2.
    ASSERT_EQ(ui_.messages().size(), 4U);
    EXPECT_EQ(entry(ui_.messages()[2]), "Error Copying File|Cannot copy \"A.chr\".\r\n" + reason);
    EXPECT_EQ(entry(ui_.messages()[3]),
              "BACKUP NOT COMPLETE|Not all character files have been BACKED UP.\r\n"
              "Files copied: 1 of 2.\r\n"
              "First not copied: A.chr (the file it would replace could not be kept: " +
                  reason + ").");
    // The old copy stays because replacing it would lose the one version that could not be kept.
    EXPECT_EQ(readFile(backup() / "A.chr"), "A.chr backed up");
    EXPECT_EQ(readFile(backup() / "B.chr"), "b now");
}

TEST_F(BackupTest, LinksAndSpecialFilesAreNotBackedUpAndTheMessageNamesTheFirst) {
    writeFile(game_ / "secret", "not a character");
    // The digit sorts before the letters, so the link is the first file not copied and the one the
    // message names.
    fs::create_symlink(game_ / "secret", characters() / "0link.chr");
    // Opening a pipe for reading waits until something writes to it, so a backup that tried to
    // read this one would hang.
    ASSERT_EQ(mkfifo((characters() / "Pipe.chr").c_str(), 0600), 0);
    fs::create_directory(backup());
    for (auto answer : {MessageAnswer::Yes, MessageAnswer::Ok})
        ui_.answerMessage(answer);
    backUp();
    // The four are A.chr, B.chr, the link and the pipe; Sub is not counted. Skipped entries get no
    // error message of their own, so two answers are enough.
    EXPECT_EQ(shown(),
              (std::vector<std::string>{
                  "click", kBackupQuestion,
                  "BACKUP NOT COMPLETE|Not all character files have been BACKED UP.\r\n"
                  "Files copied: 2 of 4.\r\n"
                  "First not copied: 0link.chr (a symbolic link, which is not followed).\r\n"
                  "Links and special files skipped: 2."}));
    // Neither the link nor a copy of the file it points to may appear in the backup.
    EXPECT_FALSE(fs::exists(backup() / "0link.chr"));
    EXPECT_EQ(readFile(backup() / "A.chr"), "a now");
}

TEST_F(BackupTest, AFullDiskStopsTheCopyWithOneMessage) {
    // M0.chr to M19.chr join A.chr and B.chr, which gives the 22 in the message.
    for (int i = 0; i < 20; ++i)
        writeFile(characters() / (std::string("M").append(std::to_string(i)).append(".chr")),
                  "more");
    fs::create_directory(backup());
    FaultyFileSystem faulty;
    // A.chr and B.chr take one write each, so the third write is that of M0.chr. The error is
    // given here because a failure without one is reported as an input/output error, which does
    // not stop the remaining files.
    faulty.failAt(FaultyFileSystem::Op::Write, 3,
                  std::make_error_code(std::errc::no_space_on_device));
    platform_.copyFileSystem = &faulty;
    // Two answers, for the question and the closing message: a full disk brings no separate error
    // for M0.chr or for the files after it.
    for (auto answer : {MessageAnswer::Yes, MessageAnswer::Ok})
        ui_.answerMessage(answer);
    backUp();
    EXPECT_EQ(shown(),
              (std::vector<std::string>{
                  "click", kBackupQuestion,
                  "BACKUP NOT COMPLETE|Not all character files have been BACKED UP.\r\n"
                  "Files copied: 2 of 22.\r\n"
                  "First not copied: M0.chr (the disk is full, so the copy stopped there)."}));
    // A.chr and B.chr alone remain, with no partial M0.chr.
    EXPECT_EQ(std::distance(fs::directory_iterator(backup()), fs::directory_iterator()), 2);
}

} // namespace
} // namespace tavrin::testing
