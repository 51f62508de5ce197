#include "ScriptTesting.h"

#include <unistd.h>

#include "src/game/LuaFuncs.h"
#include "support/SoundManager.h"
#include "tests/common/AudioTesting.h"

namespace {

int foreignHandle(ScriptCall& call) {
  static int notAnEngineObject = 0;
  call.pushHandle(&notAnEngineObject);
  return 1;
}

}  // namespace

const std::vector<ScriptFunction>& scriptApiForTests() {
  static const std::vector<ScriptFunction> api = [] {
    std::vector<ScriptFunction> functions = scriptApi();
    functions.push_back({"foreignHandle", foreignHandle, exactly(0)});
    return functions;
  }();
  return api;
}

double globalNumber(lua_State* lua, const char* name) {
  lua_getfield(lua, LUA_GLOBALSINDEX, name);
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

lua_State* ScriptTest::load(const std::string& text) {
  return createScriptState(context, dir.write("world.lua", text), scriptApiForTests());
}

ChildResult ScriptTest::runLoop(const std::string& text, const std::string& driver,
                                const std::function<void(lua_State*)>& after) {
  std::string file = dir.write("world.lua", text);
  std::string recording = dir.file("out.wav");
  return runInChild([&] {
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
