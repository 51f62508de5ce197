#include <gtest/gtest.h>

#include <sys/stat.h>

#include <lua.hpp>

#include "src/script/ScriptSource.h"
#include "tests/common/ScriptTesting.h"
#include "tests/common/TempDir.h"

namespace {

struct Loaded {
  int status;
  std::string message;  // the error, or what the chunk left in its global `x`
};

// Loads `path` with loadScriptSource into a fresh state and, when it
// compiles, runs it.
Loaded loadAndRun(const std::string& path) {
  lua_State* lua = luaL_newstate();
  Loaded result{loadScriptSource(lua, path), ""};
  if (result.status == 0 && lua_pcall(lua, 0, 0, 0) != 0) result.status = -1;
  if (result.status != 0) {
    result.message = lua_tostring(lua, -1);
  } else {
    lua_getfield(lua, LUA_GLOBALSINDEX, "x");
    result.message = lua_isnil(lua, -1) ? "nil" : lua_tostring(lua, -1);
  }
  lua_close(lua);
  return result;
}

TEST(ScriptSource, OnlySourceIsLoadedAndPrecompiledChunksAreRefused) {
  TempDir dir;
  const std::string chunk = precompiledChunk("x = 'ran'");
  ASSERT_EQ(27, chunk[0]);
  {
    // The chunk is one that plain Lua runs: refusing it is the only defence.
    lua_State* lua = luaL_newstate();
    EXPECT_EQ(0, luaL_loadbuffer(lua, chunk.data(), chunk.size(), "chunk"));
    lua_close(lua);
  }
  ASSERT_EQ(0, mkfifo(dir.file("fifo.lua").c_str(), 0600));
  const std::string refused = ": holds a precompiled chunk (its first byte is 27): only Lua source is run";
  const struct {
    std::string name;
    std::string content;  // not written when empty
    int status;
    std::string message;  // FILE stands for the path
  } cases[] = {
      {"plain.lua", "x = 'ran'", 0, "ran"},
      {"empty.lua", "", 0, "nil"},
      // The first line is skipped but still counted.
      {"hash.lua", "#!/usr/bin/lua\nx = 'ran'\nundefined()", -1, "FILE:3: attempt to call global 'undefined' (a nil value)"},
      {"hash-only.lua", "# nothing else", 0, "nil"},
      {"chunk.lua", chunk, LUA_ERRFILE, "FILE" + refused},
      {"hash-chunk.lua", "#!/usr/bin/lua\n" + chunk, LUA_ERRFILE, "FILE" + refused},
      {"lone-byte.lua", "\x1b", LUA_ERRFILE, "FILE" + refused},
      {"syntax.lua", "x = = 1", LUA_ERRSYNTAX, "FILE:1: unexpected symbol near '='"},
      {"missing.lua", "", LUA_ERRFILE, "cannot open FILE: No such file or directory"},
      {"fifo.lua", "", LUA_ERRFILE, "cannot open FILE: not a regular file"},  // no writer: never waited on
  };
  for (const auto& c : cases) {
    const std::string path = dir.file(c.name);
    if (!c.content.empty() || c.name == "empty.lua") dir.write(c.name, c.content);
    std::string expected = c.message;
    for (size_t at; (at = expected.find("FILE")) != std::string::npos;) expected.replace(at, 4, path);
    Loaded loaded = loadAndRun(path);
    EXPECT_EQ(c.status, loaded.status) << c.name << ": " << loaded.message;
    EXPECT_EQ(expected, loaded.message) << c.name;
  }
}

}  // namespace
