#pragma once

#include "platform/platform.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tavrin {

// The file names (without folder) that stand behind the program's four sounds.
struct SoundRoles {
    std::string ClickSound;
    std::string StartSound;
    std::string ExitSound;
    std::string CommentSound;
};

// SoundMode 0 "Click Only" (and any value other than 1 and 2), 1 "No Sound", 2 "Full Sound".
SoundRoles soundRolesFor(int SoundMode);

// Plays the named .wav file of the program folder to its end. An empty name, a name not ending
// in "wav" (any case) and a name with no ordinary file behind it play nothing; nothing here
// ever shows a message.
void PlayWave(Platform& platform, const std::filesystem::path& programFolder,
              std::string_view name);

} // namespace tavrin
