// The window from the keyboard: the shortcut keys of a desktop program, each going through its
// button, and the image buttons reached with Tab and pressed with Space or Return.

#include "tests/shell/window_fixture.h"

#include "widgets/focus_order.h"
#include "widgets/image_button.h"
#include "widgets/label_button.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace tavrin::testing {
namespace {

// Dots of the hover colour along the second row of pixels.
bool showsFocusOutline(const QImage& button) {
    int dots = 0;
    for (int x = 1; x < button.width() - 1; ++x)
        dots += button.pixelColor(x, 1) == kHoverOutline ? 1 : 0;
    return dots >= button.width() / 4;
}

class KeyboardTest : public WindowTest {
protected:
    void SetUp() override { startWindow(); }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused != nullptr ? focused : window_, static_cast<Qt::Key>(key),
                        modifiers);
    }
    std::filesystem::path openHero() {
        const auto hero = putCharacterFile("hero.cre", creatureFile(sampleCreature()));
        openThroughButton(hero);
        ui_.clear();
        platform_.sounds.clear();
        return hero;
    }
};

TEST_F(KeyboardTest, CtrlOOpensWithTheButtonsSound) {
    platform_.sounds.clear();
    ui_.answerFile(QString::fromStdString(
        putCharacterFile("hero.cre", creatureFile(sampleCreature())).string()));
    press(Qt::Key_O);
    EXPECT_EQ(ui_.calls().back().request.title, QStringLiteral("Open File"));
    EXPECT_EQ(platform_.soundNames(), std::vector<std::string>{"click.wav"});
    EXPECT_EQ(label(QStringLiteral("lblCurrent"))->text(),
              QStringLiteral("File Being Edited: hero.cre"));
}

// Before a file is open nothing can be saved, exported or reset, by key as by mouse.
TEST_F(KeyboardTest, SaveExportAndResetKeysWaitForAFile) {
    ui_.clear();
    platform_.sounds.clear();
    for (const int key : {Qt::Key_S, Qt::Key_E, Qt::Key_R})
        press(key);
    EXPECT_TRUE(ui_.calls().empty());
    EXPECT_TRUE(platform_.sounds.empty());
}

// Ctrl+S follows the save button's mouse-up rules: a creature opens the save menu, a character
// saves at once.
TEST_F(KeyboardTest, CtrlSActsAsTheSaveButton) {
    openHero();
    auto* menu = window_->findChild<QMenu*>(QStringLiteral("mnuDropDown"));
    press(Qt::Key_S);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(platform_.soundNames(), std::vector<std::string>{"click.wav"});
    menu->hide();

    const auto character =
        putCharacterFile("hero.chr", characterFile(sampleCreature(FileKind::Character), "Imoen"));
    openThroughButton(character);
    ui_.clear();
    ui_.answerFile(QString::fromStdString(character.string()));
    ui_.answerMessage(MessageAnswer::Ok); // "Save completed successfully!"
    press(Qt::Key_S);
    EXPECT_EQ(shownMessages(), std::vector<std::string>{"FILE SAVE|Save completed successfully!"});
}

TEST_F(KeyboardTest, CtrlEExportsACreature) {
    const auto hero = openHero();
    ui_.answerFile(QString::fromStdString(hero.string()));
    ui_.answerMessage(MessageAnswer::Ok); // "Save completed successfully!"
    ui_.answerFile(QString::fromStdString((game_ / "hero-c.rvh").string()));
    ui_.answerMessage(MessageAnswer::Ok); // "RVH Export completed successfully!"
    press(Qt::Key_E);
    EXPECT_EQ(shownMessages().back(), "RVH Export|RVH Export completed successfully!");
    EXPECT_TRUE(std::filesystem::exists(game_ / "hero-c.rvh"));
}

// A text box keeps Ctrl+E (the end of its line) no more: the export comes from any control.
TEST_F(KeyboardTest, CtrlEExportsFromAnyControl) {
    const auto hero = openHero();
    const auto rvh = game_ / "hero-c.rvh";
    for (const char* name : {"txtName", "txtAttributes_13", "cboSection"}) {
        SCOPED_TRACE(name);
        widget(QString::fromLatin1(name))->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(widget(QString::fromLatin1(name))->hasFocus());
        ui_.answerFile(QString::fromStdString(hero.string()));
        ui_.answerMessage(MessageAnswer::Ok); // "Save completed successfully!"
        ui_.answerFile(QString::fromStdString(rvh.string()));
        ui_.answerMessage(MessageAnswer::Ok); // "RVH Export completed successfully!"
        press(Qt::Key_E);
        EXPECT_EQ(shownMessages().back(), "RVH Export|RVH Export completed successfully!");
        EXPECT_TRUE(std::filesystem::exists(rvh));
        std::filesystem::remove(rvh);
    }
}

// Tab goes row by row, each row from the left, and stops only at controls the player sees.
TEST_F(KeyboardTest, TabGoesThroughTheVisibleControlsInReadingOrder) {
    openHero();
    widget(QStringLiteral("txtName"))->setFocus(Qt::TabFocusReason);
    const auto focused = [] { return QApplication::focusWidget()->objectName(); };
    press(Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(focused(), QStringLiteral("cboSection"));
    press(Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(focused(), QStringLiteral("txtAttributes_0")); // Strength, the first field
    // Right of it: the exceptional strength where it is shown, else Armor Class.
    press(Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(focused(), box(QStringLiteral("txtAttributes_1"))->isVisible()
                             ? QStringLiteral("txtAttributes_1")
                             : QStringLiteral("txtAttributes_9"));

    // Once round the window: every stop is seen, and each lies below or right of the one before,
    // but for the one step from the last control back to the top.
    QWidget* first = QApplication::focusWidget();
    QPoint before = first->mapTo(window_, first->rect().center());
    int backwards = 0;
    int stops = 0;
    do {
        press(Qt::Key_Tab, Qt::NoModifier);
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        EXPECT_TRUE(now->isVisible()) << now->objectName().toStdString();
        const QPoint at = now->mapTo(window_, now->rect().center());
        const bool onward =
            at.y() > before.y() + 6 || (std::abs(at.y() - before.y()) <= 6 && at.x() > before.x());
        backwards += onward ? 0 : 1;
        before = at;
    } while (QApplication::focusWidget() != first && ++stops < 100);
    EXPECT_LT(stops, 100);
    EXPECT_EQ(backwards, 1);
}

// The control with the focus carries a light frame round it, a list as a box or a button.
TEST_F(KeyboardTest, TheFocusedControlIsMarked) {
    openHero();
    for (const char* name : {"cboSection", "txtAttributes_13", "imgOpenBut"}) {
        SCOPED_TRACE(name);
        QWidget* control = widget(QString::fromLatin1(name));
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus());
        const QImage shot = window_->grab().toImage();
        const QPoint left = control->mapTo(window_, QPoint(-2, control->height() / 2));
        const QPoint below =
            control->mapTo(window_, QPoint(control->width() / 2, control->height() + 1));
        EXPECT_EQ(shot.pixelColor(left), kFocusMark);
        EXPECT_EQ(shot.pixelColor(below), kFocusMark);
    }
}

TEST_F(KeyboardTest, CtrlRResetsAndCtrlQAsksBeforeUnsavedWorkIsLost) {
    openHero();
    typeInto(box(QStringLiteral("txtAttributes_13")), QStringLiteral("99"),
             box(QStringLiteral("txtAttributes_12")));
    platform_.sounds.clear();
    press(Qt::Key_R);
    EXPECT_EQ(box(QStringLiteral("txtAttributes_13"))->text(), QStringLiteral("1234"));
    EXPECT_EQ(platform_.soundNames(), std::vector<std::string>{"click.wav"});

    typeInto(box(QStringLiteral("txtAttributes_13")), QStringLiteral("99"),
             box(QStringLiteral("txtAttributes_12")));
    ui_.answerMessage(MessageAnswer::No);
    press(Qt::Key_Q);
    EXPECT_EQ(ui_.messages().back().title, QStringLiteral("EXIT WITHOUT SAVING?"));
    EXPECT_TRUE(window_->isVisible());
    ui_.answerMessage(MessageAnswer::Yes);
    press(Qt::Key_Q);
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(KeyboardTest, F1PressesTheHelpButton) {
    QSignalSpy help(control<ImageButton>(QStringLiteral("imgHelpBut")), &ImageButton::clicked);
    ui_.answerMessage(MessageAnswer::Ok); // the help command's note
    press(Qt::Key_F1, Qt::NoModifier);
    EXPECT_EQ(help.count(), 1);
}

// Tab reaches an image button, which shows a focus outline and is pressed by Space or Return.
TEST_F(KeyboardTest, ImageButtonsAreReachedWithTabAndPressedWithSpaceOrReturn) {
    auto* open = control<ImageButton>(QStringLiteral("imgOpenBut"));
    EXPECT_EQ(open->focusPolicy(), Qt::TabFocus);
    open->clearFocus();
    const QImage plain = open->grab().toImage();
    EXPECT_FALSE(showsFocusOutline(plain));
    open->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(open->hasFocus());
    EXPECT_TRUE(showsFocusOutline(open->grab().toImage()));

    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        ui_.cancelFile();
        QTest::keyClick(open, key);
        EXPECT_EQ(ui_.calls().back().request.title, QStringLiteral("Open File"));
    }
}

TEST_F(KeyboardTest, LabelButtonsArePressedWithSpace) {
    auto* button = new LabelButton(QStringLiteral("Go"), window_);
    button->resize(60, 24);
    button->show();
    QSignalSpy released(button, &LabelButton::released);
    EXPECT_EQ(button->focusPolicy(), Qt::TabFocus);
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(released.count(), 1);
    EXPECT_TRUE(showsFocusOutline(button->grab().toImage()));
}

} // namespace
} // namespace tavrin::testing
