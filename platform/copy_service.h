#pragma once

#include "model/copy_folder.h"

namespace tavrin {

class Ui;

// The copy of the Platform seam on a given file system: the replace and create-folder
// questions and the error messages through `ui`, a progress window when the copy takes long.
CopyOutcome copyFilesAsking(FileSystem& fs, const CopyRequest& request, Ui& ui);

} // namespace tavrin
