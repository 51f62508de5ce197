// Saves that survive a crash: a process saving a large world, or a large
// savegame, is killed with SIGKILL at random moments; the file is then
// always the old version or the new one, byte for byte, and the temporary
// file a killed save leaves beside it is replaced by the next save.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>

#include "src/game/Savegame.h"
#include "src/script/GlobalVars.h"
#include "src/world/IndexedWorld.h"
#include "support/BinaryWriter.h"
#include "support/Camera.h"
#include "support/SafeFileWriter.h"
#include "support/XMLSimple.h"
#include "tests/common/PlayerTesting.h"
#include "tests/common/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

const int kills = 200;

// Saves version 0 or 1 of something into a file, in a child process: makes
// ready what the save needs, calls `ready`, then saves. Runs in the child
// only, which ends right after it.
using VersionSave = std::function<bool(int version, const std::function<void()>& ready)>;

struct Child {
  pid_t pid = -1;
  bool started = false;  // it said it was ready to save
};

// Starts a child that saves `version` and waits until it is about to.
Child startSave(const VersionSave& save, int version) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  Child child;
  child.pid = fork();
  if (child.pid == 0) {
    close(pipeEnds[0]);
    if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(4);  // the save's progress lines
    const bool saved = save(version, [&] {
      if (write(pipeEnds[1], "r", 1) != 1) _exit(5);
    });
    _exit(saved ? 0 : 3);
  }
  close(pipeEnds[1]);
  char byte = 0;
  child.started = child.pid > 0 && read(pipeEnds[0], &byte, 1) == 1;
  close(pipeEnds[0]);
  return child;
}

// Waits for the child; true when it ended by itself with status 0.
bool finished(const Child& child) {
  int status = 0;
  waitpid(child.pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct KillTally {
  int oldKept = 0;       // the kill came before the new file took the name
  int newInPlace = 0;    // the kill came after
  int partialLeft = 0;   // the kill left the temporary file beside it
};

class SaveKillLoop {
 public:
  SaveKillLoop(const std::string& path, const VersionSave& save) : path(path), save(save) {}

  // The bytes of both versions, saved without interruption; the file holds
  // version 0 afterwards.
  void saveBothVersions() {
    for (int version : {1, 0}) {
      ASSERT_TRUE(saveWhole(version)) << "version " << version;
      versions[version] = readFile(path);
    }
    ASSERT_NE(versions[0], versions[1]);
  }

  // How long a save takes from its start to the end of its process: the
  // median of a few whole saves, each run twice so the file ends as it began.
  Clock::duration saveDuration() {
    std::vector<Clock::duration> durations;
    for (int run = 0; run < 6; ++run) {
      Child child = startSave(save, 1 - run % 2);
      const Clock::time_point start = Clock::now();
      EXPECT_TRUE(child.started && finished(child));
      durations.push_back(Clock::now() - start);
    }
    std::sort(durations.begin(), durations.end());
    return durations[durations.size() / 2];
  }

  // Kills a save of the other version at a random moment of up to 1.2 times
  // `duration` after it starts, `kills` times, checking the file after each.
  KillTally killRepeatedly(Clock::duration duration) {
    std::mt19937 random(20261212);
    std::uniform_int_distribution<long long> moment(0, std::chrono::duration_cast<std::chrono::microseconds>(duration).count() * 6 / 5);
    KillTally tally;
    int current = 0;
    for (int kill = 0; kill < kills; ++kill) {
      const int next = 1 - current;
      Child child = startSave(save, next);
      EXPECT_TRUE(child.started);
      usleep(static_cast<useconds_t>(moment(random)));
      ::kill(child.pid, SIGKILL);
      finished(child);
      const std::string now = readFile(path);
      if (now == versions[next]) {
        ++tally.newInPlace;
        current = next;
      } else {
        EXPECT_EQ(versions[current].size(), now.size()) << "kill " << kill << ": the file is neither version";
        EXPECT_TRUE(now == versions[current]) << "kill " << kill << ": the file is neither version";
        ++tally.oldKept;
      }
      if (std::filesystem::exists(SafeFileWriter::partialFileName(path))) ++tally.partialLeft;
    }
    // Whatever the last kill left beside the file, a whole save takes its place.
    EXPECT_TRUE(saveWhole(1 - current));
    EXPECT_EQ(versions[1 - current], readFile(path));
    EXPECT_FALSE(std::filesystem::exists(SafeFileWriter::partialFileName(path)));
    return tally;
  }

 private:
  bool saveWhole(int version) {
    Child child = startSave(save, version);
    return child.started && finished(child);
  }

  std::string path;
  VersionSave save;
  std::string versions[2];
};

void runKillLoop(const std::string& path, const VersionSave& save) {
  SaveKillLoop loop(path, save);
  ASSERT_NO_FATAL_FAILURE(loop.saveBothVersions());
  const KillTally tally = loop.killRepeatedly(loop.saveDuration());
  std::printf("%d kills: %d kept the old file, %d found the new one in place, %d left the temporary file\n", kills,
              tally.oldKept, tally.newInPlace, tally.partialLeft);
  // The kills really fell inside saves and after them, and left temporaries.
  EXPECT_GT(tally.oldKept, 0);
  EXPECT_GT(tally.newInPlace, 0);
  EXPECT_GT(tally.partialLeft, 0);
}

// Nearly 6 MB of world: a layer of 102400 unit cubes in 400 regions.
std::string largeWorldBytes() {
  CubeTypeManager types;
  WorldIndexator table(types, 16.f, 1.f);
  testing::internal::CaptureStdout();
  types.addCubeType({"grass.png", "dirt.png", "side.png", "side.png", "side.png", "side.png"}, 1, 0, 1, true);
  testing::internal::GetCapturedStdout();
  for (int x = 0; x < 320; ++x)
    for (int z = 0; z < 320; ++z)
      if (!table.addCubeZone(CubeZone(0, Float3(x + 0.5f, 0.5f, z + 0.5f), Float3(1.f, 1.f, 1.f)))) return "";
  BinaryWriter out;
  std::string problem;
  if (!IndexedWorld::writeWorld(out, table, problem)) return "";
  return std::string(out.data.begin(), out.data.end());
}

TEST(SaveCrash, AWorldSaveKilledAnywhereLeavesTheOldFileOrTheNewOne) {
  TempDir dir;
  const std::string bytes = largeWorldBytes();
  ASSERT_GT(bytes.size(), 5000000u);
  const std::string source = dir.write("source.dat", bytes);
  XMLSimple config;
  config.doubles["size_one_cube"] = 1.0;
  config.ints["size_one_region"] = 16;
  testing::internal::CaptureStdout();
  IndexedWorld world(config, nullptr, source, nullptr);
  testing::internal::GetCapturedStdout();
  // Version 1 has one more cube, which makes the table grow: the files
  // differ from the table's origin on.
  runKillLoop(dir.file("world.dat"), [&](int version, const std::function<void()>& ready) {
    if (version == 1 && !world.addCubeZone(Float3(-5.5f, 0.5f, -5.5f), Float3(1.f, 1.f, 1.f), 0)) return false;
    ready();
    return world.saveWorld(dir.file("world.dat"));
  });
}

TEST(SaveCrash, ASavegameKilledAnywhereLeavesTheOldFileOrTheNewOne) {
  CountingSound sound;
  Camera camera;
  Player player(fiveBlankFrames(), &sound, &sound, camera, Int2(800, 600), [](int, int) {});
  // About 1.5 MB of variables; every value differs between the versions.
  GlobalVars versions[2];
  for (int i = 0; i < 50000; ++i)
    for (int version : {0, 1}) versions[version].set("variable number " + std::to_string(i), i * 2 + version);
  TempDir dir;
  runKillLoop(dir.file("world.dat.savegame"), [&](int version, const std::function<void()>& ready) {
    ready();
    return Savegame::save(dir.file("world.dat.savegame"), player, versions[version]);
  });
}

}  // namespace
