#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <thread>

#include "platform/Platform.h"
#include "src/script/ScriptGuard.h"
#include "src/script/ScriptHost.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TempDir.h"

namespace {

// callBack(name): calls the script's global `name` through the host, as an
// engine function that calls back into the script (drawing the world's
// objects) does.
int callBack(ScriptCall& call) {
  callScriptFunction(call.lua, call.anyText(1));
  return 0;
}
// pause(): a slow engine function, 50 ms.
int pause(ScriptCall&) {
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return 0;
}
const std::vector<ScriptFunction> testApi = {{"callBack", callBack, exactly(1)}, {"pause", pause, exactly(0)}};

class ScriptGuardTest : public testing::Test {
 protected:
  // In a child: creates the state from `text` and calls `function` (none
  // when empty), for a number when `forNumber`.
  ChildResult run(const std::string& text, const std::string& function, bool forNumber = false) {
    std::string file = dir.write("world.lua", text);
    return runInChild(
        [&] {
          lua_State* lua = createScriptState(context, file, testApi, limits);
          if (forNumber) callScriptFunctionForNumber(lua, function);
          else if (!function.empty()) callScriptFunction(lua, function);
        },
        30);
  }
  // The report's message with FILE replaced by the script's path.
  std::string message(std::string text) {
    for (size_t at; (at = text.find("FILE")) != std::string::npos;) text.replace(at, 4, dir.file("world.lua"));
    return "\nMessage: lua ('" + text + "\n";
  }

  TempDir dir;
  ScriptContext context;
  ScriptLimits limits;
};

TEST_F(ScriptGuardTest, ACallThatRunsPastTheBoundEndsWithTheReportNamingItAndItsLine) {
  limits.seconds = 0.2;
  const struct {
    const char* text;
    const char* function;
    bool forNumber;
    const char* where;  // the report's message up to the reason
  } cases[] = {
      {"x = 0\nwhile true do x = x + 1 end", "", false, "in file FILE'): FILE:2: "},
      {"function lua_onInitGame()\n  while true do end\nend", "lua_onInitGame", false,
       "calling function lua_onInitGame'): FILE:2: "},
      {"function lua_loop()\n  return lua_loop()\nend", "lua_loop", false, "calling function lua_loop'): FILE:2: "},
      {"function lua_onUninitGame() local n = 0 while true do n = n + 1 end end", "lua_onUninitGame", false,
       "calling function lua_onUninitGame'): FILE:1: "},
      {"function lua_getNbObjects()\n  while true do end\nend", "lua_getNbObjects", true,
       "calling function lua_getNbObjects'): FILE:2: "},
      // A call back into the script is named while it runs, and the call it
      // interrupted is named again once it has returned.
      {"function spin()\n  while true do end\nend\nfunction lua_loop() callBack('spin') end", "lua_loop", false,
       "calling function spin'): FILE:2: "},
      {"function inner() end\nfunction lua_loop()\n  callBack('inner') while true do end\nend", "lua_loop", false,
       "calling function lua_loop'): FILE:3: "},
      // Few instructions, each round a slow engine function: the clock is
      // looked at there too, not only every so many instructions.
      {"function lua_loop()\n  while true do pause() end\nend", "lua_loop", false,
       "calling function lua_loop'): FILE:2: "},
  };
  for (const auto& c : cases) {
    const int64_t start = platform::monotonicMicroseconds();
    ChildResult result = run(c.text, c.function, c.forNumber);
    const double seconds = double(platform::monotonicMicroseconds() - start) / 1e6;
    SCOPED_TRACE(c.text);
    EXPECT_EQ(1, result.exitCode) << describe(result);
    EXPECT_NE(std::string::npos,
              result.err.find(message(std::string(c.where) +
                                      "still running after 0.2 seconds, the limit of one call into the script "
                                      "(configuration setting script_time_limit)")))
        << result.err;
    EXPECT_GE(seconds, 0.2);
  }
}

// Every call is shorter than the bound: the outer one and the one it calls
// back together are not, and many calls one after the other are not either.
TEST_F(ScriptGuardTest, TheBoundIsOnTheOutermostCallNotOnCallsInTurn) {
  limits.seconds = 1;
  const std::string nested =
      "function inner()\n  for i = 1, 15 do pause() end\nend\n"
      "function lua_loop()\n  for i = 1, 15 do pause() end callBack('inner')\nend";
  ChildResult result = run(nested, "lua_loop");
  EXPECT_EQ(1, result.exitCode) << describe(result);
  EXPECT_NE(std::string::npos, result.err.find(message("calling function inner'): FILE:2: still running after 1 seconds, "
                                                       "the limit of one call into the script (configuration "
                                                       "setting script_time_limit)")))
      << result.err;

  limits.seconds = 0.25;
  std::string file = dir.write("world.lua", "function lua_loop()\n  pause() pause()\nend");
  ChildResult inTurn = runInChild([&] {
    lua_State* lua = createScriptState(context, file, testApi, limits);
    for (int frame = 0; frame < 10; ++frame) callScriptFunction(lua, "lua_loop");
  });
  EXPECT_EQ(0, inTurn.exitCode) << describe(inTurn);
}

// The time from its first look until the watchdog has set the hook: at
// most a few seconds however loaded the machine.
bool waitForHook(lua_State* lua) {
  for (int look = 0; look < 1000 && lua_gethook(lua) == nullptr; ++look) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return lua_gethook(lua) != nullptr;
}

// The watchdog may set the hook just as the call it found too long ends: the
// next call runs on and the hook is taken off at its first instruction.
TEST_F(ScriptGuardTest, AHookSetForACallThatHasEndedIsTakenOffByTheNext) {
  limits.seconds = 0.5;
  lua_State* lua = ScriptGuard::newState(limits);
  ScriptGuard& guard = ScriptGuard::of(lua);
  EXPECT_EQ(nullptr, lua_gethook(lua)) << "no call pays for a hook while none runs too long";
  ScriptGuard::Call idle = guard.begin("lua_loop", false);
  ASSERT_TRUE(waitForHook(lua));
  ASSERT_EQ(0, luaL_loadstring(lua, "local x = 1"));
  ASSERT_NE(0, lua_pcall(lua, 0, 0, 0));
  EXPECT_NE(nullptr, std::strstr(lua_tostring(lua, -1), "still running after 0.5 seconds")) << lua_tostring(lua, -1);
  lua_pop(lua, 1);
  guard.end(idle);

  idle = guard.begin("lua_loop", false);
  ASSERT_EQ(0, luaL_loadstring(lua, "local x = 1"));
  EXPECT_EQ(0, lua_pcall(lua, 0, 0, 0)) << lua_tostring(lua, -1);
  EXPECT_EQ(nullptr, lua_gethook(lua));
  guard.end(idle);
  lua_close(lua);
}

TEST_F(ScriptGuardTest, MemoryBeyondTheLimitEndsWithNotEnoughMemoryNamingTheCall) {
  limits.memoryBytes = 2 << 20;
  const std::string limit =
      "not enough memory: the script reached its limit of 2 MiB (configuration setting script_memory_limit)";
  const struct {
    const char* text;
    const char* function;
    std::string expected;
  } cases[] = {
      {"t = {} local i = 1 while true do t[i] = {} i = i + 1 end", "", "in file FILE'): " + limit},
      {"function lua_loop() local s = 'x' while true do s = s .. s end end", "lua_loop",
       "calling function lua_loop'): " + limit},
      {"function lua_onInitGame() local list = nil while true do list = {list} end end", "lua_onInitGame",
       "calling function lua_onInitGame'): " + limit},
  };
  for (const auto& c : cases) {
    ChildResult result = run(c.text, c.function);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(1, result.exitCode) << describe(result);
    EXPECT_NE(std::string::npos, result.err.find(message(c.expected))) << result.err;
  }
  // What the script lets go of is counted back: many times the limit, a
  // little at a time, fits (with room for the garbage Lua has not yet
  // collected: it counts until then).
  limits.memoryBytes = 8 << 20;
  ChildResult churn = run(
      "function lua_loop() for i = 1, 200 do local t = {} for j = 1, 20000 do t[j] = j end end end", "lua_loop");
  EXPECT_EQ(0, churn.exitCode) << describe(churn);
}

TEST_F(ScriptGuardTest, MemoryRunningOutOutsideAnyProtectedCallEndsWithTheSameReport) {
  limits.memoryBytes = 1 << 20;
  std::string file = dir.write("world.lua", "");
  ChildResult result = runInChild([&] {
    lua_State* lua = createScriptState(context, file, testApi, limits);
    ScriptGuard::of(lua).begin("lua_loop", false);
    // The engine's own pushes, with no protected call to catch their error.
    lua_newtable(lua);
    for (int i = 1;; ++i) {
      lua_pushnumber(lua, i);
      lua_rawseti(lua, -2, i);
    }
  });
  EXPECT_EQ(1, result.exitCode) << describe(result);
  EXPECT_NE(std::string::npos, result.err.find("\nMessage: lua ('calling function lua_loop'): not enough memory: "
                                               "the script reached its limit of 1 MiB"))
      << result.err;
}

// The size of the process's address space, from /proc.
size_t addressSpaceBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0;
  statm >> pages;
  return pages * size_t(sysconf(_SC_PAGESIZE));
}

// Before the report kept memory of its own, the report of a script that had
// taken all the system would give ended in std::bad_alloc and an abort.
TEST_F(ScriptGuardTest, WhenTheSystemRunsOutFirstTheReportStillComes) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer cannot run under a limit on the address space";
#endif
  std::string file = dir.write("world.lua", "function lua_loop() local list = nil while true do list = {list} end end");
  ChildResult result = runInChild([&] {
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = addressSpaceBytes() + (64 << 20);
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
    callScriptFunction(createScriptState(context, file, testApi), "lua_loop");
  });
  EXPECT_EQ(1, result.exitCode) << describe(result);
  EXPECT_EQ(0, result.signal);
  EXPECT_NE(std::string::npos,
            result.err.find("\nMessage: lua ('calling function lua_loop'): not enough memory: the system refused "))
      << result.err;
}

}  // namespace
