// show_fixture FOLDER: writes the cli tests' sample creature and character into FOLDER and
// their dialog table into FOLDER\game, for comparing what the two builds of tavrin-cli show.
#include "tests/cli/cli_fixture.h"

#include <windows.h>

#include <shellapi.h>

#include <iostream>

int main() {
    using namespace tavrin::testing;
    // The folder's name in full: the narrow command line loses letters beyond the code page.
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!words || count != 2) {
        std::cerr << "usage: show_fixture FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = words[1];
    LocalFree(words);
    std::filesystem::create_directories(folder / "game");
    TlkBuilder table;
    for (const std::string& text : kTableTexts)
        table.text(text);
    writeFile(folder / "game" / "DIALOG.TLK", table.bytes());
    writeFile(folder / "imoen.cre", creatureFile(sampleCreature()));
    writeFile(folder / "ajantis.chr", characterFile(sampleCreature(), "Ajantis \xe9"));
    return 0;
}
