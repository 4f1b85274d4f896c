#pragma once

class QWidget;

namespace tavrin {

// The window's font and colours: light text on the dark pictures, dark boxes and lists. Qt
// passes them on to every control inside the window, but not to dialogs and message boxes.
void applyWindowLook(QWidget& window);

} // namespace tavrin
