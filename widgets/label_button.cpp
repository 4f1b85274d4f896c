/*
 * Makes text labels act as buttons, each with an optional outline drawn by a separate widget. A
 * movement over the label lights its outline and a press dims it, but nothing here notices the
 * pointer leaving: the outline stays lit until the window calls resetOutlines(). Mouse releases
 * and activation keys both end in released(). The key test and the focus outline are free
 * functions, so that other kinds of button can share them.
 */
#include "label_button.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace tavrin {

QColor idleOutlineColor() {
    return QGuiApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
}

OutlineShape::OutlineShape(QWidget* parent) : QWidget(parent), color_(idleOutlineColor()) {
    // The outline may lie over its button, which must still get the mouse.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OutlineShape::setColor(const QColor& color) {
    if (color == color_)
        return;
    color_ = color;
    update();
}

void OutlineShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(color_);
    // A one-pixel pen draws the right and bottom lines one pixel beyond the rectangle's size, so a
    // widget 100 wide needs 99 to keep its last line in column 99.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void resetOutlines(QWidget& window) {
    // Outlines are found by these names alone; one named otherwise keeps its colour.
    QStringList names = {QStringLiteral("Shape1"), QStringLiteral("Shape2")};
    for (int i = 0; i <= 9; ++i)
        names.append(QStringLiteral("shaLaunch_%1").arg(i));
    for (OutlineShape* outline : window.findChildren<OutlineShape*>())
        // A dialog owned by the window has outlines of its own, Shape1 among them.
        if (outline->window() == window.window() && names.contains(outline->objectName()))
            outline->setColor(idleOutlineColor());
}

bool isActivationKey(const QKeyEvent& event) {
    // A held key acts once, since its repeats are refused, and a combination such as Ctrl+Return
    // is left to others.
    return !event.isAutoRepeat() && event.modifiers() == Qt::NoModifier &&
           (event.key() == Qt::Key_Space || event.key() == Qt::Key_Return ||
            event.key() == Qt::Key_Enter);
}

void drawFocusOutline(QWidget& button) {
    QPainter painter(&button);
    painter.setPen(QPen(kHoverOutline, 1, Qt::DotLine));
    // Runs one pixel in from the edge, clear of the one-pixel frame of a pressed LabelButton: in a
    // button 100 wide the lines stand in columns 1 and 98.
    painter.drawRect(button.rect().adjusted(1, 1, -2, -2));
}

LabelButton::LabelButton(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // Without tracking, movements would arrive only while a mouse button is held, and no hover
    // would show.
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    setAlignment(Qt::AlignCenter);
    setPressedLook(false);
}

void LabelButton::setOutline(OutlineShape* outline) {
    outline_ = outline;
}

void LabelButton::setPressedLook(bool pressed) {
    setFrameStyle(pressed ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    setLineWidth(1);
}

void LabelButton::mousePressEvent(QMouseEvent* event) {
    setPressedLook(true);
    if (outline_)
        outline_->setColor(idleOutlineColor());
    event->accept();
}

void LabelButton::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    // During a press, movements arrive from outside the label too; they must not light the
    // outline.
    if (!rect().contains(event->position().toPoint()))
        return;
    if (outline_)
        outline_->setColor(kHoverOutline);
    emit hovered();
}

void LabelButton::mouseReleaseEvent(QMouseEvent* event) {
    setPressedLook(false);
    event->accept();
    // Whichever mouse button it was, a release over the label counts; dragging off it first
    // cancels the press.
    if (rect().contains(event->position().toPoint()))
        emit released();
}

void LabelButton::keyPressEvent(QKeyEvent* event) {
    if (!isActivationKey(*event)) {
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
    emit released();
}

void LabelButton::setRoomBesideCaption(int pixels) {
    roomBesideCaption_ = pixels;
    // Makes the layout ask for minimumSizeHint() again, which depends on this value.
    updateGeometry();
}

QSize LabelButton::minimumSizeHint() const {
    QSize least = QLabel::minimumSizeHint();
    // A negative room leaves the label's own minimum. Otherwise a caption whose hint is 80 wide,
    // with a room of 32, is kept at 112 or more.
    if (roomBesideCaption_ >= 0)
        least.setWidth(std::max(least.width(), sizeHint().width() + roomBesideCaption_));
    return least;
}

void LabelButton::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (hasFocus())
        drawFocusOutline(*this);
}

LabelButton* boldLabelButton(const QString& text, const char* objectName, const QColor& color,
                             QWidget* parent) {
    auto* button = new LabelButton(text, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    QPalette palette = button->palette();
    palette.setColor(QPalette::WindowText, color);
    button->setPalette(palette);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    return button;
}

LabelButton* dialogLabelButton(const QString& text, const char* objectName, const QColor& color,
                               QWidget* parent) {
    LabelButton* button = boldLabelButton(text, objectName, color, parent);
    QFont font = button->font();
    font.setPointSizeF(font.pointSizeF() * 1.25);
    button->setFont(font);
    // The caption is centred, so at the least width this leaves about 16 pixels on each side.
    button->setRoomBesideCaption(32);
    return button;
}

} // namespace tavrin
