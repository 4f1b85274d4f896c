// File names made of bytes that are not UTF-8 (as Linux allows and archives made on Windows
// carry): shown with U+FFFD, never a throw, and every file operation reaches the file itself,
// through the copy service, the Enhanced Edition discovery and the open dialog's result.

#include "model/ee_install.h"
#include "model/path_text.h"
#include "platform/copy_service.h"
#include "platform/qt_text.h"
#include "platform/qt_ui.h"
#include "tests/model/builders.h"
#include "tests/support/scripted_ui.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32 // names are UTF-16 units there, never bytes

// Each name's bytes and the name as the window shows it.
const struct ByteName {
    std::string bytes;
    QString shown;
} kNames[] = {
    {"A\xe9rie.chr", QStringLiteral("A\uFFFDrie.chr")},               // Windows-1252
    {"\xff\xfe.chr", QStringLiteral("\uFFFD\uFFFD.chr")},             // never in UTF-8
    {"\xc3(.cre", QStringLiteral("\uFFFD(.cre")},                     // a lead byte alone
    {"\xed\xa0\x80x.cre", QStringLiteral("\uFFFD\uFFFD\uFFFDx.cre")}, // an encoded surrogate
    {"Caf\xc3\xa9.chr", QStringLiteral("Caf\u00e9.chr")},             // UTF-8
};

TEST(ByteNames, AreShownWithReplacementCharactersAndFoundAgainFromTheirText) {
    TempDir dir;
    fs::create_directory(dir / "\xe9t\xe9");
    for (const ByteName& name : kNames) {
        SCOPED_TRACE(name.bytes);
        const fs::path file = dir / "\xe9t\xe9" / name.bytes;
        writeFile(file, name.bytes);
        EXPECT_EQ(pathText(file.filename()), name.shown);
        EXPECT_EQ(toQString(shownPath(file.filename())), name.shown);
        EXPECT_EQ(toPath(pathText(file)), file);
        EXPECT_EQ(pathFromUtf8(utf8Of(file)), file);
    }
}

TEST(ByteNames, AreCopiedByTheCopyServiceAndNamedInItsQuestions) {
    TempDir dir;
    fs::create_directory(dir / "from");
    fs::create_directory(dir / "to");
    for (const ByteName& name : kNames)
        writeFile(dir / "from" / name.bytes, "new " + name.bytes);
    writeFile(dir / "to" / kNames[0].bytes, "old");
    ScriptedUi ui;
    ui.answerMessage(MessageAnswer::YesToAll);
    const CopyOutcome outcome =
        copyFilesAsking(realFileSystem(), {dir / "from", dir / "to", {}}, ui);
    EXPECT_TRUE(outcome.complete());
    for (const ByteName& name : kNames)
        EXPECT_EQ(readFile(dir / "to" / name.bytes), "new " + name.bytes) << name.bytes;
    ASSERT_EQ(ui.messages().size(), 1U);
    EXPECT_TRUE(ui.messages()[0].text.contains(kNames[0].shown))
        << ui.messages()[0].text.toStdString();
}

TEST(ByteNames, AnEnhancedEditionGameUnderSuchAFolderIsFound) {
    TempDir dir;
    const fs::path home = dir / "h\xe9";
    const fs::path game = home / "GOG Games" / "\xe9t\xe9" / "game";
    fs::create_directories(game);
    writeFile(game / "chitin.key", "KEY V1  ");
    writeFile(game / "engine.lua", "engine_name = \"Baldur's Gate - Enhanced Edition\"\n");
    const auto installs = findEeInstalls(userFoldersOf(home.c_str(), nullptr));
    ASSERT_EQ(installs.size(), 1U);
    EXPECT_EQ(installs[0].folder, game);
    EXPECT_EQ(installs[0].profile, home / ".local/share/Baldur's Gate - Enhanced Edition");
    EXPECT_TRUE(pathText(installs[0].folder).contains(QStringLiteral("\uFFFDt\uFFFD")));
}

// Qt reaches a folder only by a name it can spell, so the dialog lists the names in one.
TEST(ByteNames, TheOpenDialogsChoiceNamesTheFileItself) {
    TempDir dir;
    fs::create_directory(dir / "Characters");
    for (const ByteName& name : kNames) {
        SCOPED_TRACE(name.bytes);
        const fs::path file = dir / "Characters" / name.bytes;
        writeFile(file, name.bytes);
        QtUi ui;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(name.shown);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const auto chosen =
            ui.openFile({QStringLiteral("Any (*.*)|*.*"), QStringLiteral("Open File"),
                         pathText(file.parent_path()), QString(), QString()});
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->title, name.shown);
        EXPECT_EQ(toPath(chosen->path), file);
        EXPECT_EQ(readFile(toPath(chosen->path)), name.bytes);
    }
}

#endif

} // namespace
} // namespace tavrin::testing
