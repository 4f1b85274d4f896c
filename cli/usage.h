#pragma once

#include <string_view>

namespace tavrin::cli {

inline constexpr std::string_view kUsage =
    "Usage: tavrin-cli [--help | --version]\n"
    "  or:  tavrin-cli show FILE [--game DIR [--profile DIR]]\n"
    "  or:  tavrin-cli set FILE [--output OUT] [--game DIR [--profile DIR]] [FIELD=VALUE ...]\n"
    "  or:  tavrin-cli export-rvh FILE OUT [--game DIR [--profile DIR]]\n"
    "  or:  tavrin-cli tlk get TLK REF...\n"
    "  or:  tavrin-cli tlk append TLK TEXT...\n"
    "  or:  tavrin-cli backup [--yes] [--game DIR [--profile DIR]]\n"
    "  or:  tavrin-cli restore [--yes] [--game DIR [--profile DIR]]\n"
    "\n"
    "Reads and changes Baldur's Gate II character (.chr) and creature (.cre) files.\n"
    "\n"
    "  show        prints the file's fields as one JSON object\n"
    "  set         sets the named fields (Levels[1]=7 for an element) and saves the file,\n"
    "              to OUT when given\n"
    "  export-rvh  writes the RVH package of a creature file and prints its path\n"
    "  tlk get     prints the texts of the string references, one JSON string a line\n"
    "  tlk append  appends the texts to the table and prints their references\n"
    "  backup      copies the game's Characters folder into CharactersBACKUP beside it,\n"
    "              keeping each backed-up file it replaces in CharactersBACKUP/previous-TIME\n"
    "  restore     copies CharactersBACKUP back, keeping each file it replaces in\n"
    "              CharactersBACKUP/replaced-TIME; both ask on standard input before they\n"
    "              start, create a folder or replace a file, and --yes answers Yes to All\n"
    "\n"
    "A creature's name is in Dialog.tlk of DIR, by default of the game directory.\n"
    "A DIR holding chitin.key and engine.lua is an Enhanced Edition game: names are UTF-8\n"
    "and the table is DIR/lang/LANGUAGE/dialog.tlk, LANGUAGE being the one that baldur.lua of\n"
    "the profile folder sets, else en_US. The profile folder is --profile DIR, by default\n"
    "engine.lua's engine_name in $XDG_DATA_HOME (else ~/.local/share).\n"
    "Exit status: 0 success, 1 failure (message on standard error, nothing written),\n"
    "2 malformed command line.\n";

// Writes the usage text on standard error; returns the status of a malformed command line.
int usage();

} // namespace tavrin::cli
