#include "ScriptHost.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <type_traits>

#include "ScriptGuard.h"
#include "ScriptNumbers.h"
#include "ScriptSource.h"
#include "support/FatalReport.h"

// The registry key under which a state keeps its context: this variable's address.
static const char contextKey = 0;

ScriptContext& scriptContext(lua_State* lua) {
  lua_pushlightuserdata(lua, const_cast<char*>(&contextKey));
  lua_rawget(lua, LUA_REGISTRYINDEX);
  void* context = lua_touserdata(lua, -1);
  lua_pop(lua, 1);
  CHECK_MSG(context != nullptr, "the script state has no context");
  return *static_cast<ScriptContext*>(context);
}

// "print was called with 2 arguments"
static std::string countMessage(const char* functionName, int argc) {
  return std::string(functionName) + " was called with " + std::to_string(argc) +
         (argc == 1 ? " argument" : " arguments");
}

// Every script function runs through here: its record (upvalue 1) gives the
// argument count to check and the binding to call.
static int dispatch(lua_State* lua) {
  const ScriptFunction& function = *static_cast<const ScriptFunction*>(lua_touserdata(lua, lua_upvalueindex(1)));
  int argc = lua_gettop(lua);
  if (argc < function.count.minimum || argc > function.count.maximum) {
    std::string message = countMessage(function.name, argc);
    assertFailed(__DATE__, __FILE__, function.count.condition, __LINE__, __TIME__, message.c_str());
  }
  ScriptCall call(lua, scriptContext(lua), function.name);
  return function.binding(call);
}

// Each function becomes a closure of the dispatcher over a copy of its
// record, kept by the state itself.
static_assert(std::is_trivially_copyable<ScriptFunction>::value, "records are copied into the state as bytes");
static void registerFunctions(lua_State* lua, const std::vector<ScriptFunction>& api) {
  for (const ScriptFunction& entry : api) {
    if (entry.binding == nullptr) continue;
    void* record = lua_newuserdata(lua, sizeof(ScriptFunction));
    std::memcpy(record, &entry, sizeof(ScriptFunction));
    lua_pushcclosure(lua, dispatch, 1);
    lua_setfield(lua, LUA_GLOBALSINDEX, entry.name);
  }
}

lua_State* createScriptState(ScriptContext& context, const std::string& fileName,
                             const std::vector<ScriptFunction>& api, const ScriptLimits& limits) {
  context.globalVars.clear();
  context.quitRequested = false;
  context.beginScript();
  std::cout << "Loading script '" << fileName << "' ... " << std::flush;
  lua_State* lua = ScriptGuard::newState(limits);
  ScriptGuard& guard = ScriptGuard::of(lua);
  // From here on the file's run is the call that reports name.
  ScriptGuard::Call outer = guard.begin(fileName.c_str(), true);
  lua_pushlightuserdata(lua, const_cast<char*>(&contextKey));
  lua_pushlightuserdata(lua, &context);
  lua_rawset(lua, LUA_REGISTRYINDEX);
  registerFunctions(lua, api);
  // The chunk's own results are of no use: none is kept on the stack.
  if (loadScriptSource(lua, fileName) != 0 || lua_pcall(lua, 0, 0, 0) != 0) {
    reportScriptError(lua, fileName.c_str(), true);
  }
  guard.end(outer);
  std::cout << "done." << std::endl;
  return lua;
}

// Calls the function that `push` puts on the stack, named `functionName`,
// for one result, within the bounds of one call (the look-up included, as it
// may need memory); any error is the script error report.
template <typename Push>
static void callForOneResult(lua_State* lua, const std::string& functionName, Push push) {
  ScriptGuard& guard = ScriptGuard::of(lua);
  ScriptGuard::Call outer = guard.begin(functionName.c_str(), false);
  push();
  if (lua_pcall(lua, 0, 1, 0) != 0) reportScriptError(lua, functionName.c_str(), false);
  guard.end(outer);
}

// The global `functionName`, called for one result.
static void callForOneResult(lua_State* lua, const std::string& functionName) {
  callForOneResult(lua, functionName, [&] { lua_getfield(lua, LUA_GLOBALSINDEX, functionName.c_str()); });
}

void callScriptFunction(lua_State* lua, const std::string& functionName) {
  callForOneResult(lua, functionName);
  lua_pop(lua, 1);
}

int keepFunctionName(lua_State* lua, const std::string& functionName) {
  lua_pushlstring(lua, functionName.data(), functionName.size());
  return luaL_ref(lua, LUA_REGISTRYINDEX);
}

void callScriptFunction(lua_State* lua, int nameKey, const std::string& functionName) {
  callForOneResult(lua, functionName, [&] {
    lua_rawgeti(lua, LUA_REGISTRYINDEX, nameKey);
    lua_gettable(lua, LUA_GLOBALSINDEX);
  });
  lua_pop(lua, 1);
}

int callScriptFunctionForNumber(lua_State* lua, const std::string& functionName) {
  callForOneResult(lua, functionName);
  CHECK_MSG(lua_isnumber(lua, -1), functionName + " returned " + ScriptCall::kindOf(lua, -1) + ", not a number");
  double number = lua_tonumber(lua, -1);
  int64_t value = 0;
  if (!roundToInteger(number, Rounding::NearestEven, INT32_MIN, INT32_MAX, value)) {
    FATAL_ERROR(functionName + " returned " + numberText(number) +
                ", which is not a 32-bit integer");
  }
  lua_pop(lua, 1);
  return static_cast<int>(value);
}

// The error value as text; Lua has none for values other than strings and
// numbers, so those are described by their type. A number is written here as
// Lua writes it, without asking the state for memory.
static std::string errorText(lua_State* lua) {
  if (lua_type(lua, -1) == LUA_TNUMBER) {
    char number[32];
    std::snprintf(number, sizeof number, LUA_NUMBER_FMT, lua_tonumber(lua, -1));
    return number;
  }
  size_t length = 0;
  const char* text = lua_tolstring(lua, -1, &length);
  if (text != nullptr) return std::string(text, length);
  return std::string("(error object is a ") + luaL_typename(lua, -1) + " value)";
}

void reportScriptError(lua_State* lua, const char* functionName, bool whileLoading) {
  CHECK(functionName != NULL);
  ScriptGuard* guard = ScriptGuard::find(lua);
  if (guard != nullptr && guard->memoryRefused()) guard->reportOutOfMemory(functionName, whileLoading);
  std::string message = "lua ('";
  message += whileLoading ? "in file " : "calling function ";
  message += functionName;
  message += "'): ";
  message += errorText(lua);
  FATAL_ERROR(message);
}
