#include "platform/sound_module.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>

namespace tavrin {
namespace {

PlayWaveEntry loadSoundModule() {
    const QString program = QCoreApplication::applicationDirPath();
    // Full paths only: a module is never looked for on the library path or in the current
    // folder.
    for (const QString& folder : {program, program + QStringLiteral("/../lib/tavrin")}) {
        // QLibrary adds the system's prefix and suffix; the module stays loaded.
        QLibrary module(folder + QStringLiteral("/tavrinsound"));
        if (const QFunctionPointer entry = module.resolve("tavrinPlayWave"))
            return reinterpret_cast<PlayWaveEntry>(entry);
    }
    return nullptr;
}

} // namespace

PlayWaveEntry soundModuleEntry() {
    static const PlayWaveEntry entry = loadSoundModule();
    return entry;
}

} // namespace tavrin
