/*
 * Keeps the chosen game folder under one settings key, where an absent or empty value reads back
 * as nullopt.
 */
#include "shell/game_choice.h"

#include "platform/qt_text.h"

#include <QSettings>

namespace tavrin {
namespace {

const QString kEeFolderKey = QStringLiteral("Game/EnhancedEditionFolder");

QSettings settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tavrin"),
                     QStringLiteral("tavrin"));
}

} // namespace

std::optional<std::filesystem::path> storedEeFolder() {
    const QString folder = settings().value(kEeFolderKey).toString();
    if (folder.isEmpty())
        return std::nullopt;
    return toPath(folder);
}

void storeEeFolder(const std::optional<std::filesystem::path>& folder) {
    // One named object is needed here, since the change and the sync must act on the same
    // settings.
    QSettings stored = settings();
    if (folder)
        stored.setValue(kEeFolderKey, pathText(*folder));
    else
        stored.remove(kEeFolderKey);
    stored.sync();
}

} // namespace tavrin
