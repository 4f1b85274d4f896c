#pragma once

#include "model/coded_list.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavrin {

// The entries of a list, in their order.
std::span<const std::string_view> entriesOf(CodedList list);

// Code to entry: the position that shows the code, or nullopt when the list has no entry
// for it (an editable list then shows the number; Specialty shows "Non-Specialized").
std::optional<int> entryForCode(CodedList list, int code);

// Entry to code: the code stored for a chosen position ("Non-Specialized" gives 16384).
int codeForEntry(CodedList list, int position);

// The code of an editable list's text when no entry is chosen: the whole number 0 to 255 in
// it, 0 for an empty text, and nullopt for any other text (it cannot be saved). The
// racial-enemy list alone takes the number at the start of such text, or 0.
std::optional<int> codeForText(CodedList list, std::string_view text);

// Class, race and gender show code 0 as an empty box rather than as "0".
bool showsZeroAsEmpty(CodedList list);

// The text an editable list shows for a stored code: its entry's text, else the number (an
// empty text for 0 where the list shows it so).
std::string shownText(CodedList list, int code);

// cboSection: ten entries, the last one empty.
std::span<const std::string_view> sectionNames();

// The 38 rows of the inventory list: row n (from 1) is slot n - 1.
struct SlotRow {
    std::string_view key; // empty for the two "---" separators
    std::string_view text;
};
std::span<const SlotRow> slotRows();

} // namespace tavrin
