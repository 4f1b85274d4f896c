/*
 * Runs HelpCommand against a scripted user interface and a fake platform, which record the
 * messages shown and the documents handed to the desktop. The note comes first in each run, and a
 * second message follows only when the document is missing or nothing opens it. The last test
 * instead reads the real help document beside the test executable.
 */
#include "shell/help_and_links.h"

#include "platform/qt_text.h"
#include "tests/support/fake_platform.h"
#include "tests/support/scripted_ui.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace tavrin {
namespace {

using testing::FakePlatform;
using testing::ScriptedUi;

const QString kComingSoon = QStringLiteral(
    "Look for a new, more complete\r\nand up to date help file in\r\nthe next release!");

TEST(HelpCommand, OpensTheDocumentOfTheProgramFolderAfterItsNote) {
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tavrin \"help\" & more-XXXXXX"));
    const auto program = toPath(folder.path());
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // command looks for the file.
    std::ofstream(program / "tavr2.cfg") << "help";
    ScriptedUi ui;
    FakePlatform platform;
    ui.answerMessage(MessageAnswer::Ok);
    HelpCommand(ui, platform, program / "tavr2.cfg");

    // Exactly one message: the note alone, with no report of a failure after it.
    ASSERT_EQ(ui.messages().size(), 1U);
    EXPECT_EQ(ui.messages()[0].text, kComingSoon);
    EXPECT_EQ(ui.messages()[0].title, QString()); // the application title
    EXPECT_EQ(ui.messages()[0].icon, MessageIcon::None);
    // The folder's quote and ampersand reach the desktop as part of a path, not a command.
    EXPECT_EQ(platform.documents, std::vector<std::filesystem::path>{program / "tavr2.cfg"});
}

TEST(HelpCommand, TellsAMissingDocumentFromOneNoProgramOpensAndNamesItsPlace) {
    // The second row has both troubles at once: the missing file is what gets reported, since a
    // handler matters only for a file that is there.
    const struct {
        bool present, handler;
        const char *text, *title;
    } cases[] = {
        {false, true, "tavr2.cfg is missing.\r\nIt belongs in \"%1\".", "Missing File"},
        {false, false, "tavr2.cfg is missing.\r\nIt belongs in \"%1\".", "Missing File"},
        {true, false, "No program is set to open tavr2.cfg.\r\nThe file is in \"%1\".",
         "Help File"},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        const auto program = toPath(folder.path());
        if (c.present)
            std::ofstream(program / "tavr2.cfg") << "help";
        ScriptedUi ui;
        FakePlatform platform;
        platform.documentsOpen = c.handler;
        // One answer for the note and one for the report, queued before the command runs because
        // it asks for both during the call.
        ui.answerMessage(MessageAnswer::Ok);
        ui.answerMessage(MessageAnswer::Ok);
        HelpCommand(ui, platform, program / "tavr2.cfg");
        ASSERT_EQ(ui.messages().size(), 2U);
        EXPECT_EQ(ui.messages()[0].text, kComingSoon);
        // The folder is named with the platform's own separators, so the expected text is
        // converted the same way.
        EXPECT_EQ(ui.messages()[1].text,
                  QString::fromLatin1(c.text).arg(QDir::toNativeSeparators(folder.path())));
        EXPECT_EQ(ui.messages()[1].title, QString::fromLatin1(c.title));
        EXPECT_EQ(ui.messages()[1].icon, MessageIcon::Information);
        EXPECT_EQ(ui.messages()[1].buttons, MessageButtons::Ok);
        // A missing document is not handed to the desktop, which would say so in its own words.
        EXPECT_EQ(platform.documents.empty(), !c.present);
    }
}

TEST(ShippedHelp, TheHelpDocumentLiesInTheProgramFolder) {
    QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/tavr2.cfg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string text = file.readAll().toStdString();
    EXPECT_NE(text.find("quendar.cfg"), std::string::npos); // it explains the settings file
    // A lower bound on the bytes read, so a stub that merely mentions the settings file does not
    // pass.
    EXPECT_GT(text.size(), 2000U);
}

} // namespace
} // namespace tavrin
