#pragma once
// The script API: the engine's 61 global functions for the game script, in
// the order they are registered, each with its argument count and binding.
// The script host's dispatcher checks the count (a wrong one is the fatal
// report with a condition such as "argc == 1" and a message naming the
// function); the binding, in the file of its area, reads the arguments and
// calls the engine operation that does the work. Yes/no answers are the
// numbers 1 and 0.
//
// Engine objects (sprites, sounds, models) reach the script as
// handles that are never reused (HandleTable.h). Every function that takes
// one checks it against the live handles of its kind: null, foreign or
// released handles end with the fatal report naming the function and the
// argument.

#include <vector>

#include "src/script/ScriptHost.h"

// All 61 names, in registration order.
const std::vector<ScriptFunction>& scriptApi();
