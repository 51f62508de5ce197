// What bounding the game script costs: a busy script run in a state made by
// ScriptGuard (every call bounded in time by a watchdog thread, memory
// counted by the state's allocator) against the same script in
// a plain Lua state, measured in the same run and printed as ratios: once
// apart (one benchmark after the other) and once in turns (a call of each
// per iteration), which a shared machine's load disturbs less.
// Run: build/bench/bench_script
// Instructions of ten calls, for callgrind:
//   build/bench/bench_script --ten-calls arithmetic|allocating plain|guarded

#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdlib>
#include <iomanip>
#include <iostream>

#include "MedianTimes.h"
#include "src/script/ScriptGuard.h"
#include "src/script/ScriptHost.h"

namespace {

// Game logic as a frame's script might run it, many times over: arithmetic,
// table stores and calls of a local function; and a script that makes
// garbage (a table and a string per step), for the allocator.
const char* const busyScript = R"(
local function step(x, y) return (x * 31 + y) % 1009 end
function arithmetic()
  local sum, t = 0, {}
  for i = 1, 100000 do
    sum = step(sum, i)
    t[i % 64 + 1] = sum
  end
  return sum
end
function allocating()
  local list = nil
  for i = 1, 20000 do
    list = {i, i * 2, next = list}
    local name = "object" .. (i % 100)
  end
  return list
end
)";

const char* const scripts[] = {"arithmetic", "allocating"};

void load(lua_State* lua) {
  if (luaL_loadstring(lua, busyScript) != 0 || lua_pcall(lua, 0, 0, 0) != 0) std::abort();
}

void callPlain(lua_State* lua, const std::string& name) {
  lua_getfield(lua, LUA_GLOBALSINDEX, name.c_str());
  if (lua_pcall(lua, 0, 1, 0) != 0) std::abort();
  lua_pop(lua, 1);
}

lua_State* newState(bool guarded) {
  lua_State* lua = guarded ? ScriptGuard::newState(ScriptLimits()) : luaL_newstate();
  load(lua);
  return lua;
}

void BM_PlainState(benchmark::State& state) {
  lua_State* lua = newState(false);
  const std::string name = scripts[state.range(0)];
  for (auto _ : state) callPlain(lua, name);
  lua_close(lua);
}

// Through the engine's own call, as every callback goes.
void BM_GuardedState(benchmark::State& state) {
  lua_State* lua = newState(true);
  const std::string name = scripts[state.range(0)];
  for (auto _ : state) callScriptFunction(lua, name);
  lua_close(lua);
}

// The CPU time of `call`, in seconds.
template <typename Call>
double cpuSeconds(Call call) {
  std::clock_t start = std::clock();
  call();
  return double(std::clock() - start) / CLOCKS_PER_SEC;
}

// Both states side by side, a call of each per iteration in turns, so that
// the load of a shared machine falls on both alike: the counter is the
// guarded state's time over the plain one's.
void BM_GuardedOverPlain(benchmark::State& state) {
  lua_State* plain = newState(false);
  lua_State* guarded = newState(true);
  const std::string name = scripts[state.range(0)];
  double plainSeconds = 0, guardedSeconds = 0;
  bool plainFirst = true;
  for (auto _ : state) {
    if (plainFirst) plainSeconds += cpuSeconds([&] { callPlain(plain, name); });
    guardedSeconds += cpuSeconds([&] { callScriptFunction(guarded, name); });
    if (!plainFirst) plainSeconds += cpuSeconds([&] { callPlain(plain, name); });
    plainFirst = !plainFirst;
  }
  state.counters["ratio"] = guardedSeconds / plainSeconds;
  lua_close(plain);
  lua_close(guarded);
}

// Ten calls of one script, to count instructions with callgrind
// (--toggle-collect='*tenCalls*'): they do not move with the load.
__attribute__((noinline)) void tenCalls(lua_State* lua, const std::string& name, bool guarded) {
  for (int i = 0; i < 10; ++i) guarded ? callScriptFunction(lua, name) : callPlain(lua, name);
}

BENCHMARK(BM_PlainState)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(9);
BENCHMARK(BM_GuardedState)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(9);
BENCHMARK(BM_GuardedOverPlain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--ten-calls") {
    bool guarded = std::string(argv[3]) == "guarded";
    lua_State* lua = newState(guarded);
    tenCalls(lua, argv[2], guarded);
    lua_close(lua);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  MedianTimes reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::cout << std::fixed << std::setprecision(3) << "\nRatios (guarded state / plain state)\n";
  for (int script = 0; script < 2; ++script) {
    const std::string arg = "/" + std::to_string(script);
    std::cout << "  " << scripts[script] << ": " << reporter.ratio("BM_GuardedState" + arg, "BM_PlainState" + arg)
              << " apart, " << reporter.counters["BM_GuardedOverPlain" + arg + ":ratio"] << " in turns\n";
  }
  benchmark::Shutdown();
  return 0;
}
