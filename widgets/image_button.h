#pragma once

#include <QLabel>

namespace tavrin {

// A picture of ImageList1 that acts as a button.
class ImageButton final : public QLabel {
    Q_OBJECT
public:
    ImageButton(const QString& name, int normalPicture, QWidget* parent);

    void showNormalPicture();

signals:
    void released(Qt::MouseButton button); // any mouse button released after a press on it
    void clicked(); // the left button pressed and released over it: the button's action

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int normalPicture_;
    bool pressed_ = false;
};

} // namespace tavrin
