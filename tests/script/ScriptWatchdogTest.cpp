#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "src/script/ScriptGuard.h"
#include "src/script/ScriptWatchdog.h"
#include "tests/common/ChildProcess.h"

namespace {

void hook(lua_State*, lua_Debug*) {}

// Waits until `done` answers true, for a few seconds at most however loaded
// the machine; gives its last answer.
template <typename Done>
bool waitFor(Done done) {
  for (int look = 0; look < 1000 && !done(); ++look) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return done();
}

size_t threadCount() {
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) count += entry.exists();
  return count;
}

struct PlainState {
  lua_State* lua = luaL_newstate();
  ~PlainState() { lua_close(lua); }
};

TEST(ScriptWatchdogTest, SetsTheHookOnlyOnceOneCallHasRunPastTheBound) {
  PlainState state;
  ScriptWatchdog watchdog(100000);
  watchdog.start(state.lua, hook);
  // Calls far shorter than the bound, one after the other far longer.
  for (int call = 0; call < 20; ++call) {
    watchdog.callStarted();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    watchdog.callEnded();
  }
  EXPECT_EQ(nullptr, lua_gethook(state.lua));
  EXPECT_FALSE(watchdog.callOverdue());

  watchdog.callStarted();
  ASSERT_TRUE(waitFor([&] { return lua_gethook(state.lua) != nullptr; }));
  EXPECT_EQ(hook, lua_gethook(state.lua));
  EXPECT_EQ(LUA_MASKCOUNT, lua_gethookmask(state.lua));
  EXPECT_EQ(1, lua_gethookcount(state.lua)) << "at the very next instruction";
  EXPECT_TRUE(watchdog.callOverdue());
  watchdog.callEnded();
  EXPECT_FALSE(watchdog.callOverdue());
  watchdog.callStarted();
  EXPECT_FALSE(watchdog.callOverdue()) << "the next call has a time of its own";
  watchdog.callEnded();
}

TEST(ScriptWatchdogTest, LeavesNoThreadOnceStopped) {
  PlainState state;
  const size_t before = threadCount();
  {
    std::vector<std::unique_ptr<ScriptWatchdog>> watchdogs;
    for (int i = 0; i < 3; ++i) {
      watchdogs.push_back(std::make_unique<ScriptWatchdog>(1000000));
      watchdogs.back()->start(state.lua, hook);
    }
    EXPECT_EQ(before + 3, threadCount());
    ScriptWatchdog::stopAll();  // as the process ends
    EXPECT_TRUE(waitFor([&] { return threadCount() == before; })) << threadCount() << " threads";
  }  // and then destroyed: nothing is left to stop
  // Made and stopped one after the other, as a test suite makes states.
  for (int i = 0; i < 100; ++i) ScriptWatchdog(1000000).start(state.lua, hook);
  EXPECT_TRUE(waitFor([&] { return threadCount() == before; })) << threadCount() << " threads";
}

// A fork's child has none of its parent's threads (the engine's tests end
// in children): ending it, or closing a state it inherited, must not wait
// for them.
TEST(ScriptWatchdogTest, AForksChildEndsWithoutWaitingForItsParentsThreads) {
  lua_State* inherited = ScriptGuard::newState(ScriptLimits());
  ChildResult result = runInChild(
      [&] {
        ScriptGuard::newState(ScriptLimits());  // left open: stopped at exit
        lua_close(inherited);
        std::exit(0);
      },
      10);
  EXPECT_EQ(0, result.exitCode) << describe(result);
  EXPECT_FALSE(result.timedOut);
  lua_close(inherited);
}

}  // namespace
