// Static shadow computation speed:
//   - one receiver against N and 2N casters, half of them out of its light;
//   - every box of a column of N stacked boxes against the column, for N
//     and 2N (the computation should grow about linearly, not with N^2);
//   - computeAllShadows on the demo world and on a generated terrain of
//     32 x 32 regions (what a user waits for).
// The plain computation (every caster against every face and cell) runs
// beside the engine's where it finishes in reasonable time.
// Run: build/bench/bench_shadows
// The engine against the plain computation on the whole demo world, region
// by region (identical bytes, and both times):
//   build/bench/bench_shadows --check-demo

#include <benchmark/benchmark.h>

#include <ctime>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

#include "MedianTimes.h"
#include "src/world/CubeZoneStaticShadows.h"
#include "src/world/IndexedWorld.h"
#include "support/BinaryWriter.h"
#include "tests/world/PlainStaticShadows.h"
#include "tools/world/DemoWorld.h"

namespace {

// The light of a region whose centre is near the origin, as the drivers place it.
const Float3 regionLight(8.f - 3000.f, 8.f + 10000.f, 8.f - 3000.f);

// A collidable and a non-collidable cube type.
void addTypes(CubeTypeManager& types) {
  std::ostringstream quiet;
  std::streambuf* saved = std::cout.rdbuf(quiet.rdbuf());
  types.addCubeType({"a.png", "a.png", "a.png", "a.png", "a.png", "a.png"}, 1, 1, 1, true);
  types.addCubeType({"b.png", "b.png", "b.png", "b.png", "b.png", "b.png"}, 1, 1, 1, false);
  std::cout.rdbuf(saved);
}

std::vector<const CubeZone*> pointersTo(const std::vector<CubeZone>& zones) {
  std::vector<const CubeZone*> pointers;
  for (const CubeZone& zone : zones) pointers.push_back(&zone);
  return pointers;
}

// A 40 x 1 x 40 floor at the origin, then `count` boxes of 2 x 1 x 2: the
// even ones over the floor, in its light, the odd ones beside it, casting
// elsewhere.
std::vector<CubeZone> floorAndCasters(int count) {
  std::vector<CubeZone> zones = {CubeZone(0, Float3(0.f, -0.5f, 0.f), Float3(40.f, 1.f, 40.f))};
  for (int i = 0; i < count; ++i) {
    float x = static_cast<float>((i / 2) % 16) * 2.5f - 19.5f, z = static_cast<float>((i / 32) % 16) * 2.5f - 19.5f;
    float y = 1.5f + static_cast<float>(i / 512) * 2.f;
    zones.emplace_back(0, i % 2 == 0 ? Float3(x, y, z) : Float3(x + 100.f, y, z), Float3(2.f, 1.f, 2.f));
  }
  return zones;
}

// `count` boxes of 4 x 1 x 4 stacked one on another.
std::vector<CubeZone> stackedColumn(int count) {
  std::vector<CubeZone> zones;
  for (int i = 0; i < count; ++i) zones.emplace_back(0, Float3(2.f, i + 0.5f, 2.f), Float3(4.f, 1.f, 4.f));
  return zones;
}

// Runs `compute` (zones, casters, types) in every iteration over a scene
// whose casters are all its zones.
template <typename Compute>
void runScene(benchmark::State& state, std::vector<CubeZone> zones, Compute compute) {
  CubeTypeManager types;
  addTypes(types);
  std::vector<const CubeZone*> casters = pointersTo(zones);
  for (auto _ : state) {
    compute(zones, casters, types);
    benchmark::DoNotOptimize(zones[0].shadowPointCount());
  }
  size_t triangles = 0;
  for (const CubeZone& zone : zones) triangles += zone.shadowPointCount() / 3;
  state.counters["triangles"] = static_cast<double>(triangles);
}

typedef std::vector<CubeZone> Zones;
typedef std::vector<const CubeZone*> Casters;

void BM_OneReceiver(benchmark::State& state) {
  runScene(state, floorAndCasters(static_cast<int>(state.range(0))),
           [](Zones& zones, Casters& casters, CubeTypeManager& types) {
             computeStaticShadows(zones[0], casters, types, regionLight);
           });
}

void BM_OneReceiverPlain(benchmark::State& state) {
  runScene(state, floorAndCasters(static_cast<int>(state.range(0))),
           [](Zones& zones, Casters& casters, CubeTypeManager& types) {
             plainStaticShadows(zones[0], casters, types, regionLight);
           });
}

// As the drivers do it: one grid for all receivers.
void BM_StackedColumn(benchmark::State& state) {
  runScene(state, stackedColumn(static_cast<int>(state.range(0))),
           [](Zones& zones, Casters& casters, CubeTypeManager& types) {
             ShadowCasterGrid grid(casters, types);
             CubeZoneStaticShadows shadows(grid, regionLight);
             for (CubeZone& zone : zones) shadows.computeStaticShadows(zone);
           });
}

void BM_StackedColumnPlain(benchmark::State& state) {
  runScene(state, stackedColumn(static_cast<int>(state.range(0))),
           [](Zones& zones, Casters& casters, CubeTypeManager& types) {
             for (CubeZone& zone : zones) plainStaticShadows(zone, casters, types, regionLight);
           });
}

// Ground height in cubes (1 to 8) of terrain column (x, z): low rolling hills.
int terrainHeight(int x, int z) {
  double h = 4.5 + 2.0 * std::sin(x / 9.0) + 1.5 * std::cos(z / 7.0) + 1.0 * std::sin((x + 2 * z) / 13.0);
  return std::max(1, std::min(8, static_cast<int>(std::lround(h))));
}

void addBox(WorldIndexator& table, int type, int x0, int y0, int z0, int x1, int y1, int z1) {
  Float3 size(static_cast<float>(x1 - x0), static_cast<float>(y1 - y0), static_cast<float>(z1 - z0));
  Float3 low(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(z0));
  if (!table.addCubeZone(CubeZone(type, low + size * 0.5f, size))) std::abort();
}

// `regions` x `regions` regions of 16 unit cubes: a column of dirt and a
// grass cube per lattice column, and four trees per region (a trunk of 4
// and a crown of 3 x 3 x 3 leaves that do not collide).
void buildTerrain(WorldIndexator& table, int regions) {
  addTypes(table.cubeTypes);
  int extent = regions * 16;
  for (int x = 0; x < extent; ++x)
    for (int z = 0; z < extent; ++z) {
      int h = terrainHeight(x, z);
      if (h > 1) addBox(table, 0, x, 0, z, x + 1, h - 1, z + 1);
      addBox(table, 0, x, h - 1, z, x + 1, h, z + 1);
    }
  for (int x = 4; x < extent; x += x % 16 == 4 ? 7 : 9)
    for (int z = 4; z < extent; z += z % 16 == 4 ? 7 : 9) {
      int h = terrainHeight(x, z);
      addBox(table, 0, x, h, z, x + 1, h + 4, z + 1);
      addBox(table, 1, x - 1, h + 4, z - 1, x + 2, h + 7, z + 2);
    }
}

struct World {
  CubeTypeManager types;
  WorldIndexator table{types, 16.f, 1.f};
};

// The worlds are made once; computing all shadows again replaces what the
// previous run left, so every run does the same work.
World& demoWorld() {
  static std::unique_ptr<World> world;
  if (!world) {
    world.reset(new World);
    buildDemoWorld(world->table);
  }
  return *world;
}

World& terrainWorld() {
  static std::unique_ptr<World> world;
  if (!world) {
    world.reset(new World);
    buildTerrain(world->table, 32);
  }
  return *world;
}

// Counters of a table: its zones and the shadow triangles it holds.
void countShadows(benchmark::State& state, const WorldIndexator& table) {
  size_t zones = 0, triangles = 0;
  for (const std::unique_ptr<WorldRegion>& region : table.tableRegions)
    for (const CubeZone& zone : region->cubeZones) {
      ++zones;
      triangles += zone.shadowPointCount() / 3;
    }
  state.counters["zones"] = static_cast<double>(zones);
  state.counters["triangles"] = static_cast<double>(triangles);
}

void computeAllQuietly(WorldIndexator& table) {
  std::ostringstream lines;
  std::streambuf* saved = std::cout.rdbuf(lines.rdbuf());
  table.computeAllShadows();
  std::cout.rdbuf(saved);
}

void BM_ComputeAllShadowsDemo(benchmark::State& state) {
  World& world = demoWorld();
  for (auto _ : state) computeAllQuietly(world.table);
  countShadows(state, world.table);
}

void BM_ComputeAllShadowsTerrain(benchmark::State& state) {
  World& world = terrainWorld();
  for (auto _ : state) computeAllQuietly(world.table);
  countShadows(state, world.table);
}

// Each benchmark runs five times (the whole worlds three); ratios use the medians.
BENCHMARK(BM_OneReceiver)->Arg(256)->Arg(512)->Arg(2048)->Arg(4096)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_OneReceiverPlain)->Arg(256)->Arg(512)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_StackedColumn)->Arg(256)->Arg(512)->Arg(2048)->Arg(4096)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_StackedColumnPlain)->Arg(256)->Arg(512)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_ComputeAllShadowsDemo)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_ComputeAllShadowsTerrain)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void printRatios(const MedianTimes& medians) {
  const std::map<std::string, double>& t = medians.times;
  auto ratio = [&](const std::string& a, const std::string& b) { return medians.ratio(a, b); };
  std::cout << std::fixed << std::setprecision(2) << "\nRatios (time(2N) / time(N))\n";
  for (const char* name : {"BM_OneReceiver", "BM_OneReceiverPlain", "BM_StackedColumn", "BM_StackedColumnPlain"})
    for (int n : {256, 2048}) {
      std::string a = std::string(name) + "/" + std::to_string(2 * n), b = std::string(name) + "/" + std::to_string(n);
      if (t.count(a) && t.count(b)) std::cout << "  " << a << " / " << b << ": " << ratio(a, b) << "\n";
    }
  std::cout << "Plain / engine\n";
  for (const char* name : {"BM_OneReceiver", "BM_StackedColumn"})
    for (int n : {256, 512}) {
      std::string engine = std::string(name) + "/" + std::to_string(n),
                  plain = std::string(name) + "Plain/" + std::to_string(n);
      if (t.count(plain) && t.count(engine)) std::cout << "  " << engine << ": " << ratio(plain, engine) << "\n";
    }
}

// CPU time, as the benchmarks report it.
double secondsSince(std::clock_t start) { return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC; }

std::string worldBytes(const WorldIndexator& table) {
  BinaryWriter out;
  std::string problem;
  if (!IndexedWorld::writeWorld(out, table, problem)) std::abort();
  return std::string(out.data.begin(), out.data.end());
}

// The plain computation over the demo world, region by region with the
// drivers' casters and lights, against computeAllShadows.
int checkDemo() {
  World engine, plain;
  buildDemoWorld(engine.table);
  buildDemoWorld(plain.table);
  std::clock_t start = std::clock();
  computeAllQuietly(engine.table);
  double engineSeconds = secondsSince(start);
  start = std::clock();
  WorldIndexator& table = plain.table;
  for (int x = 0; x < table.tableRegionSize.x(); ++x)
    for (int z = 0; z < table.tableRegionSize.z(); ++z) {
      std::vector<const CubeZone*> casters = table.shadowCastersOfColumn(x, z);
      for (int y = 0; y < table.tableRegionSize.y(); ++y)
        for (CubeZone& zone : table.getRegion(Int3(x, y, z)).cubeZones)
          plainStaticShadows(zone, casters, plain.types, table.shadowLightOf(Int3(x, y, z)));
    }
  double plainSeconds = secondsSince(start);
  bool same = worldBytes(engine.table) == worldBytes(plain.table);
  std::cout << "demo world, CPU time: engine " << engineSeconds << " s, plain " << plainSeconds << " s, "
            << (same ? "identical bytes" : "DIFFERENT bytes") << std::endl;
  return same ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--check-demo") return checkDemo();
  benchmark::Initialize(&argc, argv);
  MedianTimes reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
