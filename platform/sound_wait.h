#pragma once

#include <QObject>

#include <chrono>
#include <filesystem>

namespace tavrin {

// A sound as the wait sees it: started, stopped, and telling when it has ended.
class SoundPlayer : public QObject {
    Q_OBJECT
public:
    // Starts playing the file; false when it is refused at once.
    virtual bool start(const std::filesystem::path& file) = 0;
    virtual void stop() = 0;

signals:
    // The sound played to its end, or could not be played after all.
    void ended();
};

// Plays the file to its end, taking no user input meanwhile, and stops it once `longest` has
// passed, so a sound can never hang the program.
void playToEnd(SoundPlayer& player, const std::filesystem::path& file,
               std::chrono::milliseconds longest);

} // namespace tavrin
