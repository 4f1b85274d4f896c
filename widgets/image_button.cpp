#include "widgets/image_button.h"

#include "widgets/image_list.h"

#include <QMouseEvent>

namespace tavrin {

ImageButton::ImageButton(const QString& name, int normalPicture, QWidget* parent)
    : QLabel(parent), normalPicture_(normalPicture) {
    setObjectName(name);
    setScaledContents(true);
    showNormalPicture();
}

void ImageButton::showNormalPicture() {
    setPixmap(ImageList1(normalPicture_));
}

void ImageButton::mousePressEvent(QMouseEvent* event) {
    pressed_ = true;
    event->accept();
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_)
        return;
    pressed_ = false;
    const bool click =
        event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    emit released(event->button());
    if (click)
        emit clicked();
}

} // namespace tavrin
