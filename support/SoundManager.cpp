#include "SoundManager.h"

#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/alut.h>
#include <iostream>

#include "FatalReport.h"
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
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return;
  auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  if (openLoopback == nullptr) return;
  silentDevice = openLoopback(nullptr);
  if (silentDevice == nullptr) return;
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                               ALC_SHORT_SOFT, ALC_FREQUENCY, 44100, 0};
  silentContext = alcCreateContext(silentDevice, attributes);
  if (silentContext != nullptr && alcMakeContextCurrent(silentContext) &&
      alutInitWithoutContext(nullptr, nullptr)) {
    return;
  }
  // No way to decode: sounds are then only checked to exist.
  alcMakeContextCurrent(nullptr);
  if (silentContext != nullptr) alcDestroyContext(silentContext);
  alcCloseDevice(silentDevice);
  silentContext = nullptr;
  silentDevice = nullptr;
}

SoundManager::~SoundManager() {
  removeFatalExitHook(closeDeviceBeforeExit);
  while (!sounds.empty()) sounds.erase(sounds.begin());  // in name order
  closeDevice();
  liveManager = nullptr;
}

void SoundManager::closeDevice() {
  if (soundOn || silentContext != nullptr) alutExit();
  if (silentContext != nullptr) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(silentContext);
    alcCloseDevice(silentDevice);
  }
  soundOn = false;
  silentContext = nullptr;
  silentDevice = nullptr;
}

Sound_Abstract* SoundManager::getSound(const std::string& filename) {
  auto found = sounds.find(filename);
  if (found != sounds.end()) return found->second.get();
  Sound_Abstract* sound = soundOn ? Sound_OpenAL::load(filename) : loadSilentSound(filename);
  sounds.emplace(filename, std::unique_ptr<Sound_Abstract>(sound));
  return sound;
}

Sound_Abstract* SoundManager::loadSilentSound(const std::string& filename) {
  if (silentContext != nullptr) {
    ALuint buffer = Sound_OpenAL::createBuffer(filename);
    alDeleteBuffers(1, &buffer);
  } else {
    Sound_OpenAL::checkReadable(filename);
  }
  return new Sound_Silent();
}
