/*
 * Tests the script host. createScriptState builds a Lua state with no standard library and only
 * the listed engine functions, ties it to a ScriptContext, and runs the file between a loading
 * line and "done.". callScriptFunction and callScriptFunctionForNumber then call globals by name.
 * Each engine function declares an argument rule; breaking it, like any Lua error or a bad number
 * result, ends the process with a report, so those tests run in a child through runInChild and
 * read its exit code and stderr. tryScriptState and tryScriptFunction turn the same failures into
 * text while a trial is on.
 */
#include <gtest/gtest.h>

#include <iostream>

#include "src/script/ScriptHost.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TempDir.h"

namespace {

// say(text): writes the text on a line of its own.
int say(ScriptCall& call) {
  // The first-run test expects this text between the loading line and "done.", so it relies on the
  // flush that endl makes.
  std::cout << call.anyText(1) << std::endl;
  return 0;
}
// raise(value): raises `value` itself as the error, whatever its type.
int raise(ScriptCall& call) {
  // Dropping everything past the first argument leaves that argument on top, where lua_error takes
  // its error value from; this lets the tests see how the report prints values that are not
  // strings.
  lua_settop(call.lua, 1);
  return lua_error(call.lua);
}
// Each answers its function's name, the number of arguments it got and the
// frame period of the context it acts on.
int whoAmI(ScriptCall& call) {
  // Counted before anything is pushed, so argc is the number of arguments the script passed.
  const int argc = lua_gettop(call.lua);
  lua_pushstring(call.lua, call.functionName);
  call.push(argc);
  // The context comes from the call, so two states with different contexts give different periods
  // here, which is what the two-context test checks.
  call.push(double(call.context.periodDuration));
  return 3;
}
// notBuilt has no function and the bare-state test shows it leaves no global. The argument rules
// cover an exact count, none, at least, none or one, and any; the wrong-count test checks each
// through the condition text it reports.
const std::vector<ScriptFunction> testApi = {
    {"say", say, exactly(1)},          {"notBuilt", nullptr, exactly(0)},
    {"raise", raise, exactly(1)},      {"three", whoAmI, exactly(3)},
    {"getNothing", whoAmI, noArgument}, {"twoOrMore", whoAmI, atLeast(2)},
    {"maybeOne", whoAmI, noneOrOne},   {"anything", whoAmI, anyArguments},
};

class ScriptHostTest : public testing::Test {
 protected:
  std::string script(const std::string& text) { return dir.write("world.lua", text); }
  lua_State* create(const std::string& text) { return createScriptState(context, script(text), testApi); }
  // Creates the state from `text` in a child and calls `function` (none when empty).
  ChildResult runScript(const std::string& text, const std::string& function) {
    std::string file = script(text);
    // Runs in a child because the script may end the process; the test sees only the exit code and
    // the captured output.
    return runInChild([this, file, function] {
      lua_State* lua = createScriptState(context, file, testApi);
      if (!function.empty()) callScriptFunction(lua, function);
    });
  }
  TempDir dir;
  ScriptContext context;
};

TEST_F(ScriptHostTest, TheStateIsBareApartFromTheRegisteredFunctions) {
  // With an empty script only the registered functions exist: every name in the list is nil, and a
  // string without a metatable shows that the string library was never opened.
  lua_State* lua = create("");
  const char* absent[] = {"print",  "assert", "string",  "table",        "math",
                          "io",     "os",     "debug",   "coroutine",    "package",
                          "require", "pairs", "ipairs",  "tostring",     "tonumber",
                          "type",   "pcall",  "error",   "setmetatable", "getmetatable",
                          "select", "unpack", "loadstring", "dofile",    "_G",
                          "notBuilt"};
  for (const char* name : absent) {
    lua_getfield(lua, LUA_GLOBALSINDEX, name);
    EXPECT_TRUE(lua_isnil(lua, -1)) << name;
    lua_pop(lua, 1);
  }
  for (const char* name : {"say", "raise"}) {
    lua_getfield(lua, LUA_GLOBALSINDEX, name);
    EXPECT_TRUE(lua_iscfunction(lua, -1)) << name;
    lua_pop(lua, 1);
  }
  lua_pushstring(lua, "text");
  EXPECT_EQ(0, lua_getmetatable(lua, -1)) << "strings have no methods without the string library";
  lua_pop(lua, 1);
  EXPECT_EQ(0, lua_gettop(lua));
  lua_close(lua);
}

TEST_F(ScriptHostTest, LoadingLinesAroundTheFirstRunAndCallsLeaveTheStackAsItWas) {
  std::string file = script(
      "#!/usr/bin/env lua -- a first line starting with # is skipped\n"
      "say('first run')\n"
      "frames = 0\n"
      "function lua_loop() frames = frames + 1 return 1, 2, 3 end\n"
      "function lua_getNbObjects() return frames end\n"
      "return 'a result of the chunk'\n");
  ChildResult result = runInChild([this, file] {
    // Set before creation so that the check below proves createScriptState clears quitRequested
    // and globalVars instead of keeping what an earlier script left.
    context.quitRequested = true;
    context.globalVars.set("left over", 1);
    lua_State* lua = createScriptState(context, file, testApi);
    // A distinct exit code for each check tells which one failed, since the parent sees only the
    // code.
    if (context.quitRequested || !context.globalVars.values.empty() || lua_gettop(lua) != 0) _exit(3);
    // Each call returns three values; if calls left their results behind, the stack would grow, so
    // it must still be empty after a hundred, and frames counts them.
    for (int i = 0; i < 100; ++i) callScriptFunction(lua, "lua_loop");
    if (lua_gettop(lua) != 0 || callScriptFunctionForNumber(lua, "lua_getNbObjects") != 100) _exit(4);
    if (lua_gettop(lua) != 0) _exit(5);
  });
  EXPECT_EQ(0, result.exitCode) << describe(result);
  // The shebang line is skipped and the chunk's returned value is dropped; say's text lands
  // mid-line because the loading message has no line break before "done.".
  EXPECT_EQ("Loading script '" + file + "' ... first run\ndone.\n", result.out);
}

// The global `name` as text.
std::string global(lua_State* lua, const char* name) {
  lua_getfield(lua, LUA_GLOBALSINDEX, name);
  // Numbers convert to text in place; anything that does not convert reads as "nil", so every
  // comparison below is on text.
  std::string value = lua_tostring(lua, -1) != nullptr ? lua_tostring(lua, -1) : "nil";
  lua_pop(lua, 1);
  return value;
}

TEST_F(ScriptHostTest, FunctionsRunWithTheirNameAndTheContextOfTheirState) {
  const std::string text =
      "function lua_loop()\n"
      "  a, b, c = three(1, 2, 3)  d, e = getNothing()  f, g = twoOrMore(1, 2, 3, 4)\n"
      "  h, i = maybeOne()  j, k = maybeOne(1)  l, m, n = anything(1, 2, 3, 4, 5, 6, 7, 8, 9)\n"
      "end\n";
  ScriptContext other;
  // Different periods tell the contexts apart: c reads 11 from lua's calls and 22 from otherLua's.
  context.periodDuration = 11;
  other.periodDuration = 22;
  lua_State* lua = create(text);
  lua_State* otherLua = createScriptState(other, dir.write("other.lua", text), testApi);
  callScriptFunction(lua, "lua_loop");
  callScriptFunction(otherLua, "lua_loop");
  // Traced: maybeOne() gets no arguments, so h, i are "maybeOne", "0". anything gets nine, so l,
  // m, n are "anything", "9", "11". getNothing's third result is dropped, leaving d, e as
  // "getNothing", "0".
  const std::vector<std::pair<const char*, const char*>> expected = {
      {"a", "three"},    {"b", "3"}, {"c", "11"}, {"d", "getNothing"}, {"e", "0"},
      {"f", "twoOrMore"}, {"g", "4"}, {"h", "maybeOne"}, {"i", "0"},   {"j", "maybeOne"},
      {"k", "1"},        {"l", "anything"}, {"m", "9"}, {"n", "11"}};
  for (const auto& e : expected) EXPECT_EQ(e.second, global(lua, e.first)) << e.first;
  EXPECT_EQ("22", global(otherLua, "c")) << "each state finds its own context";
  EXPECT_EQ(&other, &scriptContext(otherLua));
  lua_close(lua);
  lua_close(otherLua);
}

// Each wrong call sits in lua_loop; the report gives the rule's condition and a message that
// counts the arguments, with "argument" in the singular for one.
TEST_F(ScriptHostTest, AWrongArgumentCountIsFatalWithTheFunctionsCondition) {
  const struct {
    const char* call;
    const char* condition;
    const char* message;
  } cases[] = {
      {"three(1, 2)", "argc == 3", "three was called with 2 arguments"},
      {"three(1, 2, 3, 4)", "argc == 3", "three was called with 4 arguments"},
      {"say()", "argc == 1", "say was called with 0 arguments"},
      {"getNothing(nil)", "lua_gettop(lua) == 0", "getNothing was called with 1 argument"},
      {"twoOrMore(1)", "argc >= 2", "twoOrMore was called with 1 argument"},
      {"maybeOne(1, 2)", "argc == 0 || argc == 1", "maybeOne was called with 2 arguments"},
  };
  for (const auto& c : cases) {
    ChildResult result = runScript(std::string("function lua_loop() ") + c.call + " end", "lua_loop");
    SCOPED_TRACE(c.call);
    EXPECT_EQ(1, result.exitCode) << describe(result);
    EXPECT_NE(std::string::npos, result.err.find(std::string("\nCondition: ") + c.condition + "\n")) << result.err;
    EXPECT_NE(std::string::npos, result.err.find(std::string("\nMessage: ") + c.message + "\n")) << result.err;
  }
}

TEST_F(ScriptHostTest, NumberResultsAreRoundedHalfToEven) {
  struct Case {
    const char* returned;
    int expected;
  };
  // Half to even: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. A string that Lua reads as a number
  // converts too, so ' 0x10 ' with its spaces gives 16.
  const Case cases[] = {{"2.5", 2}, {"3.5", 4}, {"0.6", 1}, {"-2.5", -2}, {"'3'", 3}, {"' 0x10 '", 16}};
  for (const Case& c : cases) {
    lua_State* lua = create(std::string("function lua_getNbObjects() return ") + c.returned + " end");
    EXPECT_EQ(c.expected, callScriptFunctionForNumber(lua, "lua_getNbObjects")) << c.returned;
    lua_close(lua);
  }
}

// Every Lua failure, at load or at a call, exits with code 1 and a message "lua ('in file …')" or
// "lua ('calling function …')" followed by Lua's text. Unlike argument-count failures, these carry
// no Condition line.
TEST_F(ScriptHostTest, ErrorsEndWithTheScriptReport) {
  struct Case {
    std::string text;      // the script file
    std::string function;  // the function called after loading, if any
    std::string message;   // after "Message: lua ('"; FILE stands for the script's path
  };
  // A missing function gives Lua's "attempt to call a nil value" with no file position. Error
  // values that are not strings or numbers print as "(error object is a … value)", while 42 prints
  // as itself.
  const Case cases[] = {
      {"function lua_loop(", "", "in file FILE'): FILE:1: <name> or '...' expected near '<eof>'"},
      {"x = 1\nundefinedFunction()", "", "in file FILE'): FILE:2: attempt to call global "
                                         "'undefinedFunction' (a nil value)"},
      {"function lua_loop()\n  undefinedFunction()\nend", "lua_loop",
       "calling function lua_loop'): FILE:2: attempt to call global 'undefinedFunction' (a nil value)"},
      {"function lua_loop() local n = string.len('x') end", "lua_loop",
       "calling function lua_loop'): FILE:1: attempt to index global 'string' (a nil value)"},
      {"function lua_loop() notBuilt() end", "lua_loop",
       "calling function lua_loop'): FILE:1: attempt to call global 'notBuilt' (a nil value)"},
      {"", "lua_onInitGame", "calling function lua_onInitGame'): attempt to call a nil value"},
      {"function lua_loop() raise('plain text') end", "lua_loop",
       "calling function lua_loop'): plain text"},
      {"function lua_loop() raise(42) end", "lua_loop", "calling function lua_loop'): 42"},
      {"function lua_loop() raise({}) end", "lua_loop",
       "calling function lua_loop'): (error object is a table value)"},
      {"function lua_loop() raise(nil) end", "lua_loop",
       "calling function lua_loop'): (error object is a nil value)"},
      {"raise(true)", "", "in file FILE'): (error object is a boolean value)"},
  };
  for (const Case& c : cases) {
    ChildResult result = runScript(c.text, c.function);
    std::string file = dir.file("world.lua");
    std::string expected = c.message;
    // Every FILE is replaced, because one message can name the path twice: in its prefix and in
    // Lua's position.
    for (size_t at; (at = expected.find("FILE")) != std::string::npos;) expected.replace(at, 4, file);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(1, result.exitCode) << describe(result);
    EXPECT_NE(std::string::npos, result.err.find("\nMessage: lua ('" + expected + "\n")) << result.err;
    EXPECT_EQ(std::string::npos, result.err.find("Condition:")) << result.err;
  }
}

// A script tried while another runs: every failure of its file is a text,
// not a report; the context is left as it was; the tried calls fail the
// same way and leave the stack as it was.
TEST_F(ScriptHostTest, TriedScriptsAndCallsFailWithTheReportsText) {
  // Low limits make the endless-loop and memory cases fail quickly, inside the trial.
  ScriptLimits limits;
  limits.seconds = 0.2;
  limits.memoryBytes = 4 << 20;
  struct Case {
    std::string text;
    std::string error;  // FILE stands for the script's path
  };
  const Case cases[] = {
      {"function lua_loop(", "lua ('in file FILE'): FILE:1: <name> or '...' expected near '<eof>'"},
      {"say('ran')\nundefinedFunction()", "lua ('in file FILE'): FILE:2: attempt to call global 'undefinedFunction'"},
      {"while true do end", "lua ('in file FILE'): FILE:1: still running after 0.2"},
      {"t = {} for i = 1, 1e8 do t[i] = i end", "lua ('in file FILE'): not enough memory: the script reached its "
                                                "limit of 4 MiB"},
      {"\x1bLuaQ", "lua ('in file FILE'): FILE: holds a precompiled chunk"},
      {"x = 1\nthree(1)", "lua ('in file FILE'): FILE:2: three was called with 1 argument (argc == 3)"},
  };
  // Both are set before the trials and checked after them, showing that a failed trial leaves the
  // context as it was.
  context.globalVars.set("kept", 7);
  context.quitRequested = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string file = script(c.text);
    std::string expected = c.error;
    for (size_t at; (at = expected.find("FILE")) != std::string::npos;) expected.replace(at, 4, file);
    std::string error;
    // Stdout is captured to check that each trial's loading line ends in "failed." rather than
    // "done.".
    testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, tryScriptState(context, file, testApi, limits, error));
    const std::string out = testing::internal::GetCapturedStdout();
    // A find result of 0 means the error text begins with the expected prefix.
    EXPECT_EQ(0u, error.find(expected)) << error;
    // "failed.\n" has eight characters, so out.size() - 8 is where it starts when it ends the
    // output.
    EXPECT_EQ(out.size() - 8, out.find("failed.\n")) << out;
  }
  EXPECT_EQ(7, context.globalVars.get("kept"));
  EXPECT_TRUE(context.quitRequested);

  std::string error;
  lua_State* lua = tryScriptState(context, script("function lua_loop() undefinedFunction() end\n"
                                                  "function lua_onInitGame() end\n"
                                                  "function lua_getNbObjects() three() end"),
                                  testApi, limits, error);
  ASSERT_NE(nullptr, lua) << error;
  // Saved so that the failed tried calls can be shown to leave nothing on the stack.
  const int top = lua_gettop(lua);
  EXPECT_TRUE(tryScriptFunction(lua, "lua_onInitGame", error));
  EXPECT_FALSE(tryScriptFunction(lua, "lua_loop", error));
  EXPECT_NE(std::string::npos, error.find("lua ('calling function lua_loop'): ")) << error;
  EXPECT_NE(std::string::npos, error.find(":1: attempt to call global 'undefinedFunction'")) << error;
  // The keyed overload reports the name it is given; a global that was never defined fails as any
  // missing function does.
  const int key = keepFunctionName(lua, "lua_missing");
  EXPECT_FALSE(tryScriptFunction(lua, key, "lua_missing", error));
  EXPECT_EQ("lua ('calling function lua_missing'): attempt to call a nil value", error);
  EXPECT_EQ(top, lua_gettop(lua));
  EXPECT_FALSE(tryScriptFunction(lua, "lua_getNbObjects", error));
  EXPECT_NE(std::string::npos, error.find(":3: three was called with 0 arguments (argc == 3)")) << error;
  // Once the trial ends, a wrong count is the fatal report again.
  ScriptGuard::of(lua).onTrial = false;
  // With onTrial off, a wrong count is fatal even through tryScriptFunction, so this call must run
  // in a child.
  ChildResult fatal = runInChild([lua] {
    std::string ignored;
    tryScriptFunction(lua, "lua_getNbObjects", ignored);
  });
  EXPECT_EQ(1, fatal.exitCode) << describe(fatal);
  EXPECT_NE(std::string::npos, fatal.err.find("\nCondition: argc == 3\nMessage: three was called with 0 arguments\n"))
      << fatal.err;
  lua_close(lua);
}

TEST_F(ScriptHostTest, MissingFileNonNumberResultAndNamelessReport) {
  std::string missing = dir.file("gone.lua");
  // A missing file fails after the loading line has been printed, and Lua's "cannot open" text
  // follows the path.
  ChildResult noFile = runInChild([this, missing] { createScriptState(context, missing, testApi); });
  EXPECT_EQ(1, noFile.exitCode);
  EXPECT_EQ("Loading script '" + missing + "' ... ", noFile.out);
  EXPECT_NE(std::string::npos,
            noFile.err.find("\nMessage: lua ('in file " + missing + "'): cannot open " + missing))
      << noFile.err;

  struct Case {
    const char* returned;
    const char* report;
  };
  // A result that is not a number fails lua_isnumber, and the message names its Lua type. A number
  // outside the 32-bit range, such as 3e9, or the NaN from 0/0 fails a separate check whose
  // message is matched without a condition.
  const Case cases[] = {
      {"'three'", "\nCondition: lua_isnumber(lua, -1)\nMessage: lua_getNbObjects returned a string, not a number\n"},
      {"nil", "\nCondition: lua_isnumber(lua, -1)\nMessage: lua_getNbObjects returned nil, not a number\n"},
      {"{}", "\nCondition: lua_isnumber(lua, -1)\nMessage: lua_getNbObjects returned a table, not a number\n"},
      {"3e9", "\nMessage: lua_getNbObjects returned 3000000000, which is not a 32-bit integer\n"},
      {"0/0", "which is not a 32-bit integer\n"},
  };
  for (const Case& c : cases) {
    std::string file = script(std::string("function lua_getNbObjects() return ") + c.returned + " end");
    ChildResult result = runInChild([this, file] {
      lua_State* lua = createScriptState(context, file, testApi);
      callScriptFunctionForNumber(lua, "lua_getNbObjects");
    });
    EXPECT_EQ(1, result.exitCode) << c.returned;
    EXPECT_NE(std::string::npos, result.err.find(c.report)) << c.returned << "\n" << result.err;
  }

  // reportScriptError needs a function name; passing null gives the report with the condition
  // functionName != NULL.
  ChildResult nameless = runInChild([] { reportScriptError(luaL_newstate(), nullptr, false); });
  EXPECT_EQ(1, nameless.exitCode);
  EXPECT_NE(std::string::npos, nameless.err.find("\nCondition: functionName != NULL\n"));
}

}  // namespace
