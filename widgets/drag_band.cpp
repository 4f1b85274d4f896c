#include "widgets/drag_band.h"

#include <QMouseEvent>

namespace tavrin {

DragBand::DragBand(QWidget* window) : QLabel(window) {
    setObjectName(QStringLiteral("lblTop"));
    setToolTip(QStringLiteral("Hold down left mouse button to drag, right-click for menu."));
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
}

void DragBand::mousePressEvent(QMouseEvent* event) {
    anchor_ = event->position().toPoint();
    event->accept();
}

void DragBand::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    emit pointerMoved();
    if (event->buttons() != Qt::LeftButton)
        return;
    // The band starts at the window's corner, so the anchor is also the press position within
    // the window; the window's corner follows the pointer from there.
    emit dragged(window()->pos() + event->position().toPoint() - anchor_);
}

void DragBand::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    emit released(event->button(), event->globalPosition().toPoint());
}

void DragBand::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is also the drag's new anchor.
    anchor_ = event->position().toPoint();
    event->accept();
    emit doubleClicked();
}

} // namespace tavrin
