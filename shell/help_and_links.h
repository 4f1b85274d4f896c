#pragma once

#include <QString>

#include <filesystem>
#include <string_view>

namespace tavrin {

class Platform;
class Ui;

// The help document, in the program folder.
inline constexpr std::string_view kHelpDocumentName = "tavr2.cfg";

// The help command: a note that a fuller help will follow, then the help document (the help file
// the window's activation set) opened with the desktop's own handler; "tavr2.cfg is missing."
// ("Missing File") with the folder it belongs in when it is not there, and another message when
// it is there but no program opens it.
void HelpCommand(Ui& ui, Platform& platform, const std::filesystem::path& HelpFile);

// The three web addresses: the fan site's main page and its second page (the forums), and the
// game's official page.
inline constexpr std::string_view kFanSiteAddress = "https://www.gibberlings3.net/";
inline constexpr std::string_view kFanSiteSecondAddress = "https://www.gibberlings3.net/forums/";
inline constexpr std::string_view kPublisherAddress = "https://www.baldursgate.com/";

// The tool tips of the main window's two link areas.
inline const QString kInterplayToolTip =
    QStringLiteral(" Visit Interplay's Official Baldur's Gate II Web Site! ");
inline const QString kFanSiteToolTip =
    QStringLiteral("Visit the Gibberlings Three, www.gibberlings3.net and its forums at "
                   "www.gibberlings3.net/forums");

} // namespace tavrin
