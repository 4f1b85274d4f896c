/*
 * Builds the data the command-line tests run on and reads back what the program prints. The
 * CliTest constructor lays out a game folder with a dialog table, and runInGame points the program
 * at it. sampleCreature gives the creature whose numbers reappear in the tests' expected output,
 * so changing a byte here changes those texts too.
 */
#include "tests/cli/cli_fixture.h"

namespace tavrin::testing {

CreatureBlock sampleCreature() {
    CreatureBlock block;
    block.i32(0x08, 1).i32(0x0C, 0).i32(0x14, -20).i32(0x18, 240000).i32(0x1C, 1234567);
    block.i32(0x20, static_cast<std::int32_t>(0x80000001u));
    block.i16(0x24, 35).i16(0x26, -36).i16(0x28, static_cast<std::int16_t>(0xE200));
    // The explicit length keeps the two zero bytes, which a plain literal would lose at the first
    // zero.
    block.text(0x34, std::string("SMALLS\0\0", 8)).text(0x3C, "LARGEPIC");
    block.u8(0x44, 10).i16(0x48, -5).u8(0x52, 19).u8(0x53, 2);
    for (int i = 0; i < 5; ++i)
        block.u8(0x54 + i, static_cast<std::uint8_t>(50 + i));
    // Read as signed bytes these are negative: the fourth, 203, is shown as 203 - 256 = -53.
    for (int i = 0; i < 11; ++i)
        block.u8(0x59 + i, static_cast<std::uint8_t>(200 + i));
    block.u8(0x66, 77);
    for (int i = 0; i < 4; ++i)
        block.u8(0x67 + i, static_cast<std::uint8_t>(90 + i));
    for (int i = 0; i < 8; ++i)
        block.u8(0x6E + i, static_cast<std::uint8_t>(i + 1));
    block.u8(0x234, 11).u8(0x235, 12).u8(0x236, 13);
    block.u8(0x238, 18).u8(0x239, 100).u8(0x23A, 17).u8(0x23B, 16).u8(0x23C, 15);
    block.u8(0x23D, 14).u8(0x23E, 13).u8(0x241, 255).u8(0x242, 0x5A).i16(0x246, -2);
    block.u8(0x270, 128).u8(0x271, 4).u8(0x272, 5).u8(0x273, kRangerCode).u8(0x275, 1);
    block.u8(0x27B, 0x33);
    block.items(800, {{"SW1H99AB", 5, 7}, {"sw1h99cd", 3, 9}});
    block.slotWords(840, {1, -1, 0});
    return block;
}

std::vector<std::pair<std::string, std::string>> shownFields(const std::string& json) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t at = 0;
    while (at < json.size()) {
        const auto end = json.find('\n', at);
        std::string_view line(json.data() + at,
                              (end == std::string::npos ? json.size() : end) - at);
        at = end == std::string::npos ? json.size() : end + 1;
        // Two spaces and a quote mark a key of the outer object; deeper or closing lines are
        // passed over.
        if (!line.starts_with("  \""))
            continue;
        const auto colon = line.find("\": ");
        if (line.ends_with(','))
            line.remove_suffix(1);
        // In `  "Gold": 500` the closing quote is at 7, so the key is the 4 characters from 3 and
        // the value starts at 10.
        fields.emplace_back(line.substr(3, colon - 3), line.substr(colon + 3));
    }
    return fields;
}

std::map<std::string, std::string> shownValues(const std::string& json) {
    const auto fields = shownFields(json);
    return {fields.begin(), fields.end()};
}

// Members are initialised in the order the class declares them: dir, then game, then tlk, each
// built from the one before.
CliTest::CliTest() : game(dir / "game"), tlk(game / "DIALOG.TLK") {
    std::filesystem::create_directory(game);
    TlkBuilder table;
    for (const std::string& text : kTableTexts)
        table.text(text);
    writeFile(tlk, table.bytes());
}

std::filesystem::path CliTest::write(std::string_view name, std::string_view bytes) const {
    const auto file = dir / name;
    writeFile(file, bytes);
    return file;
}

// The option goes last, so a line that already names --game would give it twice.
CliRun CliTest::runInGame(std::vector<std::string> arguments) const {
    arguments.push_back("--game");
    arguments.push_back(game.string());
    return runCli(arguments);
}

} // namespace tavrin::testing
