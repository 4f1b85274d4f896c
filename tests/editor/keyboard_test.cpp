// The window from the keyboard: the shortcut keys of a desktop program, each going through its
// button, and the image buttons reached with Tab and pressed with Space or Return.

#include "tests/editor/editor_fixture.h"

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

class KeyboardTest : public EditorTest {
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
