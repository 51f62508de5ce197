#pragma once
// The script functions that load and play sounds.

#include "src/script/ScriptCall.h"

// loadSound(fileName) -> sound (the same one for the same name)
int scriptLoadSound(ScriptCall& call);
// playSound(sound)
int scriptPlaySound(ScriptCall& call);
// isPlayingSound(sound) -> 1 while playing or paused, else 0
int scriptIsPlayingSound(ScriptCall& call);
