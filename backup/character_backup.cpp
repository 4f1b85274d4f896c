#include "backup/character_backup.h"

#include "model/copy_folder.h"
#include "model/path_lookup.h"
#include "platform/platform.h"
#include "platform/qt_text.h"
#include "platform/ui.h"

#include <QDir>

namespace tavrin {
namespace {

namespace fs = std::filesystem;

QString pathOf(const fs::path& path) {
    return QDir::toNativeSeparators(pathText(path));
}

fs::path backupFolder(const fs::path& characters) {
    return findIgnoringCase(characters.parent_path(), "CharactersBACKUP");
}

QString reasonText(const NotCopied& notCopied) {
    switch (notCopied.reason) {
    case NotCopiedReason::FolderNotCreated:
        return QStringLiteral("the folder it goes into was not created");
    case NotCopiedReason::ReplaceRefused:
        return QStringLiteral("the file there was not to be replaced");
    case NotCopiedReason::Cancelled:
        return QStringLiteral("the copy was cancelled");
    case NotCopiedReason::Failed:
        return QString::fromStdString(notCopied.error.message());
    case NotCopiedReason::NotKept:
        return QStringLiteral("the file it would replace could not be kept: %1")
            .arg(QString::fromStdString(notCopied.error.message()));
    }
    return {};
}

// A copy that did not do all it was asked says so, never the success message.
QString notCompleteText(const QString& what, const CopyOutcome& outcome) {
    const NotCopied& first = *outcome.firstNotCopied;
    return QStringLiteral("Not all character files have been %1.\r\n"
                          "Files copied: %2 of %3.\r\n"
                          "First not copied: %4 (%5).")
        .arg(what)
        .arg(outcome.copied.size())
        .arg(outcome.asked)
        .arg(pathText(first.file.filename()), reasonText(first));
}

bool confirmed(const BackupServices& services, const QString& text, const QString& title) {
    if (services.clickSound)
        services.clickSound();
    return services.ui.message(text, title, MessageButtons::YesNo) == MessageAnswer::Yes;
}

// A folder for the files one restore replaces, named by when it ran, never one in use.
fs::path replacedFolder(const fs::path& backup, const QDateTime& now) {
    const std::string stamp =
        "replaced-" + now.toString(QStringLiteral("yyyy-MM-ddTHH-mm-ss")).toStdString();
    fs::path folder = backup / stamp;
    std::error_code error;
    for (int n = 2; fs::exists(fs::symlink_status(folder, error)); ++n)
        folder = backup / (stamp + "-" + std::to_string(n));
    return folder;
}

} // namespace

void BackupCharacters(const BackupServices& services, const fs::path& characters) {
    if (!confirmed(services, QStringLiteral("Are you sure you want to BACKUP all character files?"),
                   QStringLiteral("BACKUP?")))
        return;
    const CopyOutcome outcome =
        services.platform.copyFiles({characters, backupFolder(characters), {}}, services.ui);
    if (outcome.complete())
        services.ui.message(QStringLiteral("All character files have been BACKED UP!"),
                            QStringLiteral("CHARACTERS BACKED UP"));
    else
        services.ui.message(notCompleteText(QStringLiteral("BACKED UP"), outcome),
                            QStringLiteral("BACKUP NOT COMPLETE"), MessageButtons::Ok,
                            MessageIcon::Exclamation);
}

void RestoreCharacters(const BackupServices& services, const fs::path& characters,
                       const QDateTime& now) {
    if (!confirmed(services,
                   QStringLiteral("Are you sure you want to RESTORE all character files?"),
                   QStringLiteral("RESTORE?")))
        return;
    const fs::path backup = backupFolder(characters);
    if (countOrdinaryFiles(backup) == 0) {
        services.ui.message(QStringLiteral("There is currently nothing to restore!\r\n"));
        return;
    }
    const CopyOutcome outcome =
        services.platform.copyFiles({backup, characters, replacedFolder(backup, now)}, services.ui);
    QString text = outcome.complete() ? QStringLiteral("All character files have been RESTORED!")
                                      : notCompleteText(QStringLiteral("RESTORED"), outcome);
    if (!outcome.kept.empty())
        text += QStringLiteral("\r\nThe files it replaced are kept in %1")
                    .arg(pathOf(outcome.kept.front().parent_path()));
    if (outcome.complete())
        services.ui.message(text, QStringLiteral("CHARACTERS RESTORED"));
    else
        services.ui.message(text, QStringLiteral("RESTORE NOT COMPLETE"), MessageButtons::Ok,
                            MessageIcon::Exclamation);
}

} // namespace tavrin
