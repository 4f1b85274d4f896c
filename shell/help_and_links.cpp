#include "shell/help_and_links.h"

#include "platform/platform.h"
#include "platform/ui.h"

namespace tavrin {

void HelpCommand(Ui& ui, Platform& platform, const std::filesystem::path& HelpFile) {
    ui.message(QStringLiteral("Look for a new, more complete\r\nand up to date help file in\r\n"
                              "the next release!"));
    if (!platform.openDocument(HelpFile))
        ui.message(QStringLiteral("tavr2.cfg is missing."), QStringLiteral("Missing File"),
                   MessageButtons::Ok, MessageIcon::Information);
}

} // namespace tavrin
