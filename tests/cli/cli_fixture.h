#pragma once

#include "tests/cli/cli_runner.h"
#include "tests/model/builders.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace tavrin::testing {

// The texts of the fixture's dialog table, references 0 to 4.
inline const std::vector<std::string> kTableTexts = {"Imoen", "Imoen the Thief", "",
                                                     "Caf\xe9 \x80 \"q\"\n", "Minsc"};

// Class codes of "Ranger" and "Mage", the gender code of "Female".
inline constexpr std::uint8_t kRangerCode = 12;
inline constexpr std::uint8_t kMageCode = 1;
inline constexpr std::uint8_t kFemaleCode = 2;

// A creature with every field its own value, all of them as a save writes them back: a ranger
// (so its racial enemy stays), portraits filled with zero bytes. Named by references 1 and 0.
CreatureBlock sampleCreature();

// The keys of show's object with their values as printed, in their order.
std::vector<std::pair<std::string, std::string>> shownFields(const std::string& json);
std::map<std::string, std::string> shownValues(const std::string& json);

// A scratch folder holding a game folder with the fixture's table, named "DIALOG.TLK".
class CliTest : public ::testing::Test {
protected:
    CliTest();

    std::filesystem::path write(std::string_view name, std::string_view bytes) const;
    std::string tableBytes() const { return readFile(tlk); }
    // Runs with --game naming the fixture's game folder.
    CliRun runInGame(std::vector<std::string> arguments) const;

    TempDir dir;
    std::filesystem::path game;
    std::filesystem::path tlk;
};

inline std::filesystem::path corpusFolder() {
    return TAVRIN_CORPUS_DIR;
}

#define SKIP_WITHOUT_CORPUS()                                                                      \
    if (!std::filesystem::is_directory(corpusFolder() / "cre"))                                    \
    GTEST_SKIP() << "no corpus at " << corpusFolder()

} // namespace tavrin::testing
