#pragma once
// Game scripts run against a context of the test's own: the engine's script
// functions with only the engine parts a test lends them, most without a
// window.

#include <gtest/gtest.h>
#include <lua.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/script/ScriptHost.h"
#include "support/Animated3DModel.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TempDir.h"

// The engine's script functions, followed by foreignHandle(): light user
// data that is no engine object.
const std::vector<ScriptFunction>& scriptApiForTests();

// The number in the script's global `name` (0 when it holds none).
double globalNumber(lua_State* lua, const char* name);
// The text in the script's global `name` ("" when it holds none).
std::string globalText(lua_State* lua, const char* name);
// Runs a piece of script in the state; an error fails the test.
void runChunk(lua_State* lua, const std::string& code);

// Script text for the object types `types`: each of their four functions
// appends its name without "lua_" and a blank to the global `log` (for
// type 3, "load_3 ", "manage_3 ", "draw_3 ", "unload_3 "), and `extraManage`
// runs in lua_manage after that. `log` starts empty.
std::string loggingObjectTypes(const std::vector<int>& types, const std::string& extraManage = "");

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

// A script in the test window: the test's folder is the working directory,
// with "cube.obj" (cubeLines) in it, and the context is lent the device as
// the game lends it. `lua` is the state of the script given to start(); the
// models it leaves are freed with the context.
class ScriptWindowTest : public ScriptTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  void start(const std::string& text);
  void run(const std::string& code) { runChunk(lua, code); }
  // The live model in the script's global `name`.
  Animated3DModel& model(const char* name);

  std::unique_ptr<WorkingDirectory> inGame;
  lua_State* lua = nullptr;
};
