#include "widgets/drag_band.h"

#include <QMouseEvent>

namespace tavrin {

DragBand::DragBand(QWidget* window) : QLabel(window) {
    setObjectName(QStringLiteral("lblTop"));
    setToolTip(QStringLiteral("Hold down left mouse button to drag, right-click for menu."));
    setAttribute(Qt::WA_TranslucentBackground);
}

void DragBand::mousePressEvent(QMouseEvent* event) {
    anchor_ = event->position().toPoint();
    event->accept();
}

void DragBand::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() != Qt::LeftButton)
        return;
    // The band starts at the window's corner, so the anchor is also the press position within
    // the window; the window follows the pointer from there.
    window()->move(event->globalPosition().toPoint() - anchor_);
    event->accept();
}

} // namespace tavrin
