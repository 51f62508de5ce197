#include "SoundManager.h"

#include <AL/alut.h>
#include <cstdlib>
#include <iostream>

#include "FatalReport.h"
#include "SilentAudioContext.h"
#include "Sound_OpenAL.h"
#include "Sound_Silent.h"
#include "platform/Platform.h"

// ALUT keeps one process-wide state, so two managers would share it.
static SoundManager* liveManager = nullptr;

// Left open, the device makes OpenAL complain on standard error after a
// fatal report, whose text must be the last thing written there.
void SoundManager::closeDeviceBeforeExit() {
  if (liveManager != nullptr) liveManager->closeDevice();
}

SoundManager::SoundManager(const std::string& programPath)
    : programPathCopy(programPath.begin(), programPath.end()) {
  CHECK_MSG(liveManager == nullptr, "only one sound manager may exist at a time");
  liveManager = this;
  addFatalExitHook(closeDeviceBeforeExit);
  programPathCopy.push_back('\0');
  soundOn = openDevice();
  if (!soundOn) {
    std::cout << "Sound is off (ALUT: " << alutGetErrorString(alutGetError())
              << "); the game runs without sound." << std::endl;
    startSilently();
  }
}

// Without a sound card the audio libraries say so on standard error in their
// own words, line after line (OpenAL Soft's "AL lib: (EE) ...", ALSA's "ALSA
// lib ..."); the player gets the one line of the constructor instead. Asking
// for OpenAL Soft's log (ALSOFT_LOGLEVEL) keeps them all.
bool SoundManager::openDevice() {
  char* argv[] = {programPathCopy.data(), nullptr};
  int argc = 1;
  const char* logLevel = std::getenv("ALSOFT_LOGLEVEL");
  const bool quiet = logLevel == nullptr || logLevel[0] == '\0';
  const int standardError = quiet ? platform::silenceStandardError() : -1;
  const bool opened = alutInit(&argc, argv) == AL_TRUE;
  platform::restoreStandardError(standardError);
  return opened;
}

void SoundManager::startSilently() {
  silent.reset(new SilentAudioContext());
  if (!silent->ready()) silent.reset();  // no way to decode: sounds are then only checked to exist
}

SoundManager::~SoundManager() {
  removeFatalExitHook(closeDeviceBeforeExit);
  while (!sounds.empty()) sounds.erase(sounds.begin());  // in name order
  closeDevice();
  liveManager = nullptr;
}

void SoundManager::closeDevice() {
  if (soundOn) alutExit();
  soundOn = false;
  silent.reset();
}

Sound_Abstract* SoundManager::getSound(const std::string& filename) {
  auto found = sounds.find(filename);
  if (found != sounds.end()) return found->second.get();
  Sound_Abstract* sound = soundOn ? Sound_OpenAL::load(filename) : loadSilentSound(filename);
  sounds.emplace(filename, std::unique_ptr<Sound_Abstract>(sound));
  return sound;
}

Sound_Abstract* SoundManager::loadSilentSound(const std::string& filename) {
  if (silent != nullptr) {
    ALuint buffer = Sound_OpenAL::createBuffer(filename);
    alDeleteBuffers(1, &buffer);
  } else {
    Sound_OpenAL::checkReadable(filename);
  }
  return new Sound_Silent();
}
