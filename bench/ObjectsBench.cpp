// The per-object cost of script objects: one frame of N objects, each
// managed (its type's lua_manage, as the current object) and drawn (placed
// in the camera's view, its type's lua_draw), against 2N bare calls of an
// empty Lua function by name (lua_getfield and lua_pcall), the least a call
// into the script can cost. The type functions are empty too, so the ratio
// is what the engine adds around the calls.
//
//   BM_ObjectFrame/N  N objects of four types in regions of 64, managed then drawn
//   BM_BareCalls/N    2N calls of an empty function
//
// Drawing changes the OpenGL model-view matrix, so this opens a window.
// Run: tests/with-display.sh build/bench/bench_objects
// (see bench/README.md for the figures and how they were taken)

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <vector>

#include "BenchWindow.h"
#include "MedianTimes.h"
#include "src/script/ScriptContext.h"
#include "src/script/ScriptHost.h"
#include "src/world/RegionObjects.h"
#include "support/GLManager.h"
#include "support/Scene3D.h"

namespace {

const int typeCount = 4;
const int objectsPerRegion = 64;
const char* const scriptFile = "objects.lua";

// Empty functions for every type; the bare calls call lua_manage_0.
void writeScript() {
  std::ofstream out(scriptFile);
  for (int type = 0; type < typeCount; ++type)
    for (const char* name : {"lua_load_", "lua_manage_", "lua_draw_", "lua_unload_"})
      out << "function " << name << type << "() end\n";
}

// The script state, quiet about its loading.
struct Script {
  Script() {
    writeScript();
    std::streambuf* console = std::cout.rdbuf(nullptr);
    lua = createScriptState(context, scriptFile, {});
    std::cout.rdbuf(console);
  }
  ~Script() {
    context.objectTypes.unloadAllObjectTypes(lua);
    lua_close(lua);
    std::remove(scriptFile);
  }
  ScriptContext context;
  lua_State* lua = nullptr;
};

// N objects on a lattice 2 units apart, of types 0 to 3 in turn, in regions
// of objectsPerRegion.
std::vector<WorldRegion> regionsOf(int objectCount) {
  std::vector<WorldRegion> regions((objectCount + objectsPerRegion - 1) / objectsPerRegion);
  for (int i = 0; i < objectCount; ++i) {
    const Float3 position(float(i % 32) * 2.f, 1.f, float(i / 32) * 2.f);
    regions[i / objectsPerRegion].objects.push_back(std::make_shared<CustomObject>(position, i % typeCount));
  }
  return regions;
}

void BM_ObjectFrame(benchmark::State& state) {
  Script script;
  std::vector<WorldRegion> regions = regionsOf(int(state.range(0)));
  const ObjectFrame frame{script.lua, script.context, Float3(10.f, 1.f, 10.f), GLManager::scene3D->viewMatrix, false};
  ObjectTypes& types = script.context.objectTypes;
  std::vector<MovedObject> moved;
  for (auto _ : state) {
    types.beginObjectFrame();
    for (WorldRegion& region : regions) manageRegionObjects(region, frame, moved);
    types.unloadUnusedObjectTypes(script.lua);
    for (const WorldRegion& region : regions) drawRegionObjects(region, frame);
  }
  if (!moved.empty() || lua_gettop(script.lua) != 0) state.SkipWithError("the frame moved objects or left values");
}

void BM_BareCalls(benchmark::State& state) {
  Script script;
  const int64_t calls = 2 * state.range(0);
  for (auto _ : state) {
    for (int64_t i = 0; i < calls; ++i) {
      lua_getfield(script.lua, LUA_GLOBALSINDEX, "lua_manage_0");
      if (lua_pcall(script.lua, 0, 1, 0) != 0) state.SkipWithError("the empty function failed");
      lua_pop(script.lua, 1);
    }
  }
}

BENCHMARK(BM_ObjectFrame)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_BareCalls)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void printRatios(const MedianTimes& medians) {
  std::cout << std::fixed << std::setprecision(2) << "\nRatios\n";
  for (int n = 100; n <= 10000; n *= 10) {
    const std::string frame = "BM_ObjectFrame/" + std::to_string(n), bare = "BM_BareCalls/" + std::to_string(n);
    if (!medians.times.count(frame) || !medians.times.count(bare)) continue;
    std::cout << "  " << std::setw(5) << n << " objects: frame " << medians.times.at(frame) << " us / " << 2 * n
              << " bare calls " << medians.times.at(bare) << " us = " << medians.ratio(frame, bare) << "\n";
  }
  if (medians.times.count("BM_ObjectFrame/1000")) {
    const double microseconds = medians.times.at("BM_ObjectFrame/1000");
    std::cout << "  1000 objects take " << microseconds << " us, " << microseconds / 10000 * 100
              << "% of a 10 ms frame\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The repetitions of both benchmarks interleaved: on a shared machine a
  // neighbour's burst then spreads over both instead of falling on one.
  std::vector<char*> args{argv[0], const_cast<char*>("--benchmark_enable_random_interleaving=true")};
  args.insert(args.end(), argv + 1, argv + argc);
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
  BenchWindow window(argv[0], "cubewright objects", false);
  GLManager::scene3D->apply();
  MedianTimes reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
