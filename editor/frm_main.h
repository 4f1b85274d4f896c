#pragma once

#include <QWidget>

namespace tavrin {

class Ui;

// The program's one editing window: borderless, without a task-bar button.
class FrmMain final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 6285;
    static constexpr int kHeightTwips = 7535;

    explicit FrmMain(Ui& ui, QWidget* parent = nullptr);

private:
    Ui& ui_;
};

} // namespace tavrin
