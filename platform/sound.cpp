/*
 * Chooses the file names behind the program's sounds and plays one from the program folder. Names
 * are checked only when played, so a missing file means silence, not an error.
 */
#include "sound.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace tavrin {
namespace {

constexpr std::string_view kClick = "click.wav";
constexpr std::string_view kSilent = "null_.wav"; // plays only where such a file exists

// Compares the last three characters only, so "Click.Wav" passes and no dot is required. Shorter
// names are refused first, as the subtraction below would wrap around.
bool endsInWav(std::string_view name) {
    if (name.size() < 3)
        return false;
    return std::ranges::equal(
        name.substr(name.size() - 3), std::string_view("WAV"),
        [](char c, char upper) { return std::toupper(static_cast<unsigned char>(c)) == upper; });
}

} // namespace

SoundRoles soundRolesFor(int SoundMode) {
    switch (SoundMode) {
    case 1:
        return {std::string(kSilent), std::string(kSilent), std::string(kSilent),
                std::string(kSilent)};
    case 2:
        return {std::string(kClick), "start.wav", "exit.wav", "comment.wav"};
    default:
        return {std::string(kClick), std::string(kSilent), std::string(kSilent),
                std::string(kSilent)};
    }
}

void PlayWave(Platform& platform, const std::filesystem::path& programFolder,
              std::string_view name) {
    if (name.empty() || !endsInWav(name))
        return;
    const std::filesystem::path file = programFolder / name;
    // With an error code, a failed lookup counts as no file instead of throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return;
    platform.playSound(file);
}

} // namespace tavrin
