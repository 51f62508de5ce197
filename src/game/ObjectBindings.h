#pragma once
// The script functions of 3D models and of the current script object (the
// one whose lua_manage ran last). Models are handles the script owns: each
// load3DModel or load3DModelAnimated needs its unload3DModel. A function of
// the current object called while none is current (none managed since the
// script started, or the one managed last was removed) ends with the fatal
// report "currentObject != NULL".

#include "src/script/ScriptCall.h"

// load3DModel(fileName) -> model of one frame
int scriptLoad3DModel(ScriptCall& call);
// load3DModelAnimated(frameDuration, fileName1, fileName2, ...) -> model;
// the duration in milliseconds, truncated
int scriptLoad3DModelAnimated(ScriptCall& call);
// draw3DModel(model): the current frame, with the current model-view matrix
int scriptDraw3DModel(ScriptCall& call);
// unload3DModel(model)
int scriptUnload3DModel(ScriptCall& call);
// setModelAnimationSpeed(model, speed): frames of 100000 / speed ms, truncated
int scriptSetModelAnimationSpeed(ScriptCall& call);
// stopModelAnimation(model)
int scriptStopModelAnimation(ScriptCall& call);
// startModelAnimation(model)
int scriptStartModelAnimation(ScriptCall& call);

// getCurrentObjectPosition() -> x, y, z
int scriptGetCurrentObjectPosition(ScriptCall& call);
// setCurrentObjectPosition(x, y, z): moves the object and draws there from now on
int scriptSetCurrentObjectPosition(ScriptCall& call);
// getDistanceToPlayer() -> distance, taken when the object was managed
int scriptGetDistanceToPlayer(ScriptCall& call);
// setObjectLocalVariable1(value), setObjectLocalVariable2(value)
int scriptSetObjectLocalVariable1(ScriptCall& call);
int scriptSetObjectLocalVariable2(ScriptCall& call);
// getObjectLocalVariable1() -> value, getObjectLocalVariable2() -> value
int scriptGetObjectLocalVariable1(ScriptCall& call);
int scriptGetObjectLocalVariable2(ScriptCall& call);
