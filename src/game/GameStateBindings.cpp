#include "GameStateBindings.h"

#include <cstdint>
#include <iostream>
#include <string>

#include "support/FatalReport.h"

namespace {

// The value as "print" writes it: numbers (and numeric strings) rounded to
// an integer, other strings as they are, handles as their number.
std::string printedValue(const ScriptCall& call) {
  switch (lua_type(call.lua, 1)) {
    case LUA_TNUMBER:
      return std::to_string(call.longInteger(1, Rounding::NearestEven));
    case LUA_TSTRING:
      if (lua_isnumber(call.lua, 1)) return std::to_string(call.longInteger(1, Rounding::NearestEven));
      return call.anyText(1);
    case LUA_TLIGHTUSERDATA:
    case LUA_TUSERDATA:
      return std::to_string(reinterpret_cast<intptr_t>(lua_touserdata(call.lua, 1)));
    case LUA_TBOOLEAN:
      return lua_toboolean(call.lua, 1) ? "true" : "false";
    default:
      return luaL_typename(call.lua, 1);  // nil, table, function, thread
  }
}

// The name argument of the global-variable functions.
std::string globalVarName(const ScriptCall& call) { return call.text(1, "a string or number"); }

// The amount argument of "setGlobalVar" and "addToGlobalVar", truncated.
int32_t globalVarAmount(const ScriptCall& call) {
  call.requireNumber(2);
  return call.integer(2, Rounding::TowardZero);
}

}  // namespace

int scriptPrint(ScriptCall& call) {
  // Converted before anything is written: a value that cannot be printed
  // ends the program without leaving half a line behind.
  const std::string text = printedValue(call);
  std::cout << "lua print: " << text << std::endl;
  return 0;
}

int scriptAssert(ScriptCall& call) {
  if (call.longInteger(1, Rounding::NearestEven) == 0) {
    // The condition names the script's value as the engine reads it (rounded).
    assertFailed(__DATE__, __FILE__, "lua_tointeger(lua, 1)", __LINE__, __TIME__,
                 "An assert condition into lua script was false.");
  }
  return 0;
}

int scriptSetGlobalVar(ScriptCall& call) {
  const std::string name = globalVarName(call);
  call.context.globalVars.set(name, globalVarAmount(call));
  return 0;
}

int scriptGetGlobalVar(ScriptCall& call) {
  call.push(call.context.globalVars.get(globalVarName(call)));
  return 1;
}

int scriptAddToGlobalVar(ScriptCall& call) {
  const std::string name = globalVarName(call);
  call.push(call.context.globalVars.add(name, globalVarAmount(call)));
  return 1;
}

int scriptQuitGame(ScriptCall& call) {
  call.context.quitRequested = true;
  return 0;
}
