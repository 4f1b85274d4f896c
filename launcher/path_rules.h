#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin {

// The folder and the file name as one path; a folder that already ends in a separator (a
// drive root) gets none more.
QString joinFolderAndName(const QString& folder, const QString& name);

// The programs of a folder, sorted: its ordinary files that may be executed, and those whose
// names end in ".exe" in any case (they run through Wine).
QStringList programFilesOf(const QString& folder);

// The drives of the path dialog: the home folder, then the mounted volumes.
QStringList launcherDrives();

// The folder the path dialog opens in: the desktop, else the home folder, else the root.
QString firstPathFolder();

// Why a launch record cannot hold the path, as the message that says so; nothing when it can.
struct PathRefusal {
    QString text;
    QString title;
};
std::optional<PathRefusal> refusalOf(const QString& path);

} // namespace tavrin
