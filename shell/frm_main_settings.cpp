// The settings on the window: the drag band under the screen limits, the pop-up menu's three
// settings, and the start-up's steps that apply them.

#include "launcher/launcher_panel.h"
#include "model/screen_limits.h"
#include "platform/platform.h"
#include "shell/apply_settings.h"
#include "shell/frm_main.h"
#include "shell/tray_icon.h"
#include "shell/tray_menu.h"
#include "widgets/twips.h"

#include <QLabel>

namespace tavrin {

void FrmMain::AddTrayIcon() {
    trayIcon_->AddTrayIcon();
}

void FrmMain::applyScreenLimits() {
    ApplyScreenLimits(preferences_.values.ScreenLimitMode, *mnuTray);
}

void FrmMain::applyBackground() {
    background_ =
        ApplyBackground(preferences_.values.BackgroundChoice, programFolder_, ui_, *mnuTray);
    update();
}

void FrmMain::applySounds() {
    ApplySounds(preferences_.values.SoundMode, sounds_, *mnuTray);
}

void FrmMain::LoadLaunchButtons() {
    launcher_->LoadLaunchButtons();
}

void FrmMain::SavePreferences() {
    preferences_.values.WindowLeft = pixelsToTwips(*this, x());
    preferences_.values.WindowTop = pixelsToTwips(*this, y());
    preferences_.SavePreferences();
}

void FrmMain::chooseBackground(int i) {
    preferences_.values.BackgroundChoice = static_cast<std::uint8_t>(i);
    applyBackground();
    SavePreferences(); // a picture that failed to load is stored as the default
}

void FrmMain::chooseScreenLimit(int i) {
    preferences_.values.ScreenLimitMode = static_cast<std::uint8_t>(i);
    SavePreferences();
    applyScreenLimits();
}

void FrmMain::chooseSound(int i) {
    preferences_.values.SoundMode = static_cast<std::uint8_t>(i);
    SavePreferences();
    applySounds();
}

// The window's corner where the pointer would take it, held by the screen-limit mode.
void FrmMain::drag(QPoint wantedCorner) {
    const std::optional<WindowPosition> place = limitedDragPosition(
        preferences_.values.ScreenLimitMode, exactTwips(*this, wantedCorner),
        exactTwips(*this, width()), exactTwips(*this, height()), platform_.screenArea());
    if (place)
        move(pixelsAt(*this, *place));
}

void FrmMain::bandReleased(Qt::MouseButton button, QPoint globalPosition) {
    if (button == Qt::RightButton)
        mnuTray->popup(globalPosition);
    else
        SavePreferences(); // every end of a drag stores the place, even where it cannot move
}

void FrmMain::toggleBetaLabels() {
    const bool shown = !Label7[0]->isVisible();
    for (QLabel* label : Label7)
        label->setVisible(shown);
}

} // namespace tavrin
