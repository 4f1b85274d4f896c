#pragma once

#include "model/file_system.h"

#include <filesystem>
#include <map>
#include <optional>
#include <utility>

namespace tavrin {

// The most stars each class may put into each proficiency (stat numbers 89 to 115) in the
// unmodded game, by the class code of the creature file.
struct ProficiencyLimits {
    std::map<std::pair<int, int>, int> stars; // (class code, stat) -> stars

    // nullopt when the table has no row for the class and stat.
    std::optional<int> limitFor(int classCode, int stat) const;
};

// Reads bg2profs.tv: one record a line, "CLASS CODE",STAT,"STARS". False when the file is
// missing or a record is malformed; the records read before stay.
bool LoadProficiencyLimits(const std::filesystem::path& file, ProficiencyLimits& limits,
                           FileSystem& fs = realFileSystem());

} // namespace tavrin
