#pragma once
// Reads a game script file into a state as Lua source, and only as source:
// Lua 5.1 runs precompiled chunks without verifying them, so a crafted one
// can take the engine down. A file that starts with the precompiled-chunk
// signature (byte 27), on its first line or right after a first line
// beginning with "#", is refused.

#include <lua.hpp>
#include <string>

// Compiles the script file `fileName` and pushes it as a function, as
// luaL_loadfile does (a first line starting with "#" is skipped, line numbers
// stay those of the file, messages name "FILE:LINE:"). Only a regular file
// is read. On failure, pushes the message instead and returns Lua's error
// code (LUA_ERRFILE for a file that cannot be read or is precompiled).
int loadScriptSource(lua_State* lua, const std::string& fileName);
