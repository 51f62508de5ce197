// The world drawn in a window, as ratios measured in the same run:
//   BM_WorldDraw      what "draw3DWorld" does (camera, sky, player, fogged
//                     regions, water), and its regions' part alone, against
//                     a minimal loop drawing the same region vertices with
//                     the same textures from the same vertex buffers, one
//                     draw call each; timed as the script function times it
//                     (submitting) and to the end of rendering (glFinish).
//   BM_FramePacing    the frame periods of a game frame with the world
//                     updated and drawn, against the 10 ms pacing.
//   BM_ViewDistance   a frame's update and drawing (to the end of
//                     rendering) at view distances 40, 400 and 4000: it
//                     levels off once the block around the camera covers
//                     the table.
// On the demo game, copied to a temporary folder; the player stands in the
// middle of its landscape. Multisampling is chosen with the window: add
// --no-multisampling for the other setting.
// Run: tests/with-display.sh build/bench/bench_world_frames [--no-multisampling]

#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>
#include <unistd.h>

#include "BenchWindow.h"
#include "platform/Platform.h"
#include "src/game/World.h"
#include "support/DeviceManager.h"
#include "support/Font.h"
#include "support/Scene3D.h"
#include "support/SoundManager.h"
#include "support/VBO.h"

namespace {

World* world = nullptr;

// Keeps the engine's lines (regions loaded and removed) out of the report
// while it lives.
struct Quiet {
  Quiet() { std::cout.setstate(std::ios::failbit); }
  ~Quiet() { std::cout.clear(); }
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The region meshes the world drew last, as plain draw calls.
std::vector<const VBOBuffer*> drawnBuffers() {
  std::vector<const VBOBuffer*> buffers;
  for (const std::unique_ptr<WorldRegion>& region : worldIndexator->tableRegions)
    if (const VBO* mesh = world->streamer.meshOf(*region))
      for (const std::unique_ptr<VBOBuffer>& buffer : mesh->buffers) buffers.push_back(buffer.get());
  return buffers;
}

// The minimal program: the camera's projection and view, then each buffer
// bound and drawn with its texture.
void drawPlainly(const std::vector<const VBOBuffer*>& buffers) {
  GLManager::scene3D->apply();
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  for (const VBOBuffer* buffer : buffers) {
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffer->vertexBufferId);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffer->texCoordBufferId);
    glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
    glBindTexture(GL_TEXTURE_2D, buffer->textureId);
    glDrawArrays(buffer->isQuads ? GL_QUADS : GL_TRIANGLES, 0, buffer->vertexCount);
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
}

void drawWorld() {
  world->placeCamera();
  world->draw();
}

// Microseconds `draw` takes, to its return or (finished) to the end of rendering.
double timed(const std::function<void()>& draw, bool finished) {
  glFinish();
  const int64_t start = platform::monotonicMicroseconds();
  draw();
  if (finished) glFinish();
  return double(platform::monotonicMicroseconds() - start);
}

// One frame of the game without a script: update, draw, present.
int64_t gameFrame() {
  world->update(PlayerControls(), GLManager::periodDuration);
  GLManager::clearScreen(Color(120, 160, 220, 255));
  drawWorld();
  return GLManager::endFrame();
}

void settle(float viewDistance) {
  world->viewDistance = viewDistance;
  for (int frame = 0; frame < 60; ++frame) gameFrame();  // every mesh built, the border included
}

// The regions' part of the 3D pass alone: the camera placed, then the
// regions around it drawn as the world draws them.
void drawRegionsOnly() {
  world->placeCamera();
  world->streamer.drawRegions(GLManager::scene3D->camera.position, false, false, world->painter, nullptr);
}

// Arguments: what is timed (0 the whole 3D pass, 1 the regions' part), and
// whether to the end of rendering (1) or of submitting (0).
void BM_WorldDraw(benchmark::State& state) {
  Quiet quiet;
  const bool regionsOnly = state.range(0) == 1;
  const bool finished = state.range(1) == 1;
  settle(1500);
  const std::vector<const VBOBuffer*> buffers = drawnBuffers();
  std::vector<double> engine, plain;
  for (auto _ : state) {
    GLManager::clearScreen(Color(120, 160, 220, 255));
    engine.push_back(timed(regionsOnly ? drawRegionsOnly : drawWorld, finished));
    GLManager::clearScreen(Color(120, 160, 220, 255));
    plain.push_back(timed([&] { drawPlainly(buffers); }, finished));
    state.SetIterationTime(engine.back() / 1e6);
    GLManager::endFrame();
  }
  state.counters["draw_calls"] = double(buffers.size());
  state.counters["engine_us"] = median(engine);
  state.counters["plain_us"] = median(plain);
  state.counters["ratio"] = median(engine) / median(plain);
}
BENCHMARK(BM_WorldDraw)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_FramePacing(benchmark::State& state) {
  Quiet quiet;
  settle(1500);
  std::vector<double> periods;
  for (auto _ : state) {
    periods.push_back(double(gameFrame()));
    state.SetIterationTime(periods.back() / 1e6);
  }
  std::sort(periods.begin(), periods.end());
  const double interval = double(FramePacer::FRAME_INTERVAL);
  state.counters["p50_ratio"] = periods[periods.size() / 2] / interval;
  state.counters["p99_ratio"] = periods[std::min(periods.size() - 1, periods.size() * 99 / 100)] / interval;
  state.counters["max_ratio"] = periods.back() / interval;
}
BENCHMARK(BM_FramePacing)->Iterations(1000)->Repetitions(3)->DisplayAggregatesOnly(true)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ViewDistance(benchmark::State& state) {
  Quiet quiet;
  settle(float(state.range(0)));
  std::vector<double> frames;
  for (auto _ : state) {
    frames.push_back(timed(
        [] {
          world->update(PlayerControls(), GLManager::periodDuration);
          drawWorld();
        },
        true));
    state.SetIterationTime(frames.back() / 1e6);
    GLManager::endFrame();
  }
  state.counters["frame_us"] = median(frames);
  state.counters["meshes"] = double(world->streamer.meshCount());
  state.counters["radius"] = double(world->streamer.radius());
}
BENCHMARK(BM_ViewDistance)->Arg(40)->Arg(400)->Arg(4000)->Iterations(300)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const bool multisampling = initializeWindowBenchmark(argc, argv);
  setenv("ALSOFT_DRIVERS", "null", 0);
  BenchWindow window(argv[0], "cubewright world frames", multisampling);
  // The demo game, copied into the window's temporary folder.
  namespace fs = std::filesystem;
  fs::copy(CUBEWRIGHT_GAME_DIR, ".", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  deviceManager->config = XMLSimple("world.xml");
  {
    SoundManager sounds(argv[0]);
    Font font;
    {
      Quiet quiet;
      world = new World(deviceManager->config, "world.dat", "world.lua", font, sounds);
    }
    // On the ground in the middle of the landscape, standing still.
    const Int3 size = worldIndexator->tableRegionSize, origin = worldIndexator->tableRegionOrigin;
    const float edge = worldIndexator->sizeOneRegion;
    const float x = (origin.x() + size.x() * 0.5f) * edge, z = (origin.z() + size.z() * 0.5f) * edge;
    world->player->position() = Float3(x, std::max(0.f, worldIndexator->groundHeight(x, z)), z);
    world->player->setMovementType(MVT_TYPE_NONE);
    std::cout << "multisampling " << (multisampling ? "on" : "off") << "\n";
    benchmark::RunSpecifiedBenchmarks();
    Quiet quiet;
    delete world;
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
  return 0;
}
