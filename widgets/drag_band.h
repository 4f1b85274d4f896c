#pragma once

#include <QLabel>
#include <QPoint>

namespace tavrin {

// lblTop: the transparent band along the top that stands in for a title bar. Dragging it with
// the left button moves the window, without bounds.
class DragBand final : public QLabel {
public:
    explicit DragBand(QWidget* window);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPoint anchor_; // DragX, DragY: the press position within the band
};

} // namespace tavrin
