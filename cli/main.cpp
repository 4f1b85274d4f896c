#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/usage.h"

#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::cli {

int usage() {
    std::cerr << kUsage;
    return kMalformed;
}

} // namespace tavrin::cli

int main(int argc, char* argv[]) {
    using namespace tavrin::cli;
    const std::span<char*> args(argv, static_cast<std::size_t>(argc));
    const std::vector<std::string> words(args.begin() + (args.empty() ? 0 : 1), args.end());
    if (words.empty())
        return usage();
    const std::string_view command = words[0];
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
    return usage();
}
