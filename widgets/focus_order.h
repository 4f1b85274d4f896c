#pragma once

#include <QColor>

class QWidget;

namespace tavrin {

// The colour of the mark around the control that has the focus.
inline const QColor kFocusMark{0xF0, 0xC8, 0x60};

// Tab and Shift+Tab go through the window's controls in reading order: row by row from the top,
// each row from the left. Hidden controls are passed over as always; a control that is part of
// another (the text box of an editable list) is not a stop of its own.
void setReadingOrder(QWidget& window);

// A clear mark around the control of the window that has the focus, whatever its kind: a light
// frame that the window's dark look shows well.
void showFocusMarks(QWidget& window);

} // namespace tavrin
