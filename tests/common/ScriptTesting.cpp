/*
 * Helpers for script tests: the engine's script API plus a test-only function, readers of Lua
 * globals, chunk precompiling, and fixtures that load world.lua from a temporary folder, here or
 * in a child running lua_loop.
 */
#include "ScriptTesting.h"

#include <unistd.h>

#include <stdexcept>

#include "src/game/LuaFuncs.h"
#include "src/game/LuaManager.h"
#include "support/SoundManager.h"
#include "tests/common/AudioTesting.h"
#include "tests/common/ModelTesting.h"
#include "tests/common/TestWindow.h"

namespace {

int foreignHandle(ScriptCall& call) {
  // A static whose address the script receives as a handle that no engine object owns.
  static int notAnEngineObject = 0;
  call.pushHandle(&notAnEngineObject);
  return 1;
}

}  // namespace

const std::vector<ScriptFunction>& scriptApiForTests() {
  // Built once, on first call, and shared by every later caller.
  static const std::vector<ScriptFunction> api = [] {
    std::vector<ScriptFunction> functions = scriptApi();
    functions.push_back({"foreignHandle", foreignHandle, exactly(0)});
    return functions;
  }();
  return api;
}

double globalNumber(lua_State* lua, const char* name) {
  lua_getfield(lua, LUA_GLOBALSINDEX, name);
  // lua_tonumber yields 0 for a missing or non-numeric global.
  double value = lua_tonumber(lua, -1);
  lua_pop(lua, 1);
  return value;
}

std::string precompiledChunk(const std::string& source) {
  lua_State* lua = luaL_newstate();
  EXPECT_EQ(0, luaL_loadstring(lua, source.c_str()));
  std::string chunk;
  lua_dump(
      lua,
      [](lua_State*, const void* bytes, size_t size, void* out) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(bytes), size);
        return 0;
      },
      &chunk);
  lua_close(lua);
  return chunk;
}

std::string globalText(lua_State* lua, const char* name) {
  lua_getfield(lua, LUA_GLOBALSINDEX, name);
  size_t length = 0;
  const char* text = lua_tolstring(lua, -1, &length);
  // A nil or non-string global comes back as an empty string.
  std::string value = text != nullptr ? std::string(text, length) : std::string();
  lua_pop(lua, 1);
  return value;
}

void runChunk(lua_State* lua, const std::string& code) {
  // A load error skips the call; either error message is reported with the code and popped,
  // leaving the stack as it was.
  if (luaL_loadstring(lua, code.c_str()) != 0 || lua_pcall(lua, 0, 0, 0) != 0) {
    ADD_FAILURE() << code << ": " << lua_tostring(lua, -1);
    lua_pop(lua, 1);
  }
}

// For type 3 this defines lua_load_3, lua_manage_3, lua_draw_3 and lua_unload_3, each appending
// its own name and a space to log; extraManage is placed only inside the manage function.
std::string loggingObjectTypes(const std::vector<int>& types, const std::string& extraManage) {
  std::string text = "log = ''\n";
  for (int type : types) {
    for (const char* function : {"load", "manage", "draw", "unload"}) {
      const std::string name = std::string(function) + "_" + std::to_string(type);
      const std::string extra = std::string(function) == "manage" ? extraManage : "";
      text += "function lua_" + name + "() log = log .. '" + name + " ' " + extra + " end\n";
    }
  }
  return text;
}

lua_State* ScriptTest::load(const std::string& text) {
  return createScriptState(context, dir.write("world.lua", text), scriptApiForTests());
}

ChildResult ScriptTest::runLoop(const std::string& text, const std::string& driver,
                                const std::function<void(lua_State*)>& after) {
  std::string file = dir.write("world.lua", text);
  std::string recording = dir.file("out.wav");
  return runInChild([&] {
    // Inside the function given to runInChild, a failed chdir ends it with status 126; the sound
    // manager and state exist only for this call.
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    useAudioDriver(driver, driver == "wave" ? recording : "");
    SoundManager manager("cubewright");
    context.soundManager = &manager;
    lua_State* lua = createScriptState(context, file, scriptApiForTests());
    callScriptFunction(lua, "lua_loop");
    if (after) after(lua);
    lua_close(lua);
  });
}

void ScriptWindowTest::SetUp() {
  resetTestWindow();
  dir.write("cube.obj", cubeLines());
  inGame.reset(new WorkingDirectory(dir.path()));
  lendDevice(context);
}

void ScriptWindowTest::TearDown() {
  // The state is closed before the working directory is restored.
  if (lua != nullptr) lua_close(lua);
  inGame.reset();
}

void ScriptWindowTest::start(const std::string& text) { lua = load(text); }

Animated3DModel& ScriptWindowTest::model(const char* name) {
  lua_getfield(lua, LUA_GLOBALSINDEX, name);
  // The global's userdata pointer must match a model the context still holds, else this throws.
  Animated3DModel* found = context.models.find(lua_touserdata(lua, -1));
  lua_pop(lua, 1);
  if (found == nullptr) throw std::runtime_error(std::string(name) + " holds no live model");
  return *found;
}
