#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QLabel;

namespace tavrin {

class LabelButton;

// The state flags dialog. Its 32 check boxes hold the flags being edited, bit n in box n, so
// the main window creates it once and only ever hides it.
class FrmState : public QDialog {
    Q_OBJECT
public:
    FrmState(QWidget* owner, std::function<void()> clickSound);

    std::array<QCheckBox*, 32> chkState{}; // objectNames chkState_0 .. chkState_31

    // Clears every box, then ticks the box of each set bit, the sign bit included.
    void showFlags(std::int32_t StateFlags);
    // Bit n for each ticked box; a greyed box counts as not ticked.
    std::int32_t capturedFlags() const;

    // Escape and the title-bar close box cancel: the boxes go back to the ticks the dialog
    // opened with, and the summary stays as it was.
    void reject() override;

signals:
    void closedWithOk(bool anyChecked);

protected:
    void showEvent(QShowEvent* event) override;
    // Return and Enter are "OK".
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setAll(bool checked);
    void closeWithOk();

    std::function<void()> clickSound_;
    std::array<Qt::CheckState, 32> openedWith_{};
};

// lblState: "Normal" in green when no flag is set, "Not Normal" in red otherwise.
void showStateSummary(QLabel& lblState, std::int32_t StateFlags);

} // namespace tavrin
