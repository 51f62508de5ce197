/*
 * Builds the silent context step by step and stops at the first failure. The destructor then
 * releases only what was made, in reverse order.
 */
#include "SilentAudioContext.h"

#include <AL/alext.h>
#include <AL/alut.h>

SilentAudioContext::SilentAudioContext() {
  // The extension is device-independent, so it is queried with no device.
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return;
  auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  if (openLoopback == nullptr) return;
  device = openLoopback(nullptr);
  if (device == nullptr) return;
  // A loopback device needs its rendering format stated: stereo, 16-bit, 44100 Hz, with the list
  // ending in 0.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                               ALC_SHORT_SOFT, ALC_FREQUENCY, 44100, 0};
  context = alcCreateContext(device, attributes);
  // ready() is true only when all three steps succeed.
  alutStarted = context != nullptr && alcMakeContextCurrent(context) && alutInitWithoutContext(nullptr, nullptr);
}

SilentAudioContext::~SilentAudioContext() {
  if (alutStarted) alutExit();
  if (context != nullptr) {
    // A context must stop being current before it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
  }
  if (device != nullptr) alcCloseDevice(device);
}
