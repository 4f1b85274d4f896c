#pragma once

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QWidget>

class QKeyEvent;

namespace tavrin {

// The outline of a label-button while the pointer is over it (&H000040C0&).
inline const QColor kHoverOutline{0xC0, 0x40, 0x00};

// The outline at rest: the system's grey-text colour.
QColor idleOutlineColor();

// A rectangle outline drawn round a label-button. It takes no mouse input, so the label under
// it gets every movement and press.
class OutlineShape : public QWidget {
public:
    explicit OutlineShape(QWidget* parent);

    void setColor(const QColor& color);
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};

// The outline reset, for the pointer over the window's background, a section panel or lblURL:
// the outlines Shape1 and Shape2 (inventory) and shaLaunch(0) to shaLaunch(9) (launcher) inside
// the window take the idle colour. Any other outline, and those of the window's dialogs, keep
// their colour.
void resetOutlines(QWidget& window);

// Space, Return and Enter press a focused button.
bool isActivationKey(const QKeyEvent& event);
// The dotted outline in the hover colour that a focused button shows inside its edge.
void drawFocusOutline(QWidget& button);

// A label that acts as a button: a press gives it a single-line border and its outline the idle
// colour, a release removes the border, and the pointer moving over it gives its outline the
// hover colour. Tab reaches it, and Space or Return presses it while a focus outline shows.
class LabelButton : public QLabel {
    Q_OBJECT
public:
    LabelButton(const QString& text, QWidget* parent);

    void setOutline(OutlineShape* outline);
    OutlineShape* outline() const { return outline_; }
    // Room beside the caption, in pixels: the button is never narrower than its caption and
    // this. Measured when a layout first asks, so a dialog built but not yet shown does no font
    // work for it.
    void setRoomBesideCaption(int pixels);
    QSize minimumSizeHint() const override;

signals:
    void released(); // a mouse button released over the label: the button's action
    void hovered();  // the pointer moved over the label

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setPressedLook(bool pressed);

    QPointer<OutlineShape> outline_;
    int roomBesideCaption_ = -1; // none set
};

// A label-button with a bold caption in the given colour.
LabelButton* boldLabelButton(const QString& text, const char* objectName, const QColor& color,
                             QWidget* parent);
// The large label-button of a dialog: bold, a quarter larger, with room beside its caption.
LabelButton* dialogLabelButton(const QString& text, const char* objectName, const QColor& color,
                               QWidget* parent);

} // namespace tavrin
