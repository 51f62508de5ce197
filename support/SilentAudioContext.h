#pragma once
// An OpenAL context on a loopback device, which renders nowhere and needs no
// sound card, with ALUT started on it: what lets ALUT decode sound files
// when no audio device can be opened, or must not be (tools).

#include <AL/alc.h>

class SilentAudioContext {
 public:
  // Opens the device and makes its context current; ready() says whether
  // that worked (OpenAL Soft's loopback extension is needed).
  SilentAudioContext();
  // Stops ALUT and closes the context and the device.
  ~SilentAudioContext();
  SilentAudioContext(const SilentAudioContext&) = delete;
  SilentAudioContext& operator=(const SilentAudioContext&) = delete;

  bool ready() const { return alutStarted; }

 private:
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool alutStarted = false;
};
