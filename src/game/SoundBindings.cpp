/*
 * Script functions for sounds: loadSound gets a sound by name from the sound manager and gives the
 * script a handle for it, which playSound and isPlayingSound turn back into that sound.
 */
#include "SoundBindings.h"

#include <string>

#include "support/SoundManager.h"

namespace {

const HandleNaming soundNaming = {"sound", "soundp != 0"};

Sound_Abstract& soundArgument(ScriptCall& call) { return call.handle(1, call.context.sounds, soundNaming); }

}  // namespace

int scriptLoadSound(ScriptCall& call) {
  const std::string name = call.text(1, "a file name");
  Sound_Abstract* sound = call.part(call.context.soundManager, "sound manager").getSound(name);
  call.pushHandle(call.context.sounds.handleFor(sound));
  return 1;
}

int scriptPlaySound(ScriptCall& call) {
  soundArgument(call).play(false);
  return 0;
}

int scriptIsPlayingSound(ScriptCall& call) {
  call.pushYesNo(soundArgument(call).isPlaying());
  return 1;
}
