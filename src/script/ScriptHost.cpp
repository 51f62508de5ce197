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

// A call with the wrong number of arguments: the fatal report, or, in a
// state on trial, the script error "FILE:LINE: NAME was called with N
// arguments (CONDITION)" pushed for the caller to raise.
static void pushCountError(lua_State* lua, const ScriptFunction& function, int argc) {
  std::string message = countMessage(function.name, argc);
  if (!ScriptGuard::of(lua).onTrial) {
    assertFailed(__DATE__, __FILE__, function.count.condition, __LINE__, __TIME__, message.c_str());
  }
  message += std::string(" (") + function.count.condition + ")";
  luaL_where(lua, 1);  // the script's line that made the call
  lua_pushlstring(lua, message.data(), message.size());
  lua_concat(lua, 2);
}

// Every script function runs through here: its record (upvalue 1) gives the
// argument count to check and the binding to call.
static int dispatch(lua_State* lua) {
  const ScriptFunction& function = *static_cast<const ScriptFunction*>(lua_touserdata(lua, lua_upvalueindex(1)));
  int argc = lua_gettop(lua);
  if (argc < function.count.minimum || argc > function.count.maximum) {
    pushCountError(lua, function, argc);
    return lua_error(lua);  // nothing of the engine's is left to unwind here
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

// Prints "Loading script 'FILE' ... ", makes a state for `context` with
// `api` (`onTrial` or not) and runs the file in it. Whether that failed is in `failed`, with
// the error value then on top of the state's stack.
static lua_State* runScriptFile(ScriptContext& context, const std::string& fileName,
                                const std::vector<ScriptFunction>& api, const ScriptLimits& limits, bool& failed,
                                bool onTrial = false) {
  std::cout << "Loading script '" << fileName << "' ... " << std::flush;
  lua_State* lua = ScriptGuard::newState(limits);
  ScriptGuard& guard = ScriptGuard::of(lua);
  guard.onTrial = onTrial;
  // From here on the file's run is the call that reports name.
  ScriptGuard::Call outer = guard.begin(fileName.c_str(), true);
  lua_pushlightuserdata(lua, const_cast<char*>(&contextKey));
  lua_pushlightuserdata(lua, &context);
  lua_rawset(lua, LUA_REGISTRYINDEX);
  registerFunctions(lua, api);
  // The chunk's own results are of no use: none is kept on the stack.
  failed = loadScriptSource(lua, fileName) != 0 || lua_pcall(lua, 0, 0, 0) != 0;
  guard.end(outer);
  return lua;
}

lua_State* createScriptState(ScriptContext& context, const std::string& fileName,
                             const std::vector<ScriptFunction>& api, const ScriptLimits& limits) {
  context.globalVars.clear();
  context.quitRequested = false;
  context.beginScript();
  bool failed = false;
  lua_State* lua = runScriptFile(context, fileName, api, limits, failed);
  if (failed) reportScriptError(lua, fileName.c_str(), true);
  std::cout << "done." << std::endl;
  return lua;
}

lua_State* tryScriptState(ScriptContext& context, const std::string& fileName,
                          const std::vector<ScriptFunction>& api, const ScriptLimits& limits, std::string& error) {
  bool failed = false;
  lua_State* lua = runScriptFile(context, fileName, api, limits, failed, true);
  if (!failed) {
    std::cout << "done." << std::endl;
    return lua;
  }
  std::cout << "failed." << std::endl;
  error = scriptErrorMessage(lua, fileName.c_str(), true);
  lua_close(lua);
  return nullptr;
}

// Calls the function that `push` puts on the stack, named `functionName`,
// for one result, within the bounds of one call (the look-up included, as it
// may need memory). True when it succeeded; the result, or the error value,
// is then on top of the stack.
template <typename Push>
static bool protectedCall(lua_State* lua, const std::string& functionName, Push push) {
  ScriptGuard& guard = ScriptGuard::of(lua);
  ScriptGuard::Call outer = guard.begin(functionName.c_str(), false);
  push();
  bool succeeded = lua_pcall(lua, 0, 1, 0) == 0;
  guard.end(outer);
  return succeeded;
}

// The global `functionName`, called for one result; true when that succeeded.
static bool callGlobal(lua_State* lua, const std::string& functionName) {
  return protectedCall(lua, functionName, [&] { lua_getfield(lua, LUA_GLOBALSINDEX, functionName.c_str()); });
}

// callGlobal, where any error is the script error report.
static void callForOneResult(lua_State* lua, const std::string& functionName) {
  if (!callGlobal(lua, functionName)) reportScriptError(lua, functionName.c_str(), false);
}

void callScriptFunction(lua_State* lua, const std::string& functionName) {
  callForOneResult(lua, functionName);
  lua_pop(lua, 1);
}

// Drops what a protected call left on the stack; on failure, its error text goes to `error`.
static bool endTriedCall(lua_State* lua, bool succeeded, const std::string& functionName, std::string& error) {
  if (!succeeded) error = scriptErrorMessage(lua, functionName.c_str(), false);
  lua_pop(lua, 1);
  return succeeded;
}

bool tryScriptFunction(lua_State* lua, const std::string& functionName, std::string& error) {
  return endTriedCall(lua, callGlobal(lua, functionName), functionName, error);
}

int keepFunctionName(lua_State* lua, const std::string& functionName) {
  lua_pushlstring(lua, functionName.data(), functionName.size());
  return luaL_ref(lua, LUA_REGISTRYINDEX);
}

// Pushes the global whose name is kept under `nameKey`.
static void pushKeptFunction(lua_State* lua, int nameKey) {
  lua_rawgeti(lua, LUA_REGISTRYINDEX, nameKey);
  lua_gettable(lua, LUA_GLOBALSINDEX);
}

void callScriptFunction(lua_State* lua, int nameKey, const std::string& functionName) {
  if (!protectedCall(lua, functionName, [&] { pushKeptFunction(lua, nameKey); })) {
    reportScriptError(lua, functionName.c_str(), false);
  }
  lua_pop(lua, 1);
}

bool tryScriptFunction(lua_State* lua, int nameKey, const std::string& functionName, std::string& error) {
  bool succeeded = protectedCall(lua, functionName, [&] { pushKeptFunction(lua, nameKey); });
  return endTriedCall(lua, succeeded, functionName, error);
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

std::string scriptErrorMessage(lua_State* lua, const char* functionName, bool whileLoading) {
  const ScriptGuard* guard = ScriptGuard::find(lua);
  if (guard != nullptr && guard->memoryRefused()) return guard->outOfMemoryText(functionName, whileLoading);
  std::string message = "lua ('";
  message += whileLoading ? "in file " : "calling function ";
  message += functionName;
  message += "'): ";
  message += errorText(lua);
  return message;
}

void reportScriptError(lua_State* lua, const char* functionName, bool whileLoading) {
  CHECK(functionName != NULL);
  ScriptGuard* guard = ScriptGuard::find(lua);
  if (guard != nullptr && guard->memoryRefused()) guard->reportOutOfMemory(functionName, whileLoading);
  FATAL_ERROR(scriptErrorMessage(lua, functionName, whileLoading));
}
