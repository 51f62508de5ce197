// The playable world, run as a player would: a flat game of one cube type,
// real X input, savegames on disk, sounds through OpenAL Soft's wave driver
// and screenshots of what the script drew.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "src/world/CubeTypeManager.h"
#include "src/world/IndexedWorld.h"
#include "src/world/WorldIndexator.h"
#include "support/BinaryReader.h"
#include "support/BinaryWriter.h"
#include "support/ImageLoader.h"
#include "tests/common/AudioTesting.h"
#include "tests/common/GameFolder.h"
#include "tests/common/GameProcess.h"
#include "tests/common/ImageWriters.h"
#include "tests/common/TestWindow.h"

namespace {

const Color slabColour(200, 60, 60, 255), waterColour(20, 40, 230, 255);
// The slab's picture for faces in full shadow: a colour of its own.
const Color fullShadowColour(30, 30, 160, 255);
// The sky's pictures, each of its own colour.
const struct {
  const char* name;
  Color colour;
} skyPictures[] = {
    {"top", Color(250, 250, 0, 255)},   {"bottom", Color(90, 90, 90, 255)}, {"left", Color(0, 250, 250, 255)},
    {"right", Color(250, 0, 250, 255)}, {"front", Color(0, 120, 0, 255)},   {"back", Color(120, 0, 0, 255)},
};

// A slab of cubes of the picture "flat.png", 4 high (top at y = 4), over
// x from -32 to 32 and z from 0 to 64: one zone per region of 16; with a
// script object of type 0 at `object` when it is given; with `tower`, a
// block from (6, 5, 6) to (12, 15, 12) hovering over it (a zone through the
// plane of a face casts nothing on it) and the static shadows computed.
std::string flatWorldBytes(const Float3* object = nullptr, bool tower = false) {
  CubeTypeManager types;
  WorldIndexator table(types, 16.f, 1.f);
  testing::internal::CaptureStdout();
  types.addCubeType({"flat.png", "flat.png", "flat.png", "flat.png", "flat.png", "flat.png"}, 1, 1, 1, true);
  for (int rx = -2; rx < 2; ++rx)
    for (int rz = 0; rz < 4; ++rz)
      EXPECT_TRUE(table.addCubeZone(CubeZone(0, Float3(rx * 16 + 8.f, 2.f, rz * 16 + 8.f), Float3(16.f, 4.f, 16.f))));
  if (object != nullptr) {
    EXPECT_TRUE(table.addObject(CustomObject(*object, 0)));
  }
  if (tower) {
    EXPECT_TRUE(table.addCubeZone(CubeZone(0, Float3(9.f, 10.f, 9.f), Float3(6.f, 10.f, 6.f))));
    table.computeAllShadows();
  }
  testing::internal::GetCapturedStdout();
  BinaryWriter out;
  std::string problem;
  EXPECT_TRUE(IndexedWorld::writeWorld(out, table, problem)) << problem;
  return std::string(out.data.begin(), out.data.end());
}

void writeSolid(const TempDir& dir, const std::string& name, Color colour) {
  EXPECT_TRUE(writePicture(dir.write(name, ""), 8, 8, false, [colour](int, int) { return colour; }));
}

// The flat game with a script of the test's own (see GameFolder), without
// multisampling; `settings` go into the configuration's bool group.
class FlatGame {
 public:
  explicit FlatGame(const std::string& script, const std::string& settings = "", const Float3* object = nullptr,
                    bool tower = false)
      : folder(script) {
    const TempDir& dir = folder.dir;
    dir.write("world.dat", flatWorldBytes(object, tower));
    writeSolid(dir, "cube_textures/flat.png", slabColour);
    writeSolid(dir, "cube_shadowed_textures/flat.png", fullShadowColour);
    writeSolid(dir, "water.png", waterColour);
    writeSolid(dir, "water_sub.png", Color(0, 0, 80, 255));
    for (const auto& picture : skyPictures) writeSolid(dir, std::string("sky/") + picture.name + ".png", picture.colour);
    dir.write("world.xml",
              "<config><double><size_one_cube>1</size_one_cube></double>"
              "<int><size_one_region>16</size_one_region></int>"
              "<string><skybox_directory>sky</skybox_directory></string>"
              "<bool><disable_multisampling>true</disable_multisampling>" +
                  settings + "</bool></config>");
  }
  const std::string& path() const { return folder.path(); }
  std::string file(const std::string& name) const { return folder.dir.file(name); }
  GameFolder folder;
};

// A script that drops the player onto the slab at (x, z), looking along -z
// from a camera 30 behind (higher up for a pitch below 0), and draws the
// world every frame; while "y" is held it prints where the player is.
std::string onTheSlab(float z = 16.5f, float x = 0.5f, int pitch = 0) {
  return "function lua_onInitGame() setPlayerPosition(" + std::to_string(x) + ", 4.5, " + std::to_string(z) +
         ") setCameraAngleAndDistance(" + std::to_string(pitch) + ", 0, 30) end\n"
    "function lua_loop()\n"
    "  clearBackground() draw3DWorld() draw2DWorld()\n"
    "  if getKey('y') == 1 then\n"
    "    local x, y, z = getPlayerPosition()\n"
    "    local pitch, yaw = getCameraAngleAndDistance()\n"
    "    print('at ' .. x .. ' ' .. y .. ' ' .. z .. ' yaw ' .. yaw .. ' editor ' .. isEditorMode())\n"
    "  end\n"
    "  sentinel()\n"
    "end\n";
}

// Standing on the slab: a frame's fall above its top at most.
bool onTop(float y) { return y >= 4.f && y < 4.2f; }

// What the script last printed after "at ": x, y, z, yaw, editor flag.
struct Report {
  float x = NAN, y = NAN, z = NAN, yaw = NAN;
  int editor = -1;
};
Report lastReport(const std::string& out) {
  Report report;
  const size_t at = out.rfind("lua print: at ");
  if (at == std::string::npos) return report;
  std::istringstream line(out.substr(at + 14));
  std::string word;
  line >> report.x >> report.y >> report.z >> word >> report.yaw >> word >> report.editor;
  return report;
}

class WorldTest : public testing::Test {
 protected:
  void start(const std::string& script, const std::string& settings = "",
             const std::vector<std::string>& env = {}, bool tower = false) {
    game_.reset(new FlatGame(script, settings, nullptr, tower));
    game.reset(new GameProcess(game_->path(), {}, env));
    ASSERT_TRUE(game->waitForOutput("================ Initialized, first draw ...\n")) << game->out() << game->err();
    ASSERT_FALSE(game->waitForWindow().empty()) << game->err();
  }
  // Where the player is once everything sent so far has been handled.
  Report report() {
    EXPECT_TRUE(passSentinel(*game)) << game->out();
    return lastReport(game->out());
  }
  // The report once the player stands on the slab (it falls half a unit first).
  Report landed() {
    Report last;
    for (int tries = 0; tries < 20 && !onTop(last.y); ++tries) last = report();
    EXPECT_TRUE(onTop(last.y)) << "on the slab: " << last.y;
    return last;
  }
  void hold(const std::string& key, int milliseconds) {
    game->keyDown(key);
    usleep(milliseconds * 1000);
    game->keyUp(key);
  }
  void quit() {
    game->closeWindow();
    EXPECT_EQ(0, game->waitForExit()) << game->err();
  }
  std::unique_ptr<FlatGame> game_;
  std::unique_ptr<GameProcess> game;
};

TEST_F(WorldTest, WalkingForwardGoesAlongMinusZAtYawZeroAndTheEditorKeyStopsThePlayer) {
  ASSERT_NO_FATAL_FAILURE(start(onTheSlab(56.5f)));
  const Report standing = landed();
  EXPECT_EQ(0.f, standing.yaw);
  EXPECT_EQ(0, standing.editor);

  hold("e", 500);
  const Report walked = report();
  EXPECT_LT(walked.z, standing.z - 5) << "about 50 units a second";
  EXPECT_NEAR(standing.x, walked.x, 0.01f);
  EXPECT_TRUE(onTop(walked.y)) << walked.y;
  EXPECT_EQ(0.f, walked.yaw);

  game->key("A");  // either case toggles the editor
  EXPECT_EQ(1, report().editor);
  hold("e", 300);
  const Report still = report();
  EXPECT_EQ(walked.z, still.z) << "the player stands still while the editor is on";
  game->key("a");
  EXPECT_EQ(0, report().editor);
  quit();
}

// Space held for 0.15 s, a fraction of a jump: one jump, one jump sound.
TEST_F(WorldTest, SpaceJumpsOnceWithOneJumpSound) {
  TempDir sound;
  const std::string recording = sound.file("out.wav");
  const std::string config = sound.write("alsoft.conf", "[general]\ndrivers=wave\n[wave]\nfile=" + recording + "\n");
  ASSERT_NO_FATAL_FAILURE(start(onTheSlab() +
            "local highest = 0\n"
            "local plainLoop = lua_loop\n"
            "function lua_loop() local x, y = getPlayerPosition() if y > highest then highest = y end\n"
            "  if getKey('h') == 1 then print('highest ' .. highest) end plainLoop() end\n",
        "", {"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + config}));
  landed();
  hold("space", 150);
  usleep(1500000);  // up and down again
  EXPECT_TRUE(onTop(report().y)) << "landed";
  game->keyDown("h");
  ASSERT_TRUE(game->waitForOutput("lua print: highest ")) << game->out();
  game->keyUp("h");
  const std::string out = game->out();
  const float highest = std::stof(out.substr(out.find("lua print: highest ") + 19));
  // 0.0125 a sub-step, less 0.000003 each: about 26 units up.
  EXPECT_NEAR(4.f + 26.f, highest, 2.f);
  quit();

  const Recording heard = readRecording(recording);
  const Recording jump = readRecording(std::string(CUBEWRIGHT_SOURCE_DIR) + "/game/sound/jump.wav");
  ASSERT_EQ("", heard.problem);
  ASSERT_EQ("", jump.problem);
  // Loud for as long as the sound is loud, each against its own peak (the
  // mixer pans and scales it).
  const double heardSeconds = double(heard.framesAbove(0, 0.5f * heard.peak(0))) / heard.sampleRate;
  const double jumpSeconds = double(jump.framesAbove(0, 0.5f * jump.peak(0))) / jump.sampleRate;
  EXPECT_GT(heard.peak(0), 0.1f) << "heard at all";
  EXPECT_NEAR(jumpSeconds, heardSeconds, 0.3 * jumpSeconds) << "one jump sound, whole";
}

TEST_F(WorldTest, TheOptionsRowsActOnTheWorld) {
  ASSERT_NO_FATAL_FAILURE(start(onTheSlab()));
  game->key("Escape");
  game->click(100, 280);  // options
  game->click(400, 275);  // view distance: larger
  ASSERT_TRUE(game->waitForOutput("View distance: 1720\n")) << game->out();
  for (int click = 0; click < 30; ++click) game->click(300, 275);  // smaller, until it stops
  ASSERT_TRUE(waitUntil([&] { return count(game->out(), "View distance: ") == 31; }, 20)) << game->out();
  std::vector<float> distances;
  std::istringstream lines(game->out());
  for (std::string line; std::getline(lines, line);)
    if (line.compare(0, 15, "View distance: ") == 0) distances.push_back(std::stof(line.substr(15)));
  ASSERT_EQ(31u, distances.size());
  EXPECT_LT(distances[1], distances[0]);
  EXPECT_LE(distances.back(), 410.f);
  EXPECT_GT(distances.back(), 400.f);
  EXPECT_EQ(distances[29], distances[30]) << "once at or below 410 it stays";

  const int loaded = count(game->out(), "Loaded ");
  game->click(300, 325);  // shadows off: every region is built again
  game->click(400, 375);  // reversed mouse on
  ASSERT_TRUE(game->waitForOutput("isReverseMouseYCamera: 1\n")) << game->out();
  game->click(300, 425);  // progressive loading off
  ASSERT_TRUE(game->waitForOutput("Set optimizsation world load progressive: 0\n")) << game->out();
  EXPECT_TRUE(waitUntil([&] { return count(game->out(), "Loaded ") > loaded; }, 5)) << game->out();
  quit();
}

// The player's and the world's functions, read back in one frame.
TEST_F(WorldTest, PlayerAndWorldFunctionsActAndAnswerInTheScriptsUnits) {
  FlatGame flat(
      "function lua_loop()\n"
      "  setPlayerSpeed(100, -50, 25)\n"
      "  local f, v, s = getPlayerSpeed() print('speeds ' .. f .. ' ' .. v .. ' ' .. s)\n"
      "  setPlayerMovementFly()\n"
      "  f, v, s = getPlayerSpeed() print('flying ' .. f .. ' ' .. v .. ' ' .. s .. ' ' .. getPlayerMovementType())\n"
      "  print('cubes ' .. isCollidingPoint(0, 2, 20) .. ' ' .. isCollidingPoint(0, 10, 20) .. ' ' ..\n"
      "        isCollidingPoint(0, 2, -20))\n"
      "  setCameraAngleAndDistance(-30, 200, -5)\n"
      "  local pitch, yaw, distance = getCameraAngleAndDistance()\n"
      "  print('camera ' .. pitch .. ' ' .. yaw .. ' ' .. distance .. ' editor ' .. isEditorMode())\n"
      "  quitGame()\n"
      "end\n");
  GameProcess run(flat.path());
  ASSERT_EQ(0, run.waitForExit()) << run.err();
  const std::string out = run.out();
  EXPECT_NE(std::string::npos, out.find("lua print: speeds 100 -50 25\n")) << out;
  EXPECT_NE(std::string::npos, out.find("lua print: flying 0 0 0 2\n")) << out;
  EXPECT_NE(std::string::npos, out.find("lua print: cubes 1 0 0\n")) << out;
  EXPECT_NE(std::string::npos, out.find("lua print: camera -30 200 0 editor 0\n")) << "the distance stays at 0 or more";
}

// The state the save and load scripts set and print, frame by frame.
const std::string savegameScript =
    "frame = 0\n"
    "function lua_loop()\n"
    "  frame = frame + 1\n"
    "  clearBackground() draw3DWorld()\n"
    "  if frame == 3 then setPlayerMovementFly() setPlayerPosition(3, 40, -7)\n"
    "    setCameraAngleAndDistance(-20, 35, 30) setGlobalVar('coins', 42) SAVE end\n"
    "  if frame == 6 then setPlayerMovementNone() setPlayerPosition(0, 60, 0)\n"
    "    setCameraAngleAndDistance(10, -80, 30) setGlobalVar('extra', 1) setGlobalVar('coins', 7) LOAD end\n"
    "  if frame == 9 then\n"
    "    local x, y, z = getPlayerPosition() local pitch, yaw = getCameraAngleAndDistance()\n"
    "    print('state ' .. x .. ' ' .. y .. ' ' .. z .. ' ' .. pitch .. ' ' .. yaw .. ' ' .. getPlayerMovementType()\n"
    "      .. ' ' .. getGlobalVar('coins') .. ' ' .. getGlobalVar('extra'))\n"
    "    quitGame()\n"
    "  end\n"
    "end\n";

std::string withCalls(const std::string& save, const std::string& load) {
  std::string script = savegameScript;
  script.replace(script.find("SAVE"), 4, save);
  script.replace(script.find("LOAD"), 4, load);
  return script;
}

std::string stateLine(const std::string& out) {
  const size_t at = out.find("lua print: state ");
  return at == std::string::npos ? "" : out.substr(at + 17, out.find('\n', at) - at - 17);
}

TEST_F(WorldTest, ASaveThenALoadRestoresThePlayerAndReplacesTheGlobalVariables) {
  // Asked for in one frame, the load comes first: the file does not exist
  // yet, so that load passes in silence and only the later one is done.
  FlatGame flat(withCalls("saveGame() loadGame()", "loadGame()"));
  GameProcess run(flat.path());
  ASSERT_EQ(0, run.waitForExit()) << run.err();
  const std::string out = run.out();
  EXPECT_EQ(1, count(out, "Loading game from file world.dat.savegame\n")) << out;
  EXPECT_LT(out.find("Saving game into file world.dat.savegame\n"),
            out.find("Loading game from file world.dat.savegame\n"));
  // Flying without keys keeps the player where the savegame put it.
  EXPECT_EQ("3 40 -7 -20 35 2 42 0", stateLine(run.out())) << run.out();
  EXPECT_EQ(24u + 4 + 4 + 5 + 4, readFile(flat.file("world.dat.savegame")).size());
}

TEST_F(WorldTest, ADamagedSavegameChangesNothing) {
  BinaryWriter record;
  for (float number : {1.f, 2.f, 3.f, 0.f, 0.f}) record.writeFloat(number);
  const std::string good(record.data.begin(), record.data.end());
  auto int32 = [](int32_t value) {
    BinaryWriter out;
    out.writeInt32(value);
    return std::string(out.data.begin(), out.data.end());
  };
  BinaryWriter nan;
  nan.writeFloat(std::numeric_limits<float>::quiet_NaN());
  const struct {
    const char* what;
    std::string bytes;
    const char* problem;
  } cases[] = {
      {"a key longer than the file", good + int32(0) + int32(1) + int32(50) + "coins", "key length 50 exceeds"},
      {"a movement type of 7", good + int32(7) + int32(0), "player movement type 7 is not 0 to 3"},
      {"a position that is not a number", std::string(nan.data.begin(), nan.data.end()) + good.substr(4) + int32(0),
       "player position x is not a finite number"},
  };
  for (const auto& c : cases) {
    FlatGame flat(withCalls("", "loadGame('bad.sav')"));
    flat.folder.dir.write("bad.sav", c.bytes);
    GameProcess run(flat.path());
    ASSERT_EQ(0, run.waitForExit()) << c.what << run.err();
    EXPECT_NE(std::string::npos, run.out().find("!!! ERROR !!! the game was not loaded (bad.sav: ")) << run.out();
    EXPECT_NE(std::string::npos, run.out().find(c.problem)) << c.what << "\n" << run.out();
    EXPECT_EQ("0 60 0 10 -80 3 7 1", stateLine(run.out())) << c.what << ": the state set just before the load";
  }
}

// The world runs its script objects: type 0 loaded once, managed and drawn
// every frame, filed under the region it was moved to; a move the world
// cannot hold ends the game naming the type and the position.
TEST_F(WorldTest, ScriptObjectsAreManagedDrawnAndFiledThroughTheWorld) {
  const Float3 object(0.5f, 6.f, 20.f);
  const std::string script =
      "function lua_getNbObjects() return 1 end\n"
      "function lua_load_0() print('load 0') end\n"
      "function lua_unload_0() print('unload 0') end\n"
      "managed, drawn = 0, 0\n"
      "function lua_manage_0()\n"
      "  managed = managed + 1\n"
      "  local x, y, z = getCurrentObjectPosition()\n"
      "  if managed == 3 then setCurrentObjectPosition(MOVE) end\n"
      "  if managed == 8 then print('at ' .. x .. ' ' .. y .. ' ' .. z .. ' drawn ' .. drawn) quitGame() end\n"
      "end\n"
      "function lua_draw_0() drawn = drawn + 1 end\n"
      "function lua_loop() clearBackground() draw3DWorld() end\n";
  auto withMove = [&](const std::string& move) {
    std::string text = script;
    return text.replace(text.find("MOVE"), 4, move);
  };
  FlatGame flat(withMove("x + 40, y, z"), "", &object);
  GameProcess run(flat.path());
  ASSERT_EQ(0, run.waitForExit()) << run.err();
  EXPECT_EQ(1, count(run.out(), "lua print: load 0\n")) << run.out();
  EXPECT_NE(std::string::npos, run.out().find("lua print: at 40.5 6 20 drawn 7\n")) << run.out();
  EXPECT_NE(std::string::npos, run.out().find("lua print: unload 0\n"));

  FlatGame far(withMove("1e30, 0, 0"), "", &object);
  GameProcess refused(far.path());
  EXPECT_EQ(1, refused.waitForExit());
  EXPECT_NE(std::string::npos,
            refused.err().find("a script object of type 0 was moved to (1e+30, 0, 0), where the world cannot hold it"))
      << refused.err();
}

// An object moved outside its lua_manage (here in lua_draw_0, where the
// object managed last is still the current one) is filed under its new
// region at the next maintenance: the editor's save writes it there.
TEST_F(WorldTest, AnObjectMovedWhileDrawnIsFiledUnderItsNewRegionAndSavedThere) {
  const Float3 object(0.5f, 6.f, 20.f);
  FlatGame flat("function lua_getNbObjects() return 1 end\n"
                "function lua_load_0() end function lua_unload_0() end function lua_manage_0() end\n"
                "drawn = 0\n"
                "function lua_draw_0()\n"
                "  drawn = drawn + 1\n"
                "  if drawn == 3 then\n"
                "    local x, y, z = getCurrentObjectPosition() setCurrentObjectPosition(x + 40, y, z)\n"
                "  end\n"
                "  if drawn == 6 then print('drawn 6') end\n"
                "end\n"
                "function lua_loop() clearBackground() draw3DWorld() draw2DWorld() sentinel() end\n",
                "", &object);
  GameProcess run(flat.path());
  ASSERT_TRUE(run.waitForOutput("lua print: drawn 6\n")) << run.out() << run.err();
  run.key("a");
  run.key("s");
  ASSERT_TRUE(run.waitForOutput("==== World saved to file\n")) << run.out();
  run.closeWindow();
  ASSERT_EQ(0, run.waitForExit()) << run.err();

  const std::string bytes = readFile(flat.file("world.dat"));
  CubeTypeManager types;
  WorldIndexator table(types, 16.f, 1.f);
  BinaryReader in("world.dat", reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  ASSERT_NO_THROW(IndexedWorld::readWorld(in, table));
  const Float3 moved(40.5f, 6.f, 20.f);
  size_t objects = 0;
  for (const auto& region : table.tableRegions) objects += region->objects.size();
  EXPECT_EQ(1u, objects);
  ASSERT_TRUE(table.isInTable(table.regionIndexOf(moved))) << "the table reaches the object's new region";
  const auto& there = table.getRegion(table.regionIndexOf(moved)).objects;
  ASSERT_EQ(1u, there.size()) << "the object is saved in the region of its new position";
  EXPECT_EQ(moved, there[0]->position);
}

// The colour of a screenshot's pixel.
Color pixelAt(const std::string& picture, int x, int y) {
  const std::string at = "p{" + std::to_string(x) + "," + std::to_string(y) + "}";
  const std::string text = commandOutput({"convert", picture, "-format",
                                          "%[fx:round(255*" + at + ".r)] %[fx:round(255*" + at +
                                              ".g)] %[fx:round(255*" + at + ".b)]",
                                          "info:"});
  int r = -1, g = -1, b = -1;
  std::sscanf(text.c_str(), "%d %d %d", &r, &g, &b);
  return Color(r, g, b, 255);
}

bool near(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

// Looking along -z from 14 units up, over the slab's near edge: the sky's
// picture ahead above the horizon, the slab under the camera, the water
// beyond the slab's far edge.
TEST_F(WorldTest, ScreenshotShowsSkyGroundAndWaterWhereTheyBelong) {
  ASSERT_NO_FATAL_FAILURE(start(onTheSlab(), "<enable_water>true</enable_water>"));
  landed();
  const std::string shot = game_->file("shot.png");
  ASSERT_TRUE(game->screenshot(shot));
  const struct {
    const char* what;
    int x, y;
    Color colour;
  } expected[] = {
      // The skybox shows each picture on the side opposite its slot: ahead
      // (-z) the one given third, "left".
      {"sky ahead", 400, 100, skyPictures[2].colour},
      {"sky to the left (-x)", 2, 100, skyPictures[5].colour},
      {"the slab under the camera", 400, 585, slabColour},
      {"water beyond the slab", 150, 330, waterColour},
  };
  for (const auto& e : expected) {
    const Color seen = pixelAt(shot, e.x, e.y);
    EXPECT_TRUE(near(e.colour, seen)) << e.what << ": " << int(seen.r) << "," << int(seen.g) << "," << int(seen.b);
  }
  quit();
}

// A script object drawing a cube of edge 6 whose material is pure red
// diffuse, with the default ambient colour.
const char* const redCubeObj =
    "mtllib red.mtl\nusemtl red\n"
    "v -3 -3 -3\nv 3 -3 -3\nv 3 3 -3\nv -3 3 -3\nv -3 -3 3\nv 3 -3 3\nv 3 3 3\nv -3 3 3\n"
    "f 5 6 7 8\nf 2 1 4 3\nf 6 2 3 7\nf 1 5 8 4\nf 8 7 3 4\nf 1 2 6 5\n";
const char* const redCubeScript =
    "function lua_getNbObjects() return 1 end\n"
    "function lua_load_0() cube = load3DModel('red.obj') end\n"
    "function lua_unload_0() unload3DModel(cube) end\n"
    "function lua_manage_0() end\n"
    "function lua_draw_0() draw3DModel(cube) end\n";

// The sun stands far up towards -x and -z: a model's top face, turned to it,
// shows the model's colour; its face towards +z, turned away, only the
// ambient part of it. The cube hovers to the left of the player, between it
// and the camera's look along -z from above.
TEST_F(WorldTest, AModelsFaceTurnedToTheSunShowsItsColourBrighterThanItsShadedFace) {
  const Float3 object(-8.f, 9.f, 10.f);
  game_.reset(new FlatGame(std::string(redCubeScript) + onTheSlab(16.5f, 0.5f, -50), "", &object));
  game_->folder.dir.write("red.obj", redCubeObj);
  game_->folder.dir.write("red.mtl", "newmtl red\nKd 1 0 0\n");
  game.reset(new GameProcess(game_->path()));
  ASSERT_TRUE(passSentinel(*game)) << game->out() << game->err();
  landed();
  const std::string shot = game_->file("cube.png");
  ASSERT_TRUE(game->screenshot(shot));
  const Color top = pixelAt(shot, 327, 268), front = pixelAt(shot, 327, 303);
  EXPECT_GT(top.r, 180) << "the top face is clearly red: " << top;
  EXPECT_LT(top.g, 60) << top;
  EXPECT_LT(top.b, 60) << top;
  EXPECT_GT(top.r, front.r + 100) << "the face turned away is darker: " << front;
  quit();
}

// How many pixels of the window (800 x 600 at the screen's top left) show
// the full-shadow picture, and how many show the slab darkened by a shadow
// triangle (the slab's hue, darker).
struct ShadowPixels {
  int fullShadow = 0, partShadow = 0;
};
ShadowPixels countShadowPixels(const std::string& shot) {
  testing::internal::CaptureStdout();
  const PixelBlock picture = decodeImage(shot, false);
  testing::internal::GetCapturedStdout();
  ShadowPixels counts;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const unsigned char* p = picture.pixel(x, y);
      const Color seen(p[0], p[1], p[2], 255);
      if (near(seen, fullShadowColour)) ++counts.fullShadow;
      const bool slabHue = std::abs(p[0] * 60 - p[1] * 200) <= 600 && p[1] == p[2];
      if (slabHue && p[0] >= 40 && p[0] <= 170) ++counts.partShadow;
    }
  return counts;
}

// A block over the slab, its shadows computed: its faces turned away from
// the light (towards +x and +z, facing the camera) show the full-shadow
// picture, and its shadow darkens the slab. Shadows off in the options takes
// the shadow triangles away; the faces turned away keep their picture.
TEST_F(WorldTest, ShadowsShowOnFacesTurnedAwayAndOnTheSlabBesideABlock) {
  // The player beside the block, seen from above and behind.
  ASSERT_NO_FATAL_FAILURE(start(onTheSlab(20.5f, -6.5f, -50), "", {}, true));
  landed();
  const std::string withShadows = game_->file("with.png");
  ASSERT_TRUE(game->screenshot(withShadows));
  const ShadowPixels on = countShadowPixels(withShadows);
  EXPECT_GT(on.fullShadow, 500) << "the block's face towards the camera";
  EXPECT_GT(on.partShadow, 100) << "the block's shadow on the slab";

  game->key("Escape");
  game->click(100, 280);  // options
  const int loaded = count(game->out(), "Loaded ");
  game->click(300, 325);  // shadows off: every region is built again
  ASSERT_TRUE(waitUntil([&] { return count(game->out(), "Loaded ") > loaded; }, 10)) << game->out();
  game->key("Escape");
  game->key("Escape");
  EXPECT_TRUE(passSentinel(*game));
  const std::string withoutShadows = game_->file("without.png");
  ASSERT_TRUE(game->screenshot(withoutShadows));
  const ShadowPixels off = countShadowPixels(withoutShadows);
  EXPECT_GT(off.fullShadow, 500);
  EXPECT_EQ(0, off.partShadow);
  quit();
}

}  // namespace
