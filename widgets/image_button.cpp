/*
 * Turns labels into picture buttons. A button shows its own pressed and normal looks as the mouse
 * goes down and up, but only reports a hover; the group answers that signal and sets the
 * mouse-over look, putting other buttons back to normal. Keys take the same way out as a left
 * click, through released() and then clicked(), so receivers need not tell them apart.
 */
#include "widgets/image_button.h"

#include "widgets/image_list.h"
#include "widgets/label_button.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <array>

namespace tavrin {
namespace {

// Normal, mouse-over and pressed pictures of the nine buttons, in the window's order.
constexpr std::array<ImageButtonLooks, 9> kLooks = {{
    {8, 17, 7},   // open
    {1, 18, 11},  // save
    {6, 19, 5},   // help
    {2, 20, 12},  // about
    {10, 21, 9},  // reset
    {13, 22, 14}, // backup
    {15, 23, 16}, // restore
    {4, 24, 3},   // exit
    {25, 26, 27}, // minimise
}};

} // namespace

ImageButtonLooks imageButtonLooks(int normalPicture) {
    for (const ImageButtonLooks& looks : kLooks)
        if (looks.normal == normalPicture)
            return looks;
    // Picture 28, for example, is the normal one of no button, so it gives 28 for all three looks
    // and never seems to change.
    return {normalPicture, normalPicture, normalPicture};
}

ImageButton::ImageButton(const QString& name, int normalPicture, QWidget* parent)
    : QLabel(parent), looks_(imageButtonLooks(normalPicture)) {
    setObjectName(name);
    setScaledContents(true);
    setMouseTracking(true);
    // Tab only: a click keeps the focus where it was, in the box being edited.
    setFocusPolicy(Qt::TabFocus);
    // No picture has the number 0 that shown_ starts with, so this first call does set the pixmap.
    showNormalPicture();
}

void ImageButton::activate() {
    // The same order as a mouse click gives, but the pressed look is not shown.
    emit released(Qt::LeftButton);
    emit clicked();
}

void ImageButton::keyPressEvent(QKeyEvent* event) {
    if (!isActivationKey(*event)) {
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
    activate();
}

void ImageButton::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (hasFocus())
        drawFocusOutline(*this);
}

void ImageButton::showPicture(int picture) {
    // The pointer moving over exit asks for the same picture at each movement; nothing is set
    // again then.
    if (picture == shown_)
        return;
    shown_ = picture;
    setPixmap(ImageList1(picture));
}

void ImageButton::showNormalPicture() {
    showPicture(looks_.normal);
}

void ImageButton::showMouseOverPicture() {
    showPicture(looks_.over);
}

void ImageButton::showPressedPicture() {
    showPicture(looks_.pressed);
}

void ImageButton::mousePressEvent(QMouseEvent* event) {
    pressed_ = true;
    showPressedPicture();
    event->accept();
}

void ImageButton::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    // While a press lasts the button keeps its pressed look, wherever the pointer goes.
    if (pressed_ || event->buttons() != Qt::NoButton)
        return;
    emit hovered();
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
    // The first release ends the press. With left and right both held, letting go of the right one
    // first gives released() for it and no click, and the later left release is ignored.
    if (!pressed_)
        return;
    pressed_ = false;
    showNormalPicture();
    // The label goes on getting the mouse while a button is held, so the release may lie outside
    // it; that is no click.
    const bool click =
        event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    emit released(event->button());
    if (click)
        emit clicked();
}

ImageButtonGroup::ImageButtonGroup(std::vector<ImageButton*> large, ImageButton* exit,
                                   ImageButton* minimise, QObject* parent)
    : QObject(parent), large_(std::move(large)), exit_(exit), minimise_(minimise) {
    for (ImageButton* button : large_)
        connect(button, &ImageButton::hovered, this, [this, button] { overLargeButton(button); });
    connect(exit_, &ImageButton::hovered, this, &ImageButtonGroup::overExit);
    connect(minimise_, &ImageButton::hovered, this, &ImageButtonGroup::overMinimise);
}

void ImageButtonGroup::showAllNormal() {
    showLargeNormal();
    exit_->showNormalPicture();
    minimise_->showNormalPicture();
}

void ImageButtonGroup::showLargeNormal() {
    for (ImageButton* button : large_)
        button->showNormalPicture();
}

void ImageButtonGroup::overLargeButton(ImageButton* button) {
    // This order matters: the button is among the large ones, so the other way round it would end
    // up normal.
    showLargeNormal();
    button->showMouseOverPicture();
}

void ImageButtonGroup::overExit() {
    // The large buttons are left as they are here; one in its mouse-over look keeps it until
    // showLargeNormal() runs.
    minimise_->showNormalPicture();
    exit_->showMouseOverPicture();
}

void ImageButtonGroup::overMinimise() {
    exit_->showNormalPicture();
    minimise_->showMouseOverPicture();
}

} // namespace tavrin
