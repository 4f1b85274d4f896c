#pragma once

#include "tables/value_tables.h"

#include <optional>

class QComboBox;

namespace tavrin {

// Shows a stored code: its entry, or with no entry its number in the text of an editable list
// (an empty text for code 0 where the list shows it so).
void showCode(QComboBox& box, CodedList list, int code);

// The entry the list shows: the chosen one, or in an editable list the entry whose text was
// typed. nullopt when the text is no entry.
std::optional<int> chosenEntry(const QComboBox& box);

// The code the list stands for: its entry's code, or the code of its text when no entry is
// chosen; nullopt when that text has none.
std::optional<int> codeOf(const QComboBox& box, CodedList list);

} // namespace tavrin
