#pragma once
// The script functions of the interactive cube creation: the script starts a
// creation at a world position, the user moves its corner with the keys and
// confirms it with Space, the script reads the corners back and creates the
// box (see LuaFuncs.h for the registered list).

#include "src/script/ScriptCall.h"

// startCubeCreation(x, y, z): only while the editor is off and no creation runs
int scriptStartCubeCreation(ScriptCall& call);
// manageCubeCreation() -> finished, start x, y, z, corner x, y, z
int scriptManageCubeCreation(ScriptCall& call);
// createCube(x1, y1, z1, x2, y2, z2, cubeType): only while the editor is off
int scriptCreateCube(ScriptCall& call);
