#pragma once
// The script functions that act on the world scene as a whole: drawing it,
// asking it about the editor and collisions, and saving and loading the game
// (see LuaFuncs.h for the registered list).

#include "src/script/ScriptCall.h"

// draw3DWorld() -> microseconds
int scriptDraw3DWorld(ScriptCall& call);
// isEditorMode() -> 1 or 0
int scriptIsEditorMode(ScriptCall& call);
// isCollidingPoint(x, y, z) -> 1 or 0
int scriptIsCollidingPoint(ScriptCall& call);
// saveGame([fileName]): written at the game manager's next pass
int scriptSaveGame(ScriptCall& call);
// loadGame([fileName]): read at the game manager's next pass
int scriptLoadGame(ScriptCall& call);
