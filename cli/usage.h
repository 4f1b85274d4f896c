/*
 * Holds the command line's help as one compile-time text with two uses: main prints it on standard
 * output and succeeds when asked for help, while usage prints it on standard error and returns the
 * status of a malformed command line. Being inline, it can be included by several sources and
 * stays one object. Nothing derives the accepted commands from it: main compares the command word
 * with its own literals, so a command added or renamed there has to be changed here by hand as
 * well.
 */
#pragma once

#include <string_view>

namespace tavrin::cli {

// The adjacent literals join into one string, so each printed line needs its own \n; without it
// two lines run together. The set GAM form uses this on purpose: its first literal ends in a
// space, and the next one continues the same printed line. The forms come first, then what each
// command does, then where the game's files are looked for, and last the exit statuses. Those are
// written as digits, so they have to agree with the constants the commands return, such as
// kSucceeded and kMalformed. Continuation lines are aligned with spaces by hand.
inline constexpr std::string_view kUsage =
    "Usage: tavrin-cli [--help | --version]\n"
    "  or:  tavrin-cli show FILE... [--json-lines] [--game DIR [--profile DIR]]\n"
    "  or:  tavrin-cli set FILE [--output OUT] [--unchecked] [--game DIR [--profile DIR]]\n"
    "                 [FIELD=VALUE ...]\n"
    "  or:  tavrin-cli export-rvh FILE OUT [--game DIR [--profile DIR]]\n"
    "  or:  tavrin-cli add-item FILE SLOT CODE [--output OUT] [--game DIR [--profile DIR]]\n"
    "  or:  tavrin-cli remove-item FILE SLOT [--output OUT] [--game DIR [--profile DIR]]\n"
    "  or:  tavrin-cli add-spell FILE CODE --type wizard|priest|innate --level N\n"
    "                  [--output OUT] [--game DIR [--profile DIR]]\n"
    "  or:  tavrin-cli remove-spell FILE CODE [--output OUT] [--game DIR [--profile DIR]]\n"
    "  or:  tavrin-cli items [--match TEXT] [--game DIR [--profile DIR]]\n"
    "  or:  tavrin-cli spells [--match TEXT] [--game DIR [--profile DIR]]\n"
    "  or:  tavrin-cli tlk get TLK REF...\n"
    "  or:  tavrin-cli tlk append TLK TEXT...\n"
    "  or:  tavrin-cli saves [--game DIR [--profile DIR]]\n"
    "  or:  tavrin-cli show GAM (--member N | --npc N) [--game DIR [--profile DIR]]\n"
    "  or:  tavrin-cli set GAM (--member N | --npc N) [--game DIR [--profile DIR]] "
    "[FIELD=VALUE ...]\n"
    "  or:  tavrin-cli export-chr GAM (--member N | --npc N) OUT.chr\n"
    "\n"
    "Reads and changes Baldur's Gate II character (.chr) and creature (.cre) files.\n"
    "\n"
    "  show        prints the file's fields as one JSON object; for several files (or\n"
    "              with --json-lines) a JSON array (one object a line) of an object a file,\n"
    "              \"File\" its name and then its fields, or \"Error\" why it cannot be\n"
    "              shown; the status is 1 when any cannot\n"
    "  set         sets the named fields (Levels[1]=7 for an element) and saves the file,\n"
    "              to OUT when given; a value outside the range the window allows is\n"
    "              refused unless --unchecked, which takes any value the field holds\n"
    "              (BG2Proficiency[90]=3: three stars in the proficiency of stat 90)\n"
    "  add-item    puts a new item into an empty slot (0 to 37, as ItemSlots lists them)\n"
    "  remove-item removes the item of the slot\n"
    "  add-spell   adds a known spell of the type and level\n"
    "  remove-spell removes every known and memorised copy of the spell\n"
    "  export-rvh  writes the RVH package of a creature file and prints its path\n"
    "  items       lists the game's own items (codes and names) as JSON, those whose code\n"
    "              or name holds TEXT when given\n"
    "  spells      lists the game's own spells the same way\n"
    "  tlk get     prints the texts of the string references, one JSON string a line\n"
    "  tlk append  appends the texts to the table and prints their references\n"
    "  saves       lists the saved games of the game, newest first, with their party (JSON)\n"
    "  show GAM, set GAM\n"
    "              show or set party member N (--member) or character N outside the party\n"
    "              (--npc) of a saved game's BALDUR.gam, counted from 1; a party member's\n"
    "              Gold is the party's. set keeps the earlier BALDUR.gam in\n"
    "              $XDG_DATA_HOME/tavrin/save-backups and prints where\n"
    "  export-chr  writes the character as a character file (CHR V2.0)\n"
    "\n"
    "A creature's name is in Dialog.tlk of DIR, by default of the game directory.\n"
    "Items and spells are read from DIR's chitin.key, its BIFF files and its override folder;\n"
    "show gives each item and spell its Name from there, null when the game has none.\n"
    "A DIR holding chitin.key and engine.lua is an Enhanced Edition game: names are UTF-8\n"
    "and the table is DIR/lang/LANGUAGE/dialog.tlk, LANGUAGE being the one that baldur.lua of\n"
    "the profile folder sets, else en_US. The profile folder is --profile DIR, by default\n"
    "engine.lua's engine_name in $XDG_DATA_HOME (else ~/.local/share).\n"
    "Exit status: 0 success, 1 failure (message on standard error, nothing written),\n"
    "2 malformed command line.\n";

// Writes the usage text on standard error; returns the status of a malformed command line.
int usage();

} // namespace tavrin::cli
