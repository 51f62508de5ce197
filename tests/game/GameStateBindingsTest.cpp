/*
 * Checks the script functions behind the game's shared integer variables, the quit request, print
 * and assert. The first test calls lua_loop directly and reads the results from the context and
 * the Lua globals. The others run lua_loop through runLoop in a child process and judge its exit
 * code, stdout and stderr, because a refused print ends the program.
 */
#include <gtest/gtest.h>

#include "tests/common/AudioTesting.h"
#include "tests/common/ScriptTesting.h"

namespace {

class GameStateBindings : public ScriptTest {};

TEST_F(GameStateBindings, GlobalVariablesAndQuit) {
  lua_State* lua = load(
      "function lua_loop()\n"
      "  setGlobalVar('down', 2.9)\n"
      "  setGlobalVar('neg', -2.9)\n"
      "  setGlobalVar(5, '7')\n"
      "  half = addToGlobalVar('half', 1.5)\n"
      "  setGlobalVar('max', 2147483647)\n"
      "  wrapped = addToGlobalVar('max', 1)\n"
      "  never = getGlobalVar('never')\n"
      "  down = getGlobalVar('down')\n"
      "  five = getGlobalVar('5')\n"
      "  quitGame()\n"
      "end\n");
  EXPECT_FALSE(context.quitRequested);
  callScriptFunction(lua, "lua_loop");
  // Values are truncated towards zero, so 2.9 gives 2 and -2.9 gives -2. The number key 5 and the
  // string '7' are stored as "5" and 7. Adding 1 to 2147483647 wraps to the lowest 32-bit value.
  const std::map<std::string, int32_t> expected = {
      {"down", 2}, {"neg", -2}, {"5", 7}, {"half", 1}, {"max", -2147483647 - 1}};
  EXPECT_EQ(expected, context.globalVars.values);
  // addToGlobalVar returns the value it stored, so half reads 1 and wrapped reads -2147483648.
  EXPECT_EQ(1, globalNumber(lua, "half"));
  EXPECT_EQ(-2147483648.0, globalNumber(lua, "wrapped"));
  // A variable that was never set reads as 0.
  EXPECT_EQ(0, globalNumber(lua, "never"));
  EXPECT_EQ(2, globalNumber(lua, "down"));
  EXPECT_EQ(7, globalNumber(lua, "five"));
  EXPECT_TRUE(context.quitRequested);
  lua_close(lua);
  // A new state starts with no variables and no quit request.
  lua = load("");
  EXPECT_TRUE(context.globalVars.values.empty());
  EXPECT_FALSE(context.quitRequested);
  lua_close(lua);
}

TEST_F(GameStateBindings, PrintWritesIntegersRoundedToEvenStringsAndHandlesAndAssertPassesNonZero) {
  // A real tone, so that loadSound succeeds and gives print a handle to write.
  dir.write("beep.wav", toneWave(0.1));
  ChildResult result = runLoop(
      "function lua_loop()\n"
      "  assert(1) assert(0.6) assert(-1) assert('2')\n"
      "  print(3.5) print(2.5) print(-2.5) print(0.6) print('3.5') print('hello') print(7)\n"
      "  print(nil) print(false) print({})\n"
      "  print(loadSound('beep.wav'))\n"
      "end\n");
  EXPECT_EQ(0, result.exitCode) << describe(result);
  // print rounds halves to even: 3.5 and '3.5' give 4, 2.5 gives 2, -2.5 gives -2 and 0.6 gives 1.
  // nil, false and a table are printed as their type names.
  const std::string expectedStart =
      "done.\nlua print: 4\nlua print: 2\nlua print: -2\nlua print: 1\nlua print: 4\n"
      "lua print: hello\nlua print: 7\nlua print: nil\nlua print: false\nlua print: table\n"
      "lua print: ";
  size_t at = result.out.find(expectedStart);
  ASSERT_NE(std::string::npos, at) << result.out;
  std::string handle = result.out.substr(at + expectedStart.size());
  // The handle is printed as an integer: it has at least one nonzero digit, and nothing but digits
  // or a minus sign comes before its final character.
  EXPECT_NE(std::string::npos, handle.find_first_of("123456789")) << handle;
  EXPECT_EQ(handle.size() - 1, handle.find_first_not_of("-0123456789")) << handle;
}

// A value print cannot write ends the program before anything is written:
// no half line "lua print: " stands before the report.
TEST_F(GameStateBindings, PrintOfANumberItCannotWriteLeavesNothingBehind) {
  const struct {
    const char* value;
    const char* shown;
  } cases[] = {{"1/0", "inf"}, {"-1/0", "-inf"}, {"0/0", "nan"}, {"2^64", "1.84467440737096e+19"},
               {"'1e30'", "1e+30"}};
  // Both infinities, nan, 2^64 (beyond the 64-bit range) and the numeric string '1e30' are all
  // refused.
  for (const auto& c : cases) {
    ChildResult result = runLoop(std::string("function lua_loop() print(") + c.value + ") end");
    SCOPED_TRACE(c.value);
    EXPECT_EQ(1, result.exitCode) << describe(result);
    EXPECT_EQ(std::string::npos, result.out.find("lua print")) << result.out;
    EXPECT_NE(std::string::npos, result.err.find(std::string("\nMessage: print: argument 1 is ") + c.shown +
                                                  ", which is not an integer"))
        << result.err;
  }
}

}  // namespace
