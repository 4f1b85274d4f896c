#include "platform/qt_ui.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(QtUi, CarriageReturnsBecomeLineBreaks) {
    EXPECT_EQ(withLineBreaks("a\r\nb\rc"), "a\nb\nc");
}

// Reads the box that the Qt seam shows, then answers it the way a user would.
TEST(QtUi, MessageBoxShowsApplicationTitleAndDefaultsToNo) {
    QtUi ui;
    QString title;
    QString text;
    bool noIsDefault = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
        box->defaultButton()->click();
    });
    const auto answer = ui.message("first\r\nsecond", {}, MessageButtons::YesNo, MessageIcon::None);
    EXPECT_EQ(answer, MessageAnswer::No);
    EXPECT_EQ(title, "Tavrin - Baldur's Gate II");
    EXPECT_EQ(text, "first\nsecond");
    EXPECT_TRUE(noIsDefault);
}

// A name accepted without an extension gets the one the program asked for, so the game sees it.
TEST(QtUi, SaveDialogAddsTheDefaultSuffix) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QtUi ui;
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(QStringLiteral("IMOEN"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const auto chosen =
        ui.saveFile({QStringLiteral("BG Creature File (*.cre)|*.cre"), QStringLiteral("Save File"),
                     folder.path(), QStringLiteral("IMOEN"), QStringLiteral("CRE")});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->title, QStringLiteral("IMOEN.CRE"));
    EXPECT_EQ(chosen->path, QDir(folder.path()).filePath(QStringLiteral("IMOEN.CRE")));
}

} // namespace
} // namespace tavrin
