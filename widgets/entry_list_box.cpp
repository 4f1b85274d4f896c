#include "widgets/entry_list_box.h"

#include <QAbstractItemView>

namespace tavrin {

EntryListBox::EntryListBox(int margin, QWidget* parent) : QComboBox(parent), margin_(margin) {}

void EntryListBox::showPopup() {
    // Measured each time: the entries may have changed since the last opening.
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + margin_);
    QComboBox::showPopup();
}

} // namespace tavrin
