/*
 * Shows the notice first, then checks that the help file exists before asking the platform to open
 * it, so a missing file and a missing handler give different messages.
 */
#include "shell/help_and_links.h"

#include "platform/platform.h"
#include "platform/qt_text.h"
#include "platform/ui.h"

#include <QDir>

namespace tavrin {

void HelpCommand(Ui& ui, Platform& platform, const std::filesystem::path& HelpFile) {
    ui.message(QStringLiteral("Look for a new, more complete\r\nand up to date help file in\r\n"
                              "the next release!"));
    const QString place = QDir::toNativeSeparators(pathText(HelpFile.parent_path()));
    // With an error_code the check does not throw; a path that cannot be examined counts as
    // missing, as does a folder.
    std::error_code error;
    if (!std::filesystem::is_regular_file(HelpFile, error)) {
        ui.message(QStringLiteral("tavr2.cfg is missing.\r\nIt belongs in \"%1\".").arg(place),
                   QStringLiteral("Missing File"), MessageButtons::Ok, MessageIcon::Information);
        return;
    }
    if (!platform.openDocument(HelpFile))
        ui.message(QStringLiteral("No program is set to open tavr2.cfg.\r\nThe file is in "
                                  "\"%1\".")
                       .arg(place),
                   QStringLiteral("Help File"), MessageButtons::Ok, MessageIcon::Information);
}

} // namespace tavrin
