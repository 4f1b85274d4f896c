/*
 * Translates between a combo box and a stored code: showCode goes from the code to the box, and
 * codeOf goes back, by the chosen entry first and by the text only when it is no entry.
 */
#include "editor/coded_lists.h"

#include "platform/qt_text.h"

#include <QComboBox>

namespace tavrin {

void showCode(QComboBox& box, CodedList list, int code) {
    if (const std::optional<int> entry = entryForCode(list, code)) {
        box.setCurrentIndex(*entry);
        return;
    }
    // Cleared before the text is set, as a change of index rewrites the edit line too.
    box.setCurrentIndex(-1);
    if (box.isEditable())
        box.setEditText(toQString(shownText(list, code)));
}

std::optional<int> chosenEntry(const QComboBox& box) {
    const int index = box.currentIndex();
    if (!box.isEditable())
        return index >= 0 ? std::optional(index) : std::nullopt;
    const QString text = box.currentText();
    // Typing over a chosen entry can leave the index where it was, so the index counts only while
    // its text still matches.
    if (index >= 0 && box.itemText(index) == text)
        return index;
    const int typed = box.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return typed >= 0 ? std::optional(typed) : std::nullopt;
}

std::optional<int> codeOf(const QComboBox& box, CodedList list) {
    if (const std::optional<int> entry = chosenEntry(box))
        return codeForEntry(list, *entry);
    return codeForText(list, box.currentText().toStdString());
}

} // namespace tavrin
