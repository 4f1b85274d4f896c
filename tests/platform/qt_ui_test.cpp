/*
 * Drives the modal dialogs of QtUi without a user. The calls block until the dialog is closed, so
 * each test first queues a zero-length timer, which fires once the dialog runs its own event loop.
 * The callback finds the active modal widget, notes what it shows and presses a button or accepts,
 * which lets the blocked call return. What it noted travels out in locals captured by reference
 * and is checked after the call.
 */
#include "platform/qt_ui.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace tavrin {
namespace {

// A carriage return with its line feed gives one break, not two, and a lone carriage return gives
// one as well.
TEST(QtUi, CarriageReturnsBecomeLineBreaks) {
    EXPECT_EQ(withLineBreaks("a\r\nb\rc"), "a\nb\nc");
}

// Reads the box that the Qt seam shows, then answers it the way a user would.
TEST(QtUi, MessageBoxShowsApplicationTitleAndDefaultsToNo) {
    QtUi ui;
    QString title;
    QString text;
    bool noIsDefault = false;
    // Must be queued before the call to message, which does not return until the box has been
    // answered.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
        // Clicking whatever button is the default stands for a user who just presses Enter, so the
        // answer below depends on the default too.
        box->defaultButton()->click();
    });
    const auto answer = ui.message("first\r\nsecond", {}, MessageButtons::YesNo, MessageIcon::None);
    EXPECT_EQ(answer, MessageAnswer::No);
    // The title passed in is empty, and the box falls back to the application's.
    EXPECT_EQ(title, "Tavrin - Baldur's Gate II");
    EXPECT_EQ(text, "first\nsecond");
    EXPECT_TRUE(noIsDefault);
}

// A desktop whose dialog buttons carry pictures.
class PicturedButtons final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        // Only this one hint is changed; the others go on to the base style, so the dialog
        // otherwise looks as usual.
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Words only: the buttons have no pictures, whatever the desktop's habit.
TEST(QtUi, MessageBoxButtonsShowWordsOnly) {
    const QString usualStyle = QApplication::style()->name();
    QApplication::setStyle(new PicturedButtons); // the application owns it
    QtUi ui;
    bool wordsOnly = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        const auto* buttonBox = box->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttonBox, nullptr);
        // Two conditions: the button box must see a hint of 0 although the application's style
        // answers 1, and no button may carry an icon of its own.
        wordsOnly =
            buttonBox->style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons) == 0 &&
            std::ranges::all_of(box->buttons(), [](const QAbstractButton* button) {
                return button->icon().isNull();
            });
        // Yes is not the default, so the answer checked below can only come from this click.
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(ui.message("sure?", {}, MessageButtons::YesNo, MessageIcon::None),
              MessageAnswer::Yes);
    EXPECT_TRUE(wordsOnly);
}

// The replace question offers four answers, No the default, and says which one was pressed.
class QtUiReplaceQuestion
    : public ::testing::TestWithParam<std::pair<QMessageBox::StandardButton, MessageAnswer>> {};

// Runs once for each pair below, and checks the set of buttons and the default again each time.
TEST_P(QtUiReplaceQuestion, EachButtonGivesItsAnswer) {
    const auto [pressed, expected] = GetParam();
    QtUi ui;
    bool fourButtonsNoDefault = false;
    // The structured binding is copied in under its own name, since not every compiler lets a
    // lambda capture one by reference.
    QTimer::singleShot(0, [&, pressed = pressed] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The exact count makes an extra button fail as well as a missing one.
        fourButtonsNoDefault =
            box->buttons().size() == 4 && box->defaultButton() == box->button(QMessageBox::No);
        box->button(pressed)->click();
    });
    EXPECT_EQ(
        ui.message("replace?", "Confirm", MessageButtons::YesToAllNoCancel, MessageIcon::None),
        expected);
    EXPECT_TRUE(fourButtonsNoDefault);
}

// Pairs the Qt button that is pressed with the answer the program must get for it.
INSTANTIATE_TEST_SUITE_P(Answers, QtUiReplaceQuestion,
                         ::testing::Values(std::pair{QMessageBox::Yes, MessageAnswer::Yes},
                                           std::pair{QMessageBox::YesToAll,
                                                     MessageAnswer::YesToAll},
                                           std::pair{QMessageBox::No, MessageAnswer::No},
                                           std::pair{QMessageBox::Cancel, MessageAnswer::Cancel}));

// A name accepted without an extension gets the one the program asked for, so the game sees it.
TEST(QtUi, SaveDialogAddsTheDefaultSuffix) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QtUi ui;
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(QStringLiteral("IMOEN"));
        // The dialog's accept is a protected slot, so it is invoked by name through the
        // meta-object; it does what the Save button would.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const auto chosen =
        ui.saveFile({QStringLiteral("BG Creature File (*.cre)|*.cre"), QStringLiteral("Save File"),
                     folder.path(), QStringLiteral("IMOEN"), QStringLiteral("CRE")});
    ASSERT_TRUE(chosen);
    // The suffix keeps the case of the request: CRE as passed last, not the cre of the filter.
    EXPECT_EQ(chosen->title, QStringLiteral("IMOEN.CRE"));
    EXPECT_EQ(chosen->path, QDir(folder.path()).filePath(QStringLiteral("IMOEN.CRE")));
}

} // namespace
} // namespace tavrin
