#include "SoundManager.h"

#include <AL/alut.h>
#include <iostream>

#include "FatalReport.h"
#include "SilentAudioContext.h"
#include "Sound_OpenAL.h"
#include "Sound_Silent.h"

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
  char* argv[] = {programPathCopy.data(), nullptr};
  int argc = 1;
  soundOn = alutInit(&argc, argv) == AL_TRUE;
  if (!soundOn) {
    std::cout << "Sound is off (ALUT: " << alutGetErrorString(alutGetError())
              << "); the game runs without sound." << std::endl;
    startSilently();
  }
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
