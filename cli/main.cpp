/*
 * Turns the program's arguments into UTF-8 words, takes the first as the command and hands the
 * rest to that command's function, whose return value becomes the exit status. The two options
 * that print and stop are accepted only with nothing after them. No words, an unknown command or
 * such an option with extra words end in the usage text on standard error. The commands get a span
 * over the vector held in main, not a copy.
 */
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/usage.h"

#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#endif

namespace tavrin::cli {

int usage() {
    std::cerr << kUsage;
    return kMalformed;
}

namespace {

#ifdef _WIN32
std::string utf8Of(std::wstring_view text) {
    // The first call, given no buffer, only measures; the second fills a string of just that size.
    // The length passed leaves out the terminating zero, so none is written into the result.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), length,
                        nullptr, nullptr);
    return utf8;
}

// The words after the program's name, UTF-8 like everywhere else: taken from the wide command
// line, as the narrow one loses every letter outside the ANSI code page. The output is written
// byte for byte, the same as on Linux, with no carriage return added to a line end.
std::vector<std::string> commandWords(int, char*[]) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> words;
    // Index 0 is the program's name. When the split fails, wide is null and no word is added,
    // which main answers with the usage text.
    for (int i = 1; wide && i < count; ++i)
        words.push_back(utf8Of(wide[i]));
    // The array and its strings are one block, freed only once the words are copied. LocalFree
    // accepts null.
    LocalFree(wide);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
    return words;
}
#else
std::vector<std::string> commandWords(int argc, char* argv[]) {
    const std::span<char*> args(argv, static_cast<std::size_t>(argc));
    // argc may be 0; the check then keeps the start from stepping past the end.
    return {args.begin() + (args.empty() ? 0 : 1), args.end()};
}
#endif

} // namespace

} // namespace tavrin::cli

int main(int argc, char* argv[]) {
    using namespace tavrin::cli;
    const std::vector<std::string> words = commandWords(argc, argv);
    if (words.empty())
        return usage();
    const std::string_view command = words[0];
    // words has at least one element here, so subspan(1) is valid, and empty for a command on its
    // own.
    const auto rest = std::span(words).subspan(1);
    if (command == "--help" && rest.empty()) {
        std::cout << kUsage;
        return kSucceeded;
    }
    if (command == "--version" && rest.empty()) {
        std::cout << "tavrin-cli " TAVRIN_VERSION "\n";
        return kSucceeded;
    }
    if (command == "show")
        return showCommand(rest);
    if (command == "set")
        return setCommand(rest);
    if (command == "export-rvh")
        return exportRvhCommand(rest);
    if (command == "tlk")
        return tlkCommand(rest);
    if (command == "backup")
        return backupCommand(rest);
    if (command == "restore")
        return restoreCommand(rest);
    if (command == "saves")
        return savesCommand(rest);
    if (command == "export-chr")
        return exportChrCommand(rest);
    if (command == "add-item")
        return addItemCommand(rest);
    if (command == "remove-item")
        return removeItemCommand(rest);
    if (command == "add-spell")
        return addSpellCommand(rest);
    if (command == "remove-spell")
        return removeSpellCommand(rest);
    if (command == "diff")
        return diffCommand(rest);
    if (command == "items")
        return itemsCommand(rest);
    if (command == "spells")
        return spellsCommand(rest);
    return usage();
}
