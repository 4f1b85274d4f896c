#pragma once

#include <functional>

class QLineEdit;
class QWidget;

namespace tavrin {

// The animation picker: builds frmAnimate afresh, runs it modally over the owner and destroys
// it. "Select" (or a double click on a row) writes the chosen row's code into txtAnimate;
// "Cancel", the close box and Select with no row selected leave it as it was.
void runAnimationPicker(QWidget* owner, QLineEdit& txtAnimate, std::function<void()> clickSound);

} // namespace tavrin
