#pragma once

#include <QtGlobal>

#include <cstddef>

// The sound player lives in a module of its own, loaded when the first sound plays, so the
// program starts without Qt Multimedia and the sound server's libraries.
extern "C" {
// The module's one entry: plays the .wav file (UTF-16, `length` code units) to its end,
// taking no user input meanwhile, cut short after `longestMilliseconds`; returns at once when
// the machine has no audio output.
Q_DECL_EXPORT void tavrinPlayWave(const char16_t* file, std::size_t length,
                                  int longestMilliseconds);
}

namespace tavrin {

using PlayWaveEntry = decltype(&tavrinPlayWave);

// The module's entry, loaded on the first call from the program's folder or, installed, from
// ../lib/tavrin beside it; null when neither holds a module that loads.
PlayWaveEntry soundModuleEntry();

} // namespace tavrin
