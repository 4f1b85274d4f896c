#pragma once

#include "platform/sound.h"

#include <QPixmap>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace tavrin {

class TrayMenu;
class Ui;

// The picture files of BackgroundChoice 1 to 4, in the program folder.
inline constexpr std::string_view kBackgroundFiles[] = {"example.gif", "example2.gif", "custom.gif",
                                                        "custom2.gif"};

// ApplySounds: a SoundMode other than 0, 1 or 2 becomes 0; the four sound roles are set from
// it, and only then the check marks of mnuSounds.
void ApplySounds(std::uint8_t& SoundMode, SoundRoles& roles, TrayMenu& menu);
// The same, the menu reached through `menu` only once the roles are set: at start-up that first
// touch loads the main window.
void ApplySounds(std::uint8_t& SoundMode, SoundRoles& roles,
                 const std::function<TrayMenu&()>& menu);

// ApplyScreenLimits: a ScreenLimitMode above 3 becomes 0; mnuBounds shows it checked.
void ApplyScreenLimits(std::uint8_t& ScreenLimitMode, TrayMenu& menu);

// ApplyBackground: the picture of BackgroundChoice, for picBackGrnd. A choice of 1 to 4 loads
// its file from the program folder (whatever the current folder is), the format taken from the
// content; when that fails the user is told "That custom background image is missing." ("Image
// Is Missing") and, like any other value, the choice becomes 0, the default picture 31. The
// check marks of mnuBkgd follow the choice.
QPixmap ApplyBackground(std::uint8_t& BackgroundChoice, const std::filesystem::path& programFolder,
                        Ui& ui, TrayMenu& menu);

} // namespace tavrin
