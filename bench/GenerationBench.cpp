// Landscape generation speed: Editor3DWorldGeneration::generateFullWorld over
// 8 x 8 and 32 x 32 regions from the demo's heightmap, with cubes of 1, 16
// per region as in the demo (and 32, the region the editor's menu assumes),
// and the generator's first settings; against a floor that files the zones
// it makes, ready made, into a fresh region table.
// Run: build/bench/bench_generation

#include <benchmark/benchmark.h>

#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>

#include "MedianTimes.h"
#include "src/editor/Editor3DWorldGeneration.h"
#include "src/editor/ZonePlacer.h"
#include "src/world/CubeTypeManager.h"
#include "src/world/WorldIndexator.h"

namespace {

const float sizeOneCube = 1.f;
const std::string heightmap = std::string(CUBEWRIGHT_GAME_DIR) + "/world_heightmap.png";

// Standard output swallowed: generation prints a mark per region.
class Quiet {
 public:
  Quiet() : saved(std::cout.rdbuf(sink.rdbuf())) {}
  ~Quiet() { std::cout.rdbuf(saved); }

 private:
  std::ostringstream sink;
  std::streambuf* saved;
};

// A world of two cube types (the ground and its top) with a generator over
// it, drawing from rand() as the game does.
struct GeneratedWorld {
  explicit GeneratedWorld(int cubesPerRegion)
      : table(types, sizeOneCube * float(cubesPerRegion), sizeOneCube), placer(table, cubesPerRegion) {
    Quiet quiet;
    for (int i = 0; i < 2; ++i) types.addCubeType({"t.png", "b.png", "f.png", "k.png", "l.png", "r.png"}, 1, 1, 1, true);
    generator.heightmapFileName = heightmap;
  }
  size_t zoneCount() const {
    size_t count = 0;
    for (const auto& region : table.tableRegions) count += region->cubeZones.size();
    return count;
  }

  CubeTypeManager types;
  WorldIndexator table;
  ZonePlacer placer;
  Editor3DWorldGeneration generator{placer, [] { return rand(); }};
};

std::unique_ptr<GeneratedWorld> generate(int regionsPerSide, int cubesPerRegion) {
  std::unique_ptr<GeneratedWorld> world(new GeneratedWorld(cubesPerRegion));
  Quiet quiet;
  if (!world->generator.generateFullWorld(Int3(0, 0, 0), regionsPerSide, {0, 0, 1}))
    std::cerr << "no heightmap at " << heightmap << "\n";
  return world;
}

void BM_GenerateFullWorld(benchmark::State& state) {
  size_t zones = 0;
  for (auto _ : state) {
    std::unique_ptr<GeneratedWorld> world = generate(int(state.range(0)), int(state.range(1)));
    state.PauseTiming();
    zones = world->zoneCount();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["zones"] = double(zones);
}

// The zones of a generated landscape filed into a fresh table, region by
// region, each region's in the order the generator placed them.
void BM_FileZones(benchmark::State& state) {
  std::vector<CubeZone> zones;
  {
    std::unique_ptr<GeneratedWorld> made = generate(int(state.range(0)), int(state.range(1)));
    for (const auto& region : made->table.tableRegions)
      zones.insert(zones.end(), region->cubeZones.begin(), region->cubeZones.end());
  }
  for (auto _ : state) {
    std::unique_ptr<GeneratedWorld> world(new GeneratedWorld(int(state.range(1))));
    for (const CubeZone& zone : zones) world->table.addCubeZone(zone);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["zones"] = double(zones.size());
}

// Regions per side, cubes per region.
const std::vector<std::vector<int64_t>> sizes = {{8, 16}, {32, 16}, {32, 32}};
BENCHMARK(BM_GenerateFullWorld)->Args(sizes[0])->Args(sizes[1])->Args(sizes[2])->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(5);
BENCHMARK(BM_FileZones)->Args(sizes[0])->Args(sizes[1])->Args(sizes[2])->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(5);

void printRatios(const MedianTimes& medians) {
  std::cout << std::fixed << std::setprecision(2) << "\nRatios (generation / filing its zones)\n";
  for (const std::vector<int64_t>& size : sizes) {
    const std::string args = std::to_string(size[0]) + "/" + std::to_string(size[1]);
    const std::string generation = "BM_GenerateFullWorld/" + args, floor = "BM_FileZones/" + args;
    if (!medians.times.count(generation) || !medians.times.count(floor)) continue;
    std::cout << "  " << size[0] << " x " << size[0] << " regions of " << size[1] << " cubes: "
              << medians.times.at(generation) << " ms / " << medians.times.at(floor)
              << " ms = " << medians.ratio(generation, floor) << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  initializeInterleaved(argc, argv);
  MedianTimes reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
