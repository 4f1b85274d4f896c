/*
 * Answers the file questions behind choosing a program for a launch button. launcherDrives and
 * firstPathFolder give the places to browse, programFilesOf what a folder offers,
 * joinFolderAndName the chosen path, and refusalOf whether a launch record can hold it. No state
 * is kept: folders and volumes are read afresh on each call.
 */
#include "launcher/path_rules.h"

#include "launcher/launch_records.h"
#include "model/text_codec.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

namespace tavrin {

QString joinFolderAndName(const QString& folder, const QString& name) {
    // Qt writes '/' on every platform while the native separator may be '\', so either one counts:
    // "C:\" and "a.exe" give "C:\a.exe".
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator()))
        return folder + name;
    return folder + QDir::separator() + name;
}

QStringList programFilesOf(const QString& folder) {
    QStringList programs;
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        if (file.isExecutable() ||
            file.fileName().endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
            programs.push_back(file.fileName());
    }
    return programs;
}

QStringList launcherDrives() {
    QStringList drives{QDir::toNativeSeparators(QDir::homePath())};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = QDir::toNativeSeparators(volume.rootPath());
        // A home folder that is itself a mount point would otherwise be listed twice; both sides
        // use native separators, so they compare.
        if (volume.isValid() && !drives.contains(root))
            drives.push_back(root);
    }
    return drives;
}

QString firstPathFolder() {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Qt may name a desktop folder that does not exist, hence the look at the disk.
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir())
        return QDir::toNativeSeparators(desktop);
    if (QFileInfo(QDir::homePath()).isDir())
        return QDir::toNativeSeparators(QDir::homePath());
    return QDir::toNativeSeparators(QDir::rootPath());
}

std::optional<PathRefusal> refusalOf(const QString& path) {
    // The length comes first, so a path that fails both tests gets this message; exactly
    // kLongestLaunchPath characters still pass.
    if (path.size() > kLongestLaunchPath)
        return PathRefusal{
            QStringLiteral("The path has more than %1 characters, which a launch "
                           "button cannot keep.\r\nChoose a program whose path is shorter.")
                .arg(kLongestLaunchPath),
            QStringLiteral("Path Too Long")};
    if (!fitsWindows1252(path.toStdString()))
        return PathRefusal{QStringLiteral("The path holds characters which a launch button "
                                          "cannot keep.\r\nChoose a program in another folder."),
                           QStringLiteral("Path Not Kept")};
    return std::nullopt;
}

} // namespace tavrin
