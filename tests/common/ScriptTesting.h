#pragma once
// Game scripts run against a context of the test's own: the engine's script
// functions with only the engine parts a test lends them, most without a
// window.

#include <gtest/gtest.h>
#include <lua.hpp>

#include <functional>
#include <string>
#include <vector>

#include "src/script/ScriptHost.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TempDir.h"

// The engine's script functions, followed by foreignHandle(): light user
// data that is no engine object.
const std::vector<ScriptFunction>& scriptApiForTests();

// The number in the script's global `name` (0 when it holds none).
double globalNumber(lua_State* lua, const char* name);

// `source` compiled into a precompiled chunk, as luac would write it: a file
// that plain Lua 5.1 would load and run.
std::string precompiledChunk(const std::string& source);

class ScriptTest : public testing::Test {
 protected:
  // Writes `text` as world.lua in the test's folder and creates its state
  // for `context`; the caller closes it.
  lua_State* load(const std::string& text);
  // In a child whose working directory is the test's folder, with a sound
  // manager on the given audio driver lent to `context`: loads `text`, calls
  // its lua_loop and then `after` with the state.
  ChildResult runLoop(const std::string& text, const std::string& driver = "null",
                      const std::function<void(lua_State*)>& after = nullptr);

  TempDir dir;
  ScriptContext context;
};
