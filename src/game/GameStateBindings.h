#pragma once
// The script functions for the game's state: its persistent integers, the
// end of the game, the script's own output and checks.

#include "src/script/ScriptCall.h"

// print(value): "lua print: " and the value on a line of standard output
int scriptPrint(ScriptCall& call);
// assert(value): ends the program when the value rounds to 0 or is no number
int scriptAssert(ScriptCall& call);
// setGlobalVar(name, value)
int scriptSetGlobalVar(ScriptCall& call);
// getGlobalVar(name) -> value, 0 for a name never set
int scriptGetGlobalVar(ScriptCall& call);
// addToGlobalVar(name, amount) -> the new value
int scriptAddToGlobalVar(ScriptCall& call);
// quitGame(): the game ends after this frame
int scriptQuitGame(ScriptCall& call);
