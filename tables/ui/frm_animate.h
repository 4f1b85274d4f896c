#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>

class QLineEdit;

namespace tavrin {

// The animation picker: builds frmAnimate afresh, runs it modally over the owner and destroys
// it. "Select" (or a double click on a row) writes the chosen row's code into txtAnimate;
// "Cancel", the close box and Select with no row selected leave it as it was.
// `open`, when given, holds the picker while it is shown, for the owner's exit and tray.
void runAnimationPicker(QWidget* owner, QLineEdit& txtAnimate, std::function<void()> clickSound,
                        QPointer<QDialog>* open = nullptr);

} // namespace tavrin
