/*
 * Draws a picture stretched to the panel's current size and turns pointer movement into a signal.
 * The picture is fetched once, at the first paint, then kept.
 */
#include "editor/section_panel.h"

#include "widgets/image_list.h"

#include <QMouseEvent>
#include <QPainter>

namespace tavrin {

namespace {
constexpr int kPanelPicture = 30;
}

SectionPanel::SectionPanel(int index, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("fraSection_%1").arg(index));
    setFrameShape(QFrame::NoFrame);
    // Without tracking, Qt sends moves only while a button is held.
    setMouseTracking(true);
}

void SectionPanel::paintEvent(QPaintEvent* event) {
    // Unpacked when first drawn: a panel that never shows never needs it.
    if (picture_.isNull())
        picture_ = ImageList1(kPanelPicture);
    QPainter painter(this);
    painter.drawPixmap(rect(), picture_);
    QFrame::paintEvent(event);
}

void SectionPanel::mouseMoveEvent(QMouseEvent* event) {
    emit pointerMoved();
    event->accept();
}

} // namespace tavrin
