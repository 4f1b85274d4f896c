#pragma once

#include "shell/credits_scroll.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <string>

class QLabel;
class QPushButton;
class QTextEdit;
class QTimer;

namespace tavrin {

class LabelButton;
class OutlineShape;
class Platform;

// frmAbout: the credits rising slowly through a black viewing area, two links to the fan site,
// the maker's notice and an "OK" label-button. Shown modally over the main window; a new box
// is made for each showing, so the credits start again from below.
class FrmAbout final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 4215;  // the viewing areas' width
    static constexpr int kHeightTwips = 4695; // Picture2's bottom

    // clickSound plays on the release of "OK"; the links open through the platform.
    FrmAbout(Platform& platform, std::function<void()> clickSound, QWidget* owner);

    // VScroll1 and Text1's top, as the last tick left them.
    const CreditsScroll& scroll() const { return scroll_; }
    // One tick of Timer1, as the timer runs it.
    void tick();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOutCredits();
    void layOutLowerArea();
    void placeText();

    Platform& platform_;
    std::function<void()> clickSound_;
    CreditsScroll scroll_;

    QWidget* Picture1 = nullptr;
    QTextEdit* Text1 = nullptr;
    QWidget* Picture2 = nullptr;
    QLabel* lblAbout4 = nullptr;
    OutlineShape* Shape1 = nullptr;
    LabelButton* Label1 = nullptr;
    QPushButton* Command1 = nullptr;
    QTimer* Timer1 = nullptr;
};

// The credits text and the maker's notice.
QString creditsText();
QString makersNotice();

} // namespace tavrin
