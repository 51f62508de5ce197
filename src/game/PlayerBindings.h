#pragma once
// The script functions of the player and its camera (see LuaFuncs.h for the
// registered list). Speeds reach the script multiplied by 100; angles are
// degrees.

#include "src/script/ScriptCall.h"

// getPlayerPosition() -> x, y, z
int scriptGetPlayerPosition(ScriptCall& call);
// setPlayerPosition(x, y, z), without a collision test
int scriptSetPlayerPosition(ScriptCall& call);
// getPlayerSpeed() -> forward, vertical, side
int scriptGetPlayerSpeed(ScriptCall& call);
// setPlayerSpeed(forward, vertical, side)
int scriptSetPlayerSpeed(ScriptCall& call);
// setPlayerMovementWalk(), ...Car(), ...Fly(), ...None(): each also stops the player
int scriptSetPlayerMovementWalk(ScriptCall& call);
int scriptSetPlayerMovementCar(ScriptCall& call);
int scriptSetPlayerMovementFly(ScriptCall& call);
int scriptSetPlayerMovementNone(ScriptCall& call);
// getPlayerMovementType() -> 0 walk, 1 car, 2 fly, 3 none
int scriptGetPlayerMovementType(ScriptCall& call);
// getCameraAngleAndDistance() -> pitch, yaw, distance
int scriptGetCameraAngleAndDistance(ScriptCall& call);
// setCameraAngleAndDistance(pitch, yaw, distance)
int scriptSetCameraAngleAndDistance(ScriptCall& call);
