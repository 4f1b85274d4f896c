#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>

#include <functional>

namespace tavrin {

// The pictures of the window's image list, numbered 1 to 31: the image buttons in their
// normal, mouse-over and pressed looks, the portrait placeholders (28 large, 29 small),
// the section-panel background (30) and the default window background (31). A number
// outside 1 to 31 gives a null pixmap. On a high-DPI screen the picture drawn at twice
// the size is returned, with its device pixel ratio set, so it shows at the same size.
QPixmap ImageList1(int number);
// The same picture drawn at twice its size (`sharp`) or at its size, whatever the screen.
QPixmap ImageList1(int number, bool sharp);

// The not-available looks that stand in for the save and reset buttons.
QPixmap saveDisabledPicture();
QPixmap resetDisabledPicture();

// The pictures the start-up draws first (the start-up window's, the main window's background)
// are to be decoded on another thread: the work returned decodes them there, and whoever asks
// for one meanwhile takes it from there, or decodes it when that thread has not begun it yet.
// Called on the main thread once the application exists.
std::function<void()> decodeStartUpPicturesAhead();

// The start-up window's picture, 7455 x 4800 twips at 96 DPI.
QPixmap splashPicture();
// The start-up window's picture is needed only while that window shows: forgotten once it
// hides (decoded again should it show again), it holds no memory while the main window runs.
void releaseSplashPicture();
// The program's icon, also the tray icon, in the sizes a desktop asks for.
QIcon programIcon();
// The program's own mouse pointer, over the window and its buttons; its tip is the hot spot.
QCursor programCursor();

} // namespace tavrin
