#pragma once

#include <QPixmap>

namespace tavrin {

// The pictures of the window's image list, numbered 1 to 31: the image buttons in their
// normal, mouse-over and pressed looks, the portrait placeholders (28 large, 29 small),
// the section-panel background (30) and the default window background (31). A number
// outside 1 to 31 gives a null pixmap. On a high-DPI screen the picture drawn at twice
// the size is returned, with its device pixel ratio set, so it shows at the same size.
QPixmap ImageList1(int number);

// The not-available looks that stand in for the save and reset buttons.
QPixmap saveDisabledPicture();
QPixmap resetDisabledPicture();

} // namespace tavrin
