#pragma once

#include <QLabel>
#include <QObject>

#include <vector>

namespace tavrin {

// The three pictures of an image button, by their numbers in ImageList1.
struct ImageButtonLooks {
    int normal;
    int over;
    int pressed;

    bool operator==(const ImageButtonLooks&) const = default;
};

// The looks of the chrome's button with this normal picture; a picture that no button has as
// its normal one serves for all three looks.
ImageButtonLooks imageButtonLooks(int normalPicture);

// A picture of ImageList1 that acts as a button, in one of three looks. Tab reaches it, and
// Space or Return presses it while a focus outline shows. A press (any mouse
// button) shows the pressed look, which stays while the mouse button is held; the release
// shows the normal look, and a left release over the button is its Click. A movement of the
// pointer over it, no mouse button held, is reported by hovered(); which look that gives is the
// group's rule (ImageButtonGroup).
class ImageButton final : public QLabel {
    Q_OBJECT
public:
    ImageButton(const QString& name, int normalPicture, QWidget* parent);

    void showNormalPicture();
    void showMouseOverPicture();
    void showPressedPicture();
    // The number of the picture shown now.
    int shownPicture() const { return shown_; }
    const ImageButtonLooks& looks() const { return looks_; }
    // The button's action as a left press and release over it give it: for a shortcut key, and
    // for Space or Return while the button has the focus.
    void activate();

signals:
    void hovered();                        // the pointer moved over it, no mouse button held
    void released(Qt::MouseButton button); // any mouse button released after a press on it
    void clicked(); // the left button pressed and released over it: the button's action

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showPicture(int picture);

    ImageButtonLooks looks_;
    int shown_ = 0;
    bool pressed_ = false;
};

// The rules by which the window's nine image buttons change their looks together. Nothing
// records which button the pointer is over: a mouse-over look stays until one of these runs.
class ImageButtonGroup final : public QObject {
public:
    // The seven large buttons (open, save, help, about, reset, backup, restore), exit and
    // minimise. Each button's own movements apply its rule from then on.
    ImageButtonGroup(std::vector<ImageButton*> large, ImageButton* exit, ImageButton* minimise,
                     QObject* parent);

    // The window's activation, and the pointer over the window's background or the drag band.
    void showAllNormal();
    // The pointer over lblCurrent or a not-available stand-in: the large buttons go normal.
    void showLargeNormal();
    // The pointer over a large button: the large buttons normal, then this one mouse-over.
    void overLargeButton(ImageButton* button);
    // The pointer over exit (minimise normal) or over minimise (exit normal).
    void overExit();
    void overMinimise();

private:
    std::vector<ImageButton*> large_;
    ImageButton* exit_;
    ImageButton* minimise_;
};

} // namespace tavrin
