/*
 * Checks how a label-button and the outline around it react to the mouse, how resetOutlines finds
 * the outlines it idles, and how wide a dialog's button stays. The fixture ties one LabelButton to
 * one OutlineShape through setOutline, so hovering or pressing the label shows in the outline's
 * colour. The last two tests build windows of their own, because they need outlines nested in
 * panels and dialogs, or a layout.
 */
#include "widgets/label_button.h"

#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrin {
namespace {

// A label-button with its outline on a shown window, as a panel holds it.
class LabelButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_.resize(300, 200);
        // Made before the button, so it lies beneath it: of two sibling widgets Qt puts the later
        // one on top.
        outline_ = new OutlineShape(&window_);
        outline_->setObjectName(QStringLiteral("Shape1"));
        outline_->setGeometry(40, 40, 124, 34);
        button_ = new LabelButton(QStringLiteral("Add/Change"), &window_);
        // The outline is 2 pixels wider on each side: 42 - 40 = 2, and 120 + 2 + 2 = 124.
        button_->setGeometry(42, 42, 120, 30);
        button_->setOutline(outline_);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }

    QPoint inside() const { return button_->rect().center(); }

    QWidget window_;
    OutlineShape* outline_ = nullptr;
    LabelButton* button_ = nullptr;
};

TEST_F(LabelButtonTest, OutlineStartsIdleAndTakesTheHoverColourUnderThePointer) {
    QSignalSpy hovered(button_, &LabelButton::hovered);
    EXPECT_EQ(outline_->color(), idleOutlineColor());
    QTest::mouseMove(button_, inside());
    EXPECT_EQ(outline_->color(), QColor(0xC0, 0x40, 0x00));
    // At least one, not exactly one, as a single move may be reported more than once.
    EXPECT_GE(hovered.count(), 1);
}

TEST_F(LabelButtonTest, PressShowsABorderAndIdlesTheOutlineReleaseRemovesItAndActs) {
    QSignalSpy released(button_, &LabelButton::released);
    QTest::mouseMove(button_, inside());
    QTest::mousePress(button_, Qt::LeftButton, {}, inside());
    EXPECT_EQ(button_->frameShape(), QFrame::Box);
    EXPECT_EQ(button_->lineWidth(), 1);
    // Pressing takes the hover colour away although the pointer has not left the label.
    EXPECT_EQ(outline_->color(), idleOutlineColor());
    EXPECT_EQ(released.count(), 0);

    QTest::mouseRelease(button_, Qt::LeftButton, {}, inside());
    EXPECT_EQ(button_->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(released.count(), 1);
}

TEST_F(LabelButtonTest, ReleaseAwayFromTheLabelOnlyRemovesTheBorder) {
    QSignalSpy released(button_, &LabelButton::released);
    QTest::mousePress(button_, Qt::LeftButton, {}, inside());
    // The release goes to the label itself but at a point outside it, as when the button is let go
    // after dragging away. The border must go, yet released must stay silent.
    QTest::mouseRelease(button_, Qt::LeftButton, {}, QPoint(-30, -30));
    EXPECT_EQ(button_->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(released.count(), 0);
}

TEST_F(LabelButtonTest, TheOutlineLeavesEveryMouseEventToTheLabel) {
    // This is (41, 41) in the window, within the 2-pixel margin where the outline is not covered
    // by the label. Only there does the check tell something about the outline itself.
    const QPoint onOutlineEdge = outline_->geometry().topLeft() + QPoint(1, 1);
    EXPECT_NE(window_.childAt(onOutlineEdge), outline_);
}

TEST(ResetOutlines, PutsTheInventoryAndLauncherOutlinesBackToIdle) {
    QWidget window;
    auto* panel = new QWidget(&window); // the outlines lie on panels inside the window
    const auto outline = [&](const QString& name) {
        auto* shape = new OutlineShape(panel);
        shape->setObjectName(name);
        shape->setColor(kHoverOutline);
        return shape;
    };
    OutlineShape* reset[] = {outline(QStringLiteral("Shape1")), outline(QStringLiteral("Shape2")),
                             outline(QStringLiteral("shaLaunch_0")),
                             outline(QStringLiteral("shaLaunch_9"))};
    // Not among the names to reset, so it has to keep its hover colour.
    OutlineShape* other = outline(QStringLiteral("Shape3"));
    // Declared after window, so it is destroyed first and leaves its parent's child list. In the
    // other order the window would delete an object on the stack.
    QDialog dialog(&window); // the about box has a Shape1 of its own
    auto* dialogOutline = new OutlineShape(&dialog);
    dialogOutline->setObjectName(QStringLiteral("Shape1"));
    dialogOutline->setColor(kHoverOutline);

    resetOutlines(window);
    for (OutlineShape* shape : reset)
        EXPECT_EQ(shape->color(), idleOutlineColor()) << shape->objectName().toStdString();
    EXPECT_EQ(other->color(), kHoverOutline);
    EXPECT_EQ(dialogOutline->color(), kHoverOutline);
}

// A dialog's button, laid out among others, keeps room beside its caption however little its
// layout gives it, in the bold, larger font it shows.
TEST(DialogLabelButton, KeepsRoomBesideItsCaptionInALayout) {
    QDialog dialog;
    auto* ok = dialogLabelButton(QStringLiteral("OK"), "Label1", Qt::white, &dialog);
    auto* layout = new QHBoxLayout(&dialog);
    // Holds the dialog at its layout's size hint, so the button gets no spare width from a larger
    // window and the checks below see what it claims itself.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(ok);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QFontMetrics metrics(ok->font());
    EXPECT_TRUE(ok->font().bold());
    EXPECT_GE(ok->width(), metrics.horizontalAdvance(QStringLiteral("OK")) + 32);
    EXPECT_GE(ok->width(), ok->sizeHint().width() + 32);
}

} // namespace
} // namespace tavrin
