// The demo game in game/, run as a player would: it ends with status 0
// every way it can be quit (what it loaded it also unloads), and its keys
// switch the movement and save the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "src/game/Savegame.h"
#include "src/script/GlobalVars.h"
#include "support/Camera.h"
#include "support/FileManager.h"
#include "tests/common/GameFolder.h"
#include "tests/common/GameProcess.h"
#include "tests/common/PlayerTesting.h"
#include "tests/common/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A copy of the demo's folder; `extraScript` is appended to its world.lua.
class DemoCopy {
 public:
  explicit DemoCopy(const std::string& extraScript = "") {
    fs::copy(fs::path(CUBEWRIGHT_SOURCE_DIR) / "game", dir.path(), fs::copy_options::recursive);
    fs::remove(fs::path(dir.path()) / "extensions.txt");
    if (!extraScript.empty()) dir.write("world.lua", readFile(dir.file("world.lua")) + extraScript);
  }
  TempDir dir;
};

TEST(Demo, QuitsWithStatusZeroEveryWay) {
  struct Case {
    const char* way;
    std::string extraScript;
    std::function<void(GameProcess&)> quit;
  };
  const Case cases[] = {
      {"q in the main menu", "", [](GameProcess& game) { game.key("Escape"); game.key("q"); }},
      {"quitGame",
       "local demoLoop = lua_loop\n"
       "local frames = 0\n"
       "function lua_loop() demoLoop() frames = frames + 1 if frames == 3 then quitGame() end end\n",
       [](GameProcess&) {}},
      {"closing the window", "", [](GameProcess& game) { game.closeWindow(); }},
  };
  for (const Case& c : cases) {
    DemoCopy demo(c.extraScript);
    GameProcess game(demo.dir.path());
    ASSERT_TRUE(game.waitForOutput("lua print: demo started\n")) << c.way << "\n" << game.err();
    c.quit(game);
    EXPECT_EQ(0, game.waitForExit()) << c.way << "\n" << game.err();
    EXPECT_NE(std::string::npos, game.out().find("lua print: rang the bell 0 times\n")) << c.way;
    EXPECT_NE(std::string::npos, game.out().find("Freeing image 'title.png'\n")) << c.way;
    EXPECT_EQ("", game.err()) << c.way;
  }
}

// The player record at the start of a savegame: position, camera angles,
// movement type.
struct PlayerRecord {
  float x, y, z, yaw, pitch;
  int32_t movement;
};

// Holds the key long enough for the script to see it held in some frame,
// also a frame that builds the meshes of regions coming into view.
void press(GameProcess& game, const std::string& key) {
  game.keyDown(key);
  usleep(1500000);
  game.keyUp(key);
}

// Presses "k" and reads the savegame it writes.
bool saveAndRead(GameProcess& game, const std::string& folder, PlayerRecord& record) {
  const std::string file = folder + "/world.dat.savegame";
  std::filesystem::remove(file);
  press(game, "k");
  if (!waitUntil([&] { return FileManager::fileExists(file); }, 10)) return false;
  const std::string bytes = readFile(file);
  if (bytes.size() < sizeof record) return false;
  std::memcpy(&record, bytes.data(), sizeof record);
  return true;
}

TEST(Demo, CapitalFAndCSwitchTheMovementAndKSavesWhereThePlayerStands) {
  DemoCopy demo;
  GameProcess game(demo.dir.path());
  ASSERT_TRUE(game.waitForOutput("lua print: demo started\n")) << game.err();
  // The first frame builds the meshes around the start: keys pressed meanwhile
  // would be pressed and released within one frame.
  ASSERT_TRUE(game.waitForOutput("Loaded ")) << game.err();
  // The player starts a cube above the square and drops onto it.
  PlayerRecord record;
  for (int tries = 0; tries < 20; ++tries) {
    usleep(250000);
    ASSERT_TRUE(saveAndRead(game, demo.dir.path(), record)) << game.err();
    if (record.y < 4.2f) break;
  }
  EXPECT_EQ(0, record.movement);
  EXPECT_NEAR(0.f, record.x, 0.01f);
  EXPECT_NEAR(0.f, record.z, 0.01f);
  EXPECT_GE(record.y, 4.f) << "on the square, whose top is at 4";
  EXPECT_LT(record.y, 4.2f) << "on the square, whose top is at 4";

  const struct {
    const char* key;
    int movement;  // 0 walk, 1 car, 2 fly
  } presses[] = {{"F", 2}, {"F", 0}, {"C", 1}, {"F", 2}, {"C", 1}, {"C", 0}, {"f", 0}, {"c", 0}};
  for (const auto& p : presses) {
    press(game, p.key);
    ASSERT_TRUE(saveAndRead(game, demo.dir.path(), record)) << p.key << "\n" << game.err();
    EXPECT_EQ(p.movement, record.movement) << "after " << p.key;
  }
  game.key("Escape");
  game.key("q");
  EXPECT_EQ(0, game.waitForExit()) << game.err();
  EXPECT_EQ("", game.err());
}

// Writes the game folder's savegame with the engine's own writer: the
// player at `position`, walking, the camera turned to `yaw`, looking a
// little down; no global variables.
void writeSavegame(const std::string& folder, const Float3& position, float yaw) {
  CountingSound sound;
  Camera camera;
  camera.setYaw(yaw);
  camera.setPitch(-10);
  Player player(fiveBlankFrames(), &sound, &sound, camera, Int2(800, 600), [](int, int) {});
  player.position() = position;
  ASSERT_TRUE(Savegame::save(folder + "/world.dat.savegame", player, GlobalVars()));
}

// Starts the demo and loads the savegame with "l"; the player is then where
// the savegame put it.
void startAndLoad(GameProcess& game) {
  ASSERT_TRUE(game.waitForOutput("lua print: demo started\n")) << game.err();
  ASSERT_TRUE(game.waitForOutput("Loaded ")) << game.err();
  press(game, "l");
  ASSERT_TRUE(game.waitForOutput("Loading game from file world.dat.savegame\n")) << game.out() << game.err();
}

// The lake's bank is a stair of cubes round the lake, each step one cube
// thick and hollow beneath. A player standing on a step, facing the lake,
// holds Down: it backs into the step behind it and stops there, on the
// island, however long the frames were (walking through that step took it
// under the island, where it fell for ever).
TEST(Demo, ThePlayerBacksIntoAStepOfTheLakeBankAndStaysOnTheIsland) {
  DemoCopy demo;
  const Float3 start(-8.5f, 3.05f, -46.5f);  // on a step whose top is at 3
  ASSERT_NO_FATAL_FAILURE(writeSavegame(demo.dir.path(), start, 138));
  GameProcess game(demo.dir.path());
  ASSERT_NO_FATAL_FAILURE(startAndLoad(game));
  usleep(300000);
  game.keyDown("Down");
  usleep(400000);
  game.keyUp("Down");
  usleep(1500000);  // time to fall, had it gone through
  PlayerRecord record;
  ASSERT_TRUE(saveAndRead(game, demo.dir.path(), record)) << game.err();
  const float moved = std::hypot(record.x - start.x(), record.z - start.z());
  EXPECT_GE(record.y, 3.f) << "standing on the step, whose top is at 3";
  EXPECT_LT(record.y, 3.2f) << "standing on the step, whose top is at 3";
  EXPECT_GT(moved, 0.3f) << "backed up to the step behind: " << record.x << ", " << record.z;
  EXPECT_LT(moved, 1.5f) << "backed up to the step behind: " << record.x << ", " << record.z;
  EXPECT_NEAR(138.f, record.yaw, 0.01f);
  game.key("Escape");
  game.key("q");
  EXPECT_EQ(0, game.waitForExit()) << game.err();
}

// Far out over the sea, beyond the world's regions, there is nothing to land
// on: the demo puts a player who falls below the world back on the square.
TEST(Demo, APlayerWhoFallsBelowTheWorldIsPutBackOnTheSquare) {
  DemoCopy demo;
  ASSERT_NO_FATAL_FAILURE(writeSavegame(demo.dir.path(), Float3(-100.f, 5.f, -100.f), 0));
  GameProcess game(demo.dir.path());
  ASSERT_NO_FATAL_FAILURE(startAndLoad(game));
  usleep(1500000);  // a fall of 21 units takes under half a second
  PlayerRecord record;
  ASSERT_TRUE(saveAndRead(game, demo.dir.path(), record)) << game.err();
  EXPECT_NEAR(0.f, record.x, 0.01f);
  EXPECT_NEAR(0.f, record.z, 0.01f);
  EXPECT_GE(record.y, 4.f) << "on the square, whose top is at 4";
  EXPECT_LT(record.y, 4.2f) << "on the square, whose top is at 4";
  game.key("Escape");
  game.key("q");
  EXPECT_EQ(0, game.waitForExit()) << game.err();
}

}  // namespace
