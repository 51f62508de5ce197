// Frame pacing: how regular the frames of a light frame are, as the 99th
// percentile of the frame periods (what the game sees as periodDuration)
// against the 10 ms the pacing aims for. The frame is the demo's title
// screen: the screen cleared, the 512 x 128 title picture and two lines of
// text, then GLManager::endFrame.
//
//   BM_FramePacing/0  the engine's pacing: each frame due 10 ms after the previous one was;
//   BM_FramePacing/1  10 ms counted from the end of presenting (the rule the
//                     engine had before), for comparison.
//
// One window per process, and multisampling is chosen with the window, so a
// run measures one setting: add --no-multisampling for the other.
// Run: tests/with-display.sh build/bench/bench_frames [--no-multisampling]
// (see bench/README.md for the figures and how they were taken)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <vector>
#include <unistd.h>

#include "BenchWindow.h"
#include "support/DeviceManager.h"
#include "support/Font.h"
#include "support/Scene2D.h"
#include "support/Sprite.h"
#include "support/SpriteManager.h"

namespace {

const int framesPerRun = 1000;

// The period below which `share` of the periods lie, as a multiple of 10 ms.
double percentileRatio(std::vector<int64_t> periods, double share) {
  std::sort(periods.begin(), periods.end());
  size_t index = std::min(periods.size() - 1, size_t(share * double(periods.size())));
  return double(periods[index]) / double(FramePacer::FRAME_INTERVAL);
}

void BM_FramePacing(benchmark::State& state) {
  const bool fromEndOfPresenting = state.range(0) == 1;
  Sprite* title = GLManager::spriteManager->createSprite(CUBEWRIGHT_GAME_DIR "/title.png", HOTSPOT_TOP_LEFT);
  Font font(CUBEWRIGHT_GAME_DIR "/default_font.png");
  std::vector<int64_t> periods;
  for (int i = 0; i < 20; ++i) GLManager::endFrame();  // settle
  for (auto _ : state) {
    GLManager::scene2D->beginDrawing();
    GLManager::clearScreen(Color(24, 32, 48, 255));
    title->drawAt(Int2(144, 86));
    font.drawTextCentred("Press B to ring the bell, Escape for the menu", GLManager::scene2D->virtualSize);
    font.drawText(Float2(1, 1), "Frames: 1234   time: 567 ms", 20, 556);
    // The rule before: the next frame is due 10 ms after the end of this one's presenting.
    if (fromEndOfPresenting) GLManager::framePacer.deadline = GLManager::framePacer.lastFrameMark;
    const int64_t period = GLManager::endFrame();
    periods.push_back(period);
    state.SetIterationTime(double(period) / 1e6);
  }
  GLManager::spriteManager->removeSprite(title);
  state.counters["p50_ratio"] = percentileRatio(periods, 0.50);
  state.counters["p99_ratio"] = percentileRatio(periods, 0.99);
  state.counters["max_ratio"] = percentileRatio(periods, 1.0);
}

// Three runs of each; the figures to read are the medians. The machines we
// measure on are shared, and a neighbour's work delays frames now and then.
BENCHMARK(BM_FramePacing)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(framesPerRun)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bool multisampling = true;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-multisampling") == 0) multisampling = false;
    else rest.push_back(argv[i]);
  }
  int restCount = int(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  BenchWindow window(argv[0], "cubewright frame pacing", multisampling);
  std::cout << "multisampling " << (multisampling ? "on" : "off") << "\n";
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
