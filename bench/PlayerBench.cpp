// What testing a frame's move along its way costs: one frame of Player::move
// on the demo island (its world file loaded into a region table, asked as the
// world scene asks it), walking, driving and flying forward over free ground
// in frames of 10 ms (the pacing) and 100 ms (the longest counted), against
// a floor that does the work of testing the end point alone: the same
// frame's arithmetic against a world that answers without looking, then the
// end point's tests (head and feet, or the feet in flight) on the same table.
// The frame's arithmetic alone is measured too.
// Run: build/bench/bench_player

#include <benchmark/benchmark.h>

#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "MedianTimes.h"
#include "src/player/Player.h"
#include "src/world/CubeTypeManager.h"
#include "src/world/IndexedWorld.h"
#include "src/world/WorldIndexator.h"
#include "support/Animated3DModel.h"
#include "support/Camera.h"
#include "support/Sound_Abstract.h"

namespace {

const std::string worldFile = std::string(CUBEWRIGHT_GAME_DIR) + "/world.dat";
const Float3 headHeight(0.f, 10.f, 0.f);

// The world scene's answer: a point collides when a zone of its region holds it.
class TableWorld : public Object3D {
 public:
  explicit TableWorld(WorldIndexator& table) : table(table) {}
  bool isCollidingMove(const Float3& from, const Float3& to, Float3& out) override {
    ++tests;
    const bool hit = table.isCollidingPoint(to);
    if (hit) out = from;
    return hit;
  }
  void draw() override {}
  WorldIndexator& table;
  long tests = 0;
};

// Every point free, without looking.
class FreeWorld : public Object3D {
 public:
  bool isCollidingMove(const Float3&, const Float3&, Float3&) override { return false; }
  void draw() override {}
};

class SilentSound : public Sound_Abstract {
 public:
  void play(bool) override {}
  void setPosition(unsigned char) override {}
  bool isPlaying() override { return false; }
};

class BlankFrame : public Object3D {
 public:
  bool isCollidingMove(const Float3&, const Float3&, Float3&) override { return false; }
  void draw() override {}
};

// The demo island in a region table, read once.
struct Island {
  Island() {
    std::ostringstream lines;
    std::streambuf* saved = std::cout.rdbuf(lines.rdbuf());
    IndexedWorld::loadWorldFile(worldFile, table);
    std::cout.rdbuf(saved);
  }
  CubeTypeManager types;
  WorldIndexator table{types, 16.f, 1.f};
};

Island& island() {
  static Island shared;
  return shared;
}

// A player of blank frames and silent sounds at the start of a run: on the
// paved square (top at y = 4), or flying above it, facing -z, at rest.
struct Runner {
  explicit Runner(int type)
      : player(blankFrames(), &sound, &sound, camera, Int2(800, 600), [](int, int) {}), type(type) {
    controls.forward = true;
  }
  static std::unique_ptr<Animated3DModel> blankFrames() {
    std::vector<std::unique_ptr<Object3D>> frames;
    for (int i = 0; i < 5; ++i) frames.emplace_back(new BlankFrame);
    return std::unique_ptr<Animated3DModel>(new Animated3DModel(std::move(frames), [] { return 0; }));
  }
  Float3 start() const { return Float3(0.f, type == MVT_TYPE_FLY ? 8.f : 4.01f, 0.f); }
  void frame(Object3D& world, int64_t frameTime) {
    player.setMovementType(type);
    player.isOnGround = true;
    player.position() = start();
    player.move(world, controls, frameTime);
  }

  SilentSound sound;
  Camera camera;
  Player player;
  PlayerControls controls;
  int type;
};

// Movement type, frame time in milliseconds.
void BM_Frame(benchmark::State& state) {
  Runner runner(int(state.range(0)));
  TableWorld world(island().table);
  const int64_t frameTime = state.range(1) * 1000;
  for (auto _ : state) runner.frame(world, frameTime);
  state.counters["tests"] = double(world.tests) / double(state.iterations());
  // The way meets nothing, so the frame ends where it does in a world that
  // holds nothing (on the ground, the fall aside).
  const Float3 reached = runner.player.position();
  FreeWorld free;
  runner.frame(free, frameTime);
  const Float3 unhindered = runner.player.position();
  if (reached.x() != unhindered.x() || reached.z() != unhindered.z() ||
      (runner.type == MVT_TYPE_FLY && reached.y() != unhindered.y()))
    state.SkipWithError("the way met something: the frame is not a free move");
}

void BM_EndPointFloor(benchmark::State& state) {
  Runner runner(int(state.range(0)));
  FreeWorld free;
  TableWorld world(island().table);
  const int64_t frameTime = state.range(1) * 1000;
  Float3 out;
  const Float3 from = runner.start();
  // Where a frame's fall on the square would end: in its top cube.
  const Float3 fallen = from - Float3(0.f, 0.01f, 0.f);
  for (auto _ : state) {
    runner.frame(free, frameTime);
    const Float3 to = runner.player.position();
    if (runner.type != MVT_TYPE_FLY) {
      // The fall's feet and head, then the move's head and feet.
      benchmark::DoNotOptimize(world.isCollidingMove(from, fallen, out));
      benchmark::DoNotOptimize(world.isCollidingMove(from + headHeight, fallen + headHeight, out));
      benchmark::DoNotOptimize(world.isCollidingMove(from + headHeight, to + headHeight, out));
    }
    benchmark::DoNotOptimize(world.isCollidingMove(from, to, out));
  }
  state.counters["tests"] = double(world.tests) / double(state.iterations());
}

void BM_Arithmetic(benchmark::State& state) {
  Runner runner(int(state.range(0)));
  FreeWorld free;
  const int64_t frameTime = state.range(1) * 1000;
  for (auto _ : state) runner.frame(free, frameTime);
}

const char* const typeNames[] = {"walk", "car", "fly"};
const int frameMilliseconds[] = {10, 100};

void cases(benchmark::internal::Benchmark* benchmark) {
  for (int type = 0; type < 3; ++type)
    for (int ms : frameMilliseconds) benchmark->Args({type, ms});
  benchmark->Unit(benchmark::kMicrosecond)->Repetitions(5);
}
BENCHMARK(BM_Frame)->Apply(cases);
BENCHMARK(BM_EndPointFloor)->Apply(cases);
BENCHMARK(BM_Arithmetic)->Apply(cases);

void printRatios(MedianTimes& medians) {
  std::cout << std::fixed << std::setprecision(2)
            << "\nA frame tested along its way / the end point alone (tests per frame; frame's arithmetic)\n";
  for (int type = 0; type < 3; ++type)
    for (int ms : frameMilliseconds) {
      const std::string args = "/" + std::to_string(type) + "/" + std::to_string(ms);
      const std::string frame = "BM_Frame" + args, floor = "BM_EndPointFloor" + args;
      std::cout << "  " << typeNames[type] << ", " << ms << " ms: " << medians.times[frame] << " us / "
                << medians.times[floor] << " us = " << medians.ratio(frame, floor) << " ("
                << medians.counters[frame + ":tests"] << " against " << medians.counters[floor + ":tests"]
                << " tests; arithmetic " << medians.times["BM_Arithmetic" + args] << " us)\n";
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
