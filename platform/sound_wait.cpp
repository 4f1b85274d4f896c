#include "platform/sound_wait.h"

#include <QEventLoop>
#include <QTimer>

namespace tavrin {

void playToEnd(SoundPlayer& player, const std::filesystem::path& file,
               std::chrono::milliseconds longest) {
    QEventLoop loop;
    bool ended = false;
    QObject::connect(&player, &SoundPlayer::ended, &loop, [&] {
        ended = true;
        loop.quit();
    });
    if (!player.start(file))
        return;
    if (!ended) { // a sound may end while it starts
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(longest);
        // The window must not react while a sound plays.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    player.stop();
}

} // namespace tavrin
