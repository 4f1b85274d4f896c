#pragma once

#include "model/backup_run.h"
#include "platform/ui.h"

namespace tavrin {

// The message box icon a backup's question or message asks for.
inline MessageIcon messageIconOf(BackupIcon icon) {
    switch (icon) {
    case BackupIcon::None:
        break;
    case BackupIcon::Exclamation:
        return MessageIcon::Exclamation;
    case BackupIcon::Critical:
        return MessageIcon::Critical;
    }
    return MessageIcon::None;
}

} // namespace tavrin
