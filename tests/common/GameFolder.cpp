#include "GameFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "src/world/CubeTypeManager.h"
#include "src/world/IndexedWorld.h"
#include "support/BinaryReader.h"
#include "support/BinaryWriter.h"

namespace fs = std::filesystem;

// The demo's world without its script objects, whose types only the demo's
// own script defines.
static std::string demoWorldWithoutObjects() {
  const std::string bytes = readFile(std::string(CUBEWRIGHT_SOURCE_DIR) + "/game/world.dat");
  CubeTypeManager types;
  WorldIndexator table(types, 16.f, 1.f);
  BinaryReader in("world.dat", reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  IndexedWorld::readWorld(in, table);
  for (const std::unique_ptr<WorldRegion>& region : table.tableRegions) region->objects.clear();
  BinaryWriter out;
  std::string problem;
  EXPECT_TRUE(IndexedWorld::writeWorld(out, table, problem)) << problem;
  return std::string(out.data.begin(), out.data.end());
}

GameFolder::GameFolder(const std::string& script) {
  // Everything the demo's world and configuration name (its cube faces,
  // sky, water, sounds and player model) comes along with the menus.
  const fs::path demo = fs::path(CUBEWRIGHT_SOURCE_DIR) / "game";
  fs::copy(demo, dir.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  for (const char* own : {"world.lua", "extensions.txt"}) fs::remove(fs::path(dir.path()) / own);
  dir.write("world.dat", demoWorldWithoutObjects());
  // The test's script starts on line 5, so that its error messages keep
  // their line numbers; sentinel() comes after it.
  dir.write("world.lua",
            "function lua_onInitGame() end\n"
            "function lua_onUninitGame() print('uninit') end\n"
            "function lua_getNbObjects() print('game input') return 0 end\n"
            "function lua_loop() sentinel() end\n" +
                script +
                "\nlocal sentinelFrames = 0\n"
                "function sentinel()\n"
                "  if getKey('y') == 0 then\n"
                "    if sentinelFrames > 0 then print('sentinel released') end\n"
                "    sentinelFrames = 0\n"
                "    return\n"
                "  end\n"
                "  sentinelFrames = sentinelFrames + 1\n"
                "  if sentinelFrames == 1 then print('sentinel') end\n"
                "  if sentinelFrames == 2 then print('sentinel shown') end\n"
                "end\n");
}

int count(const std::string& haystack, const std::string& text) {
  int n = 0;
  for (size_t at = haystack.find(text); at != std::string::npos; at = haystack.find(text, at + 1)) ++n;
  return n;
}

bool waitUntil(const std::function<bool()>& done, double seconds) {
  for (double waited = 0; waited < seconds; waited += 0.05) {
    if (done()) return true;
    usleep(50000);
  }
  return done();
}

// Waits until the script has printed `line` once more than `before` times.
static bool waitForScriptLine(GameProcess& game, const std::string& line, int before) {
  return waitUntil([&] { return count(game.out(), "lua print: " + line + "\n") > before; }, 20);
}

bool passSentinel(GameProcess& game) {
  int shown = count(game.out(), "lua print: sentinel shown\n");
  int released = count(game.out(), "lua print: sentinel released\n");
  game.keyDown("y");
  bool passed = waitForScriptLine(game, "sentinel shown", shown);
  game.keyUp("y");
  // Seen up again, so that the next press is a new one.
  return waitForScriptLine(game, "sentinel released", released) && passed;
}
