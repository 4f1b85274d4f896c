#pragma once

#include <QComboBox>

namespace tavrin {

// A list box whose drop-down shows whole entries even where the box is narrower. The entries'
// widths are measured when the drop-down first opens, not when the box is filled: a window
// with many long lists is shown without laying out every entry's text first.
class EntryListBox final : public QComboBox {
    Q_OBJECT
public:
    // margin: added to the widest entry, for the frame and the scroll bar.
    explicit EntryListBox(int margin, QWidget* parent);

    void showPopup() override;

private:
    int margin_;
};

} // namespace tavrin
