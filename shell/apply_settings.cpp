/*
 * Puts a stored setting into effect: sound, screen limit or background. Each function takes the
 * setting by reference and corrects it in place first, so the caller's copy, the effect and the
 * tray menu's check mark agree afterwards. The menu is updated last, from the corrected value.
 */
#include "shell/apply_settings.h"

#include "model/preferences_file.h"
#include "platform/qt_text.h"
#include "platform/ui.h"
#include "shell/tray_menu.h"
#include "widgets/image_list.h"

#include <QImageReader>

namespace tavrin {
namespace {

constexpr int kDefaultBackground = 31;

QImage readPicture(const std::filesystem::path& file) {
    QImageReader reader(pathText(file));
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

} // namespace

void ApplySounds(std::uint8_t& SoundMode, SoundRoles& roles, TrayMenu& menu) {
    ApplySounds(SoundMode, roles, [&menu]() -> TrayMenu& { return menu; });
}

void ApplySounds(std::uint8_t& SoundMode, SoundRoles& roles,
                 const std::function<TrayMenu&()>& menu) {
    SoundMode = correctedSoundMode(SoundMode);
    roles = soundRolesFor(SoundMode);
    menu().checkSound(SoundMode);
}

void ApplyScreenLimits(std::uint8_t& ScreenLimitMode, TrayMenu& menu) {
    ScreenLimitMode = correctedScreenLimitMode(ScreenLimitMode);
    menu.checkScreenLimit(ScreenLimitMode);
}

QPixmap ApplyBackground(std::uint8_t& BackgroundChoice, const std::filesystem::path& programFolder,
                        Ui& ui, TrayMenu& menu) {
    QPixmap picture;
    BackgroundChoice = correctedBackgroundChoice(BackgroundChoice);
    if (BackgroundChoice != 0) {
        // Choice 0 has no entry in the table, hence the test above and the minus one: choice 3
        // reads index 2, custom.gif.
        const QImage image = readPicture(programFolder / kBackgroundFiles[BackgroundChoice - 1]);
        if (image.isNull()) {
            ui.message(QStringLiteral("That custom background image is missing."),
                       QStringLiteral("Image Is Missing"));
            // Falling back to 0 here makes the test below supply the default picture and the menu
            // check 0 instead of the failed choice.
            BackgroundChoice = 0;
        } else {
            picture = QPixmap::fromImage(image);
        }
    }
    if (BackgroundChoice == 0)
        picture = ImageList1(kDefaultBackground);
    menu.checkBackground(BackgroundChoice);
    return picture;
}

} // namespace tavrin
