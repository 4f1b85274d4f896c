#pragma once

#include <QWidget>

namespace tavrin {

// frmSplash, the start-up window: borderless, black, the program's splash picture, centred on
// the screen, without a task-bar button. It reports its first paint (where the start is
// counted) and a click on it (which hands over to the main window).
class FrmSplash final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 7455;
    static constexpr int kHeightTwips = 4800;

    explicit FrmSplash(QWidget* parent = nullptr);

signals:
    void firstPainted();
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap picture_; // decoded when first drawn, let go when hidden
    bool painted_ = false;
};

} // namespace tavrin
