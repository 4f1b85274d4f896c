// Writes the demo game's Wine prefix into a folder: tavrin-demo-game PREFIX.
#include "demo_game.h"

#include <filesystem>
#include <iostream>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: tavrin-demo-game PREFIX\n";
        return 2;
    }
    const std::filesystem::path prefix(argv[1]);
    std::error_code error;
    // Never over a prefix that already holds a registry: it may be a player's own.
    if (std::filesystem::exists(prefix / "system.reg", error)) {
        std::cerr << prefix.string() << " already holds a Wine prefix\n";
        return 1;
    }
    if (const auto written = tavrin::demo::writeDemoPrefix(prefix); !written) {
        std::cerr << written.error() << '\n';
        return 1;
    }
    return 0;
}
