#pragma once
// The script functions that read the input, the window and the clocks.

#include "src/script/ScriptCall.h"

// getKey(oneCharacter) -> 1 while that key is held, else 0
int scriptGetKey(ScriptCall& call);
// getMouseInfos() -> left, middle, right (1 while held), x, y
int scriptGetMouseInfos(ScriptCall& call);
// getWindowSize() -> width, height of the 2D view
int scriptGetWindowSize(ScriptCall& call);
// getTime() -> milliseconds
int scriptGetTime(ScriptCall& call);
// getPeriodDuration(...) -> microseconds of the last frame
int scriptGetPeriodDuration(ScriptCall& call);
