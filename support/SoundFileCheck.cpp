#include "SoundFileCheck.h"

#include <AL/alut.h>
#include <cstdio>

#include "FileManager.h"
#include "SilentAudioContext.h"

std::string soundFileProblem(const std::string& filename) {
  std::string problem;
  std::FILE* file = FileManager::openForReading(filename, problem);
  if (file == nullptr) return "cannot open: " + problem;  // ALUT would wait for ever on a FIFO
  std::fclose(file);
  SilentAudioContext audio;
  if (!audio.ready()) return "";  // nothing to decode with: the file is only checked to exist
  ALuint buffer = alutCreateBufferFromFile(filename.c_str());
  if (buffer == 0) return std::string("cannot be decoded: ") + alutGetErrorString(alutGetError());
  alDeleteBuffers(1, &buffer);
  return "";
}
