#pragma once

#include <QFrame>

namespace tavrin {

// One of the stacked section panels, without border, its picture stretched over it.
class SectionPanel final : public QFrame {
public:
    SectionPanel(int index, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

} // namespace tavrin
