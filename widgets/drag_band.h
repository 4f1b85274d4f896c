#pragma once

#include <QLabel>
#include <QPoint>

namespace tavrin {

// lblTop: the transparent band along the top that stands in for a title bar. It reports what
// the mouse does on it; the window decides where a drag takes it and what a release stores.
class DragBand final : public QLabel {
    Q_OBJECT
public:
    explicit DragBand(QWidget* window);

signals:
    void pointerMoved(); // any movement over the band
    // The left button alone held: where the window's corner would follow the pointer, in the
    // screen's pixels.
    void dragged(QPoint wantedCorner);
    void released(Qt::MouseButton button, QPoint globalPosition);
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPoint anchor_; // DragX, DragY: the press position within the band
};

} // namespace tavrin
