/*
 * Checks the text and the default answer of the message box that the Qt user interface really
 * shows, using a timer to act as the user while the box is open.
 */
#include "shell/qt_ui.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(QtUi, CarriageReturnsBecomeLineBreaks) {
    // The pair "\r\n" must give one line break, not two, and a lone "\r" gives one as well.
    EXPECT_EQ(withLineBreaks("a\r\nb\rc"), "a\nb\nc");
}

// Reads the box that the Qt seam shows, then answers it the way a user would.
TEST(QtUi, MessageBoxShowsApplicationTitleAndDefaultsToNo) {
    QtUi ui;
    QString title;
    QString text;
    bool noIsDefault = false;
    // The call to message blocks until the box is closed, so the reader is queued first and runs
    // inside the box's own event loop.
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

} // namespace
} // namespace tavrin
