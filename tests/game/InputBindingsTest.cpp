/*
 * Checks the input and timing functions against plain objects that the fixture lends to the
 * context. Each test sets keys, buttons, a position, a view size or a period directly, runs
 * lua_loop and compares the numbers it left in Lua globals.
 */
#include <gtest/gtest.h>

#include "support/KeyboardManager.h"
#include "support/Scene2D.h"
#include "tests/common/ScriptTesting.h"

namespace {

// The input functions read what the context was lent, with no window.
class InputBindings : public ScriptTest {
 protected:
  void SetUp() override {
    context.keyboard = &keyboard;
    context.mouseButtons = buttons;
    context.mousePosition = &position;
    context.view2D = &view;
  }
  KeyboardManager keyboard;
  // Left, middle and right, in the order getMouseInfos returns them.
  bool buttons[3] = {false, false, false};
  Int2 position;
  // getWindowSize reports this view's virtual size (640 x 480 below), whatever a real window
  // measures.
  Scene2D view;
};

TEST_F(InputBindings, KeysByTheirCharacterCaseSensitively) {
  keyboard.keys['a'] = true;
  keyboard.keys[200] = true;  // a Latin-1 letter: its byte value, not a negative char
  keyboard.keys[33] = true;   // "!", which is also page up
  lua_State* lua = load(
      "function lua_loop()\n"
      "  a = getKey('a')  A = getKey('A')  b = getKey('b')  high = getKey('\\200')  bang = getKey('!')\n"
      "  digit = getKey(1)\n"
      "end\n");
  callScriptFunction(lua, "lua_loop");
  const struct {
    const char* name;
    double expected;
  } cases[] = {{"a", 1}, {"A", 0}, {"b", 0}, {"high", 1}, {"bang", 1}, {"digit", 0}};
  for (const auto& c : cases) EXPECT_EQ(c.expected, globalNumber(lua, c.name)) << c.name;
  // getKey(1) looks up the key '1', so digit reads 0 until that key is down and 1 afterwards.
  keyboard.keys['1'] = true;
  callScriptFunction(lua, "lua_loop");
  EXPECT_EQ(1, globalNumber(lua, "digit")) << "a number is read as its text";
  lua_close(lua);
}

TEST_F(InputBindings, MouseWindowSizeAndPeriod) {
  buttons[0] = buttons[2] = true;
  position = Int2(123, 45);
  view.virtualSize = Int2(640, 480);
  context.periodDuration = 12345;
  lua_State* lua = load(
      "function lua_loop()\n"
      "  left, middle, right, x, y = getMouseInfos()\n"
      "  width, height = getWindowSize()\n"
      "  period = getPeriodDuration(1, 'x', {})\n"
      "end\n");
  callScriptFunction(lua, "lua_loop");
  const struct {
    const char* name;
    double expected;
  } cases[] = {{"left", 1}, {"middle", 0}, {"right", 1}, {"x", 123}, {"y", 45},
               {"width", 640}, {"height", 480}, {"period", 12345}};
  for (const auto& c : cases) EXPECT_EQ(c.expected, globalNumber(lua, c.name)) << c.name;
  lua_close(lua);
}

}  // namespace
