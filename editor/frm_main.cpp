/*
 * Sets up the borderless top-level window: its object name, its title and a fixed size converted
 * from twips to pixels.
 */
#include "frm_main.h"

#include "shell/twips.h"
#include "shell/ui.h"

namespace tavrin {

FrmMain::FrmMain(Ui& ui, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool), ui_(ui) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kApplicationTitle);
    setFixedSize(twipsToPixels(*this, kWidthTwips), twipsToPixels(*this, kHeightTwips));
}

} // namespace tavrin
