#pragma once

#include <QFrame>

namespace tavrin {

// One of the stacked section panels, without border, its picture stretched over it.
class SectionPanel final : public QFrame {
    Q_OBJECT
public:
    SectionPanel(int index, QWidget* parent);

signals:
    // The pointer moved over the panel or a control on it that does not follow the pointer.
    void pointerMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
};

} // namespace tavrin
