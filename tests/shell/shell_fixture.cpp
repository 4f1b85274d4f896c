/*
 * Writes and reads the configuration file by 1-based byte positions, so that tests can set up a
 * start and check what was stored, and fills the program folder that a full start needs.
 */
#include "tests/shell/shell_fixture.h"

namespace tavrin::testing {

void ShellTest::writeCfg(std::size_t length,
                         std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes) {
    std::string content(length, '\0');
    // Position 1 is index 0. A position of 0 or one past the length makes at() throw instead of
    // writing elsewhere.
    for (const auto& [position, value] : bytes)
        content.at(position - 1) = static_cast<char>(value);
    writeFile(cfg(), content);
}

unsigned ShellTest::byteAt(std::size_t position) const {
    return static_cast<unsigned char>(cfgBytes().at(position - 1));
}

std::int32_t ShellTest::numberAt(std::size_t position) const {
    std::uint32_t value = 0;
    // The lowest byte comes first: bytes 44, 1, 0, 0 give 44 + 256 = 300, and four bytes of 255
    // give -1.
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(byteAt(position + i)) << (8 * i);
    return static_cast<std::int32_t>(value);
}

std::filesystem::path ShellTest::fullProgramFolder() {
    if (std::filesystem::exists(program_ / "bg2items.tv"))
        return program_.path(); // made by an earlier start
    const std::filesystem::path folder = programFolderWithNullSound();
    for (const char* name :
         {"start.wav", "exit.wav", "comment.wav", "example.gif", "example2.gif", "tavr2.cfg"})
        std::filesystem::copy_file(binFolder() / name, folder / name,
                                   std::filesystem::copy_options::overwrite_existing);
    return folder;
}

} // namespace tavrin::testing
