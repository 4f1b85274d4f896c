/*
 * Runs copyFilesAsking on real folders under a temporary root and checks the questions it asks,
 * the files it leaves in the target folder and the outcome it returns. The fixture writes two
 * source files and holds a scripted Ui; a test queues its answers before the copy starts, because
 * the copy takes them while it runs, and reads the recorded messages afterwards. One test passes
 * in a Ui that is slow to answer, another a file system that fails one chosen read.
 */
#include "platform/copy_service.h"

#include "tests/model/builders.h"
#include "tests/support/scripted_ui.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProgressDialog>

#include <gtest/gtest.h>

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

// The "to" folder is not made here: a test about creating it leaves it missing, and the others
// make it first, or the folder question would come before the one they expect.
class CopyServiceTest : public ::testing::Test {
protected:
    CopyServiceTest() {
        fs::create_directory(root_ / "from");
        writeFile(root_ / "from" / "A.chr", "new a");
        writeFile(root_ / "from" / "B.chr", "new b");
    }
    // An answer that was queued but never asked for fails the test here, so a question that no
    // longer comes is noticed even where a test does not count the messages.
    ~CopyServiceTest() override { EXPECT_TRUE(ui_.allAnswersUsed()); }
    CopyRequest request() const { return {root_ / "from", root_ / "to", {}}; }

    TempDir root_;
    ScriptedUi ui_;
};

TEST_F(CopyServiceTest, AsksBeforeCreatingTheFolder) {
    ui_.answerMessage(MessageAnswer::Yes);
    const CopyOutcome outcome = copyFilesAsking(realFileSystem(), request(), ui_);
    ASSERT_EQ(ui_.messages().size(), 1U);
    const ScriptedUi::Call question = ui_.messages()[0];
    // This is the only message expected: the folder is new, so neither file can meet an older one
    // of its name.
    EXPECT_EQ(question.text, QStringLiteral("The folder \"%1\" does not exist.\r\n"
                                            "Do you want to create it?")
                                 .arg(QString::fromStdString((root_ / "to").string())));
    EXPECT_EQ(question.title, "Confirm Folder Create");
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_EQ(question.icon, MessageIcon::Exclamation);
    EXPECT_TRUE(outcome.complete());
    EXPECT_EQ(readFile(root_ / "to" / "B.chr"), "new b");
}

// Each scripted answer to the first replace question, and what it leaves in the folder.
struct ReplaceCase {
    MessageAnswer answer;
    // Counts all messages of the copy, not only those after the first.
    int questions;
    const char* a; // A.chr afterwards
    const char* b; // B.chr afterwards
};

class CopyServiceReplace : public CopyServiceTest,
                           public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(CopyServiceReplace, AsksBeforeReplacingEachFileUntilYesToAll) {
    const ReplaceCase& c = GetParam();
    fs::create_directory(root_ / "to");
    writeFile(root_ / "to" / "A.chr", "old a");
    writeFile(root_ / "to" / "B.chr", "old b");
    ui_.answerMessage(c.answer);
    // Yes and No settle A.chr alone, so B.chr brings a second question that needs its own answer.
    // YesToAll and Cancel end the questions, and an answer queued for them would be left over and
    // fail the fixture's final check.
    if (c.questions == 2)
        ui_.answerMessage(MessageAnswer::Yes);
    (void)copyFilesAsking(realFileSystem(), request(), ui_);
    ASSERT_EQ(ui_.messages().size(), static_cast<std::size_t>(c.questions));
    const ScriptedUi::Call question = ui_.messages()[0];
    // A.chr has to be handled before B.chr, as the expected contents depend on that order: No
    // followed by Yes leaves "old a" and "new b".
    EXPECT_EQ(question.text, "This folder already contains a file named \"A.chr\".\r\n"
                             "Do you want to replace the existing file?");
    EXPECT_EQ(question.title, "Confirm File Replace");
    EXPECT_EQ(question.buttons, MessageButtons::YesToAllNoCancel);
    // After Cancel both files are still the old ones, since it is given before anything has been
    // replaced.
    EXPECT_EQ(readFile(root_ / "to" / "A.chr"), c.a);
    EXPECT_EQ(readFile(root_ / "to" / "B.chr"), c.b);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CopyServiceReplace,
    ::testing::Values(ReplaceCase{MessageAnswer::Yes, 2, "new a", "new b"},
                      ReplaceCase{MessageAnswer::YesToAll, 1, "new a", "new b"},
                      ReplaceCase{MessageAnswer::No, 2, "old a", "new b"},
                      ReplaceCase{MessageAnswer::Cancel, 1, "old a", "old b"}));

// A player who takes longer than the progress window's delay over a question: the window, which
// would take every key and click from the question, is not shown while a question is up.
class SlowPlayer final : public Ui {
public:
    // Holds the script and the record of messages; the methods below pass their calls on to it.
    ScriptedUi answers;
    MessageAnswer message(const QString& text, const QString& title, MessageButtons buttons,
                          MessageIcon icon) override {
        // A modal box's own event loop runs meanwhile.
        for (const QDeadlineTimer answered(800); !answered.hasExpired();)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Looked at after the wait but before the answer is given, while the question still counts
        // as open for the copy.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<QProgressDialog*>(window) && window->isVisible())
                progressOverQuestion = true;
        return answers.message(text, title, buttons, icon);
    }
    std::optional<QString> prompt(const QString& message, const QString& title,
                                  const QString& proposed) override {
        return answers.prompt(message, title, proposed);
    }
    std::optional<ChosenFile> openFile(const FileDialogRequest& request) override {
        return answers.openFile(request);
    }
    std::optional<ChosenFile> saveFile(const FileDialogRequest& request) override {
        return answers.saveFile(request);
    }
    std::optional<QString> chooseFolder(const QString& title, const QString& folder) override {
        return answers.chooseFolder(title, folder);
    }
    // Once set it stays set, so a progress window over either question fails the test.
    bool progressOverQuestion = false;
};

TEST_F(CopyServiceTest, TheProgressWindowWaitsWhileAQuestionIsUp) {
    fs::create_directory(root_ / "to");
    writeFile(root_ / "to" / "A.chr", "old a");
    writeFile(root_ / "to" / "B.chr", "old b");
    SlowPlayer player;
    // Yes covers A.chr only, so a second slow question follows after a file has already been
    // copied, and the window is looked for at both moments.
    player.answers.answerMessage(MessageAnswer::Yes);
    player.answers.answerMessage(MessageAnswer::YesToAll);
    const CopyOutcome outcome = copyFilesAsking(realFileSystem(), request(), player);
    EXPECT_TRUE(outcome.complete());
    EXPECT_EQ(player.answers.messages().size(), 2U);
    EXPECT_FALSE(player.progressOverQuestion);
    EXPECT_EQ(readFile(root_ / "to" / "B.chr"), "new b");
}

TEST_F(CopyServiceTest, AFileThatCannotBeReadHasItsOwnErrorMessage) {
    fs::create_directory(root_ / "to");
    FaultyFileSystem faulty;
    // The first file opened for reading is A.chr; B.chr then opens normally.
    faulty.failAt(FaultyFileSystem::Op::OpenRead, 1);
    ui_.answerMessage(MessageAnswer::Ok);
    const CopyOutcome outcome = copyFilesAsking(faulty, request(), ui_);
    ASSERT_EQ(ui_.messages().size(), 1U);
    // Only the start of the text is compared; what follows the first line is left open.
    EXPECT_TRUE(ui_.messages()[0].text.startsWith("Cannot copy \"A.chr\".\r\n"));
    EXPECT_EQ(ui_.messages()[0].title, "Error Copying File");
    EXPECT_EQ(ui_.messages()[0].icon, MessageIcon::Critical);
    // The one file copied is B.chr: an unreadable file is reported and the copy goes on with the
    // next.
    EXPECT_EQ(outcome.copied.size(), 1U);
}

} // namespace
} // namespace tavrin::testing
