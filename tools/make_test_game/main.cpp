// make-test-game FOLDER [COUNT]: writes a game of COUNT resources (40,000 unless given), the
// size of a full installation, for timing the resource index by hand.

#include "tools/make_test_game/large_game.h"

#include <charconv>
#include <iostream>
#include <string_view>

int main(int argc, char* argv[]) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: make-test-game FOLDER [COUNT]\n";
        return 2;
    }
    std::size_t count = 40000;
    if (argc == 3) {
        const std::string_view text = argv[2];
        if (std::from_chars(text.data(), text.data() + text.size(), count).ec != std::errc{}) {
            std::cerr << "make-test-game: COUNT must be a number\n";
            return 2;
        }
    }
    if (auto written = tavrin::testgame::writeLargeGame(argv[1], count); !written) {
        std::cerr << "make-test-game: " << written.error() << "\n";
        return 1;
    }
    return 0;
}
