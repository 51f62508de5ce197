/*
 * Implements ScriptCall's argument readers and checks. Integers go to the shared conversion
 * helpers along with the function name. A failed type check builds its condition text and message
 * only then and passes them to assertFailed. A handle or engine part that is missing ends with
 * FATAL_ERROR. Every message starts from argumentMessage or the function name, so the report says
 * which script function and argument failed.
 */
#include "ScriptCall.h"

#include <cstdint>

#include "support/FatalReport.h"

int32_t ScriptCall::integer(int index, Rounding rounding) const {
  return intArgument(lua, index, rounding, functionName);
}

int64_t ScriptCall::longInteger(int index, Rounding rounding) const {
  return longArgument(lua, index, rounding, functionName);
}

// The condition of a type check, e.g. "lua_isstring(lua, 1)", for its report.
static std::string typeCondition(const char* test, int index) {
  // Rebuilds the checked expression as text: test "lua_isnumber" and index 2 give
  // "lua_isnumber(lua, 2)".
  return std::string(test) + "(lua, " + std::to_string(index) + ")";
}

void ScriptCall::requireNumber(int index) const {
  if (lua_isnumber(lua, index)) return;
  std::string condition = typeCondition("lua_isnumber", index);
  std::string message = argumentMessage(index, "a number");
  assertFailed(__DATE__, __FILE__, condition.c_str(), __LINE__, __TIME__, message.c_str());
}

std::string ScriptCall::text(int index, const char* expected) const {
  if (!lua_isstring(lua, index)) {
    std::string condition = typeCondition("lua_isstring", index);
    std::string message = argumentMessage(index, expected);
    assertFailed(__DATE__, __FILE__, condition.c_str(), __LINE__, __TIME__, message.c_str());
  }
  // Reached only when the check passed, so anyText never returns its empty fallback here.
  return anyText(index);
}

std::string ScriptCall::anyText(int index) const {
  size_t length = 0;
  // lua_tolstring turns a number at `index` into its text in place on the stack, and gives null
  // for any other non-string.
  const char* text = lua_tolstring(lua, index, &length);
  // The length keeps any zero bytes inside the string.
  return text == nullptr ? std::string() : std::string(text, length);
}

std::string ScriptCall::kindOf(lua_State* lua, int index) {
  std::string type = luaL_typename(lua, index);
  // Only nil goes without an article: a table reads "a table", nil reads "nil".
  return type == "nil" ? type : "a " + type;
}

std::string ScriptCall::argumentMessage(int index, const std::string& expected) const {
  // For example: "load2DSprite: argument 1 is nil, not a file name".
  return std::string(functionName) + ": argument " + std::to_string(index) + " is " + kindOf(lua, index) +
         ", not " + expected;
}

void ScriptCall::nullHandle(int index, const HandleNaming& naming) const {
  std::string message = argumentMessage(index, std::string("a ") + naming.noun);
  assertFailed(__DATE__, __FILE__, naming.nullCondition, __LINE__, __TIME__, message.c_str());
}

void ScriptCall::deadHandle(int index, const void* value, const HandleNaming& naming) const {
  // The pointer is printed as a number so the report shows which handle value was unknown.
  FATAL_ERROR(std::string(functionName) + ": argument " + std::to_string(index) + " is not a live " +
              naming.noun + " (handle " + std::to_string(reinterpret_cast<intptr_t>(value)) +
              "): the engine never handed it out as a " + naming.noun + ", or has released it");
}

void ScriptCall::missingPart(const char* what) const {
  FATAL_ERROR(std::string(functionName) + ": the script has no " + what);
}
