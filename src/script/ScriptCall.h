#pragma once
// One call of a script function as its binding sees it: the Lua stack with
// the arguments, the context the function acts on, and the function's name,
// which every failed check names. A binding reads its arguments through the
// call, calls the engine operation that does the work and pushes the results.
//
// Every check ends with the fatal report; its message is built only then.

#include <lua.hpp>
#include <string>

#include "ScriptContext.h"
#include "ScriptNumbers.h"
#include "support/BasicVector.h"

// How a kind of handle is named in reports, e.g. "sprite" and "spritep != 0".
struct HandleNaming {
  const char* noun;
  const char* nullCondition;
};

class ScriptCall {
 public:
  ScriptCall(lua_State* lua, ScriptContext& context, const char* functionName)
      : lua(lua), context(context), functionName(functionName) {}

  // The number at `index` as an integer (a non-number reads as 0); NaN or a
  // value beyond the type's range is fatal.
  int32_t integer(int index, Rounding rounding) const;
  int64_t longInteger(int index, Rounding rounding) const;
  // The number at `index` (a non-number reads as 0).
  double number(int index) const { return lua_tonumber(lua, index); }
  // The numbers at `first` and the two after it, as floats: a position, a
  // move or three angles.
  Float3 threeFloats(int first) const {
    return Float3(float(number(first)), float(number(first + 1)), float(number(first + 2)));
  }
  // Checks that the argument at `index` is a number or a numeric string
  // (condition "lua_isnumber(lua, N)").
  void requireNumber(int index) const;
  // The string at `index` with its exact bytes (a number as its text), which
  // must be a string or a number (condition "lua_isstring(lua, N)"); the
  // message says what was `expected`, e.g. "a file name".
  std::string text(int index, const char* expected) const;
  // The same without the check: anything else reads as an empty string.
  std::string anyText(int index) const;

  // The live object that the handle at `index` designates in `table`. Null
  // (condition naming.nullCondition), a handle of another table, a released
  // one or any other light user data is fatal.
  template <typename T>
  T& handle(int index, const HandleTable<T>& table, const HandleNaming& naming) const {
    const void* value = lua_touserdata(lua, index);  // null for anything but user data
    if (value == nullptr) nullHandle(index, naming);
    T* object = table.find(value);
    if (object == nullptr) deadHandle(index, value, naming);
    return *object;
  }

  // The same, and the handle is released for good: the caller frees the object.
  template <typename T>
  T& takeHandle(int index, HandleTable<T>& table, const HandleNaming& naming) const {
    T& object = handle(index, table, naming);
    table.remove(lua_touserdata(lua, index));
    return object;
  }

  // An engine part the function needs (the font, the sound manager, ...):
  // fatal when the game lent none, with the message "NAME: the script has no WHAT".
  template <typename T>
  T& part(T* engine, const char* what) const {
    if (engine == nullptr) missingPart(what);
    return *engine;
  }

  // Results.
  void push(double value) const { lua_pushnumber(lua, value); }
  void pushYesNo(bool yes) const { lua_pushnumber(lua, yes ? 1 : 0); }
  void pushHandle(void* handle) const { lua_pushlightuserdata(lua, handle); }

  // "NAME: argument N is TYPE, not EXPECTED", TYPE as "nil", "a string", ...
  std::string argumentMessage(int index, const std::string& expected) const;
  // The type of the value at `index` as messages write it: "nil", "a string", ...
  static std::string kindOf(lua_State* lua, int index);

  lua_State* const lua;
  ScriptContext& context;
  const char* const functionName;

 private:
  [[noreturn]] void nullHandle(int index, const HandleNaming& naming) const;
  [[noreturn]] void deadHandle(int index, const void* value, const HandleNaming& naming) const;
  [[noreturn]] void missingPart(const char* what) const;
};
