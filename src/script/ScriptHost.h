#pragma once
// The script host: the game script's Lua state, its functions' dispatch, the
// calls of its global functions and the report of its errors.
//
// The state is bare: none of Lua's libraries is opened, so the script sees
// the language and the engine's functions only ("print" and "assert" are the
// engine's). Every error raised in the script ends the program with the
// fatal report "lua ('in file NAME'): ..." or "lua ('calling function NAME'): ...".

#include <climits>
#include <lua.hpp>
#include <string>
#include <vector>

#include "ScriptCall.h"
#include "ScriptContext.h"
#include "ScriptGuard.h"

// How many arguments a script function takes, and the condition its report
// names when a call gives another number (null: any number is right).
struct ArgumentCount {
  int minimum;
  int maximum;
  const char* condition;
};

namespace argument_count_detail {
inline constexpr const char* exactly[] = {"argc == 0", "argc == 1", "argc == 2", "argc == 3",
                                          "argc == 4", "argc == 5", "argc == 6", "argc == 7"};
inline constexpr const char* atLeast[] = {"argc >= 0", "argc >= 1", "argc >= 2", "argc >= 3"};
}  // namespace argument_count_detail

// Exactly n arguments, "argc == n" (n up to 7).
constexpr ArgumentCount exactly(int n) { return {n, n, argument_count_detail::exactly[n]}; }
// n or more arguments, "argc >= n" (n up to 3).
constexpr ArgumentCount atLeast(int n) { return {n, INT_MAX, argument_count_detail::atLeast[n]}; }
// No argument, for the functions whose check reads "lua_gettop(lua) == 0".
constexpr ArgumentCount noArgument = {0, 0, "lua_gettop(lua) == 0"};
// No argument or one, "argc == 0 || argc == 1".
constexpr ArgumentCount noneOrOne = {0, 1, "argc == 0 || argc == 1"};
// Any number of arguments, all ignored.
constexpr ArgumentCount anyArguments = {0, INT_MAX, nullptr};

// A binding: reads the call's arguments, calls one engine operation, pushes
// the results and returns how many it pushed.
using ScriptBinding = int (*)(ScriptCall& call);

// One script function: the global name the script calls, its binding and
// its argument count. A null binding is a name whose engine part is not
// built yet: it is not registered, so calling it is Lua's error for calling
// a nil value.
struct ScriptFunction {
  const char* name;  // must outlive the state (a literal)
  ScriptBinding binding;
  ArgumentCount count;
};

// Creates the script state for `context` (emptying its global variables,
// clearing its quit request, its object types and its current object),
// prints "Loading script 'FILE' ... ", registers `api` in its order, runs
// `fileName` and prints "done.". Any error in the file is the script error
// report; so is a precompiled file (only source is run). The state's memory
// and every call into it, the file's run included, are bounded by `limits`
// (ScriptGuard.h). The context must outlive the state; the caller closes
// the state (lua_close).
lua_State* createScriptState(ScriptContext& context, const std::string& fileName,
                             const std::vector<ScriptFunction>& api, const ScriptLimits& limits = ScriptLimits());

// The same for a script tried while another one runs (a live reload): the
// context is left as it is, and an error in the file, whatever its kind, is
// no report: the state is closed, null returned, and the report's text
// ("lua ('in file NAME'): ...") put in `error`. "Loading script ..." then
// ends with "failed." instead of "done.". The state is on trial (see
// ScriptGuard::onTrial) until the caller ends the trial.
lua_State* tryScriptState(ScriptContext& context, const std::string& fileName,
                          const std::vector<ScriptFunction>& api, const ScriptLimits& limits, std::string& error);

// The context a state was created for.
ScriptContext& scriptContext(lua_State* lua);

// Calls the script's global function `functionName` without arguments and
// drops its result; the stack is left as it was.
void callScriptFunction(lua_State* lua, const std::string& functionName);
// The same for a function that must return a number, rounded to the nearest
// integer (halves to even).
int callScriptFunctionForNumber(lua_State* lua, const std::string& functionName);

// Keeps `functionName` in the state as a Lua string and returns its key in
// the registry, valid as long as the state: calls through the key look the
// function up by the same name without hashing its text again.
int keepFunctionName(lua_State* lua, const std::string& functionName);
// callScriptFunction for a name kept under `nameKey`; `functionName` is its
// text, for the error report.
void callScriptFunction(lua_State* lua, int nameKey, const std::string& functionName);

// callScriptFunction without the report: false on an error, whose report
// text ("lua ('calling function NAME'): ...") is put in `error`. The stack is
// left as it was either way.
bool tryScriptFunction(lua_State* lua, const std::string& functionName, std::string& error);
bool tryScriptFunction(lua_State* lua, int nameKey, const std::string& functionName, std::string& error);

// The text of the script error report for the error value on top of the
// stack (see reportScriptError).
std::string scriptErrorMessage(lua_State* lua, const char* functionName, bool whileLoading);

// The script error report for the error value on top of the stack, raised
// while running the file `name` (whileLoading) or calling the function `name`;
// "not enough memory" when the state's memory ran out.
[[noreturn]] void reportScriptError(lua_State* lua, const char* functionName, bool whileLoading);
