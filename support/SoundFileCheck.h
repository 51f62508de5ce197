#pragma once
// Checks a sound file without an audio device: it must be a regular file
// that ALUT decodes, as the sound manager would load it. Tools use it to
// check a game's files before the game runs.

#include <string>

// What is wrong with `filename` as a sound: empty when it decodes, else
// "cannot open: " and the system's reason ("not a regular file" for a FIFO
// or a folder), or "cannot be decoded: " and ALUT's.
// Must not be called while a sound manager exists (ALUT has one state).
std::string soundFileProblem(const std::string& filename);
