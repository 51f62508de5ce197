// The in-game editor, run as a user would: real X input (keys held with
// keydown and keyup; the test display repeats a key only after a minute, so a
// held key stays down), the world saved to its file and read back by the world
// tool and the reader; and a script's interactive cube creation.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "src/world/CubeTypeManager.h"
#include "src/world/IndexedWorld.h"
#include "src/world/WorldIndexator.h"
#include "support/BinaryReader.h"
#include "support/BinaryWriter.h"
#include "tests/common/GameFolder.h"
#include "tests/common/GameProcess.h"
#include "tests/common/ImageWriters.h"

namespace {

namespace fs = std::filesystem;

// A zone as the file holds it.
struct SavedZone {
  Float3 centre, size;
  int type;
};

// Cube types of the demo's grass pictures (one unless told) and a slab of
// type 0 below y = 0 over x and z from 0 to 16 (region (0, -1, 0)), regions
// of 16 cubes of 1.
std::string editorWorldBytes(int typeCount = 1) {
  CubeTypeManager types;
  WorldIndexator table(types, 16.f, 1.f);
  testing::internal::CaptureStdout();
  for (int i = 0; i < typeCount; ++i)
    types.addCubeType({"grass.png", "grass.png", "grass.png", "grass.png", "grass.png", "grass.png"}, 1, 1, 1, true);
  EXPECT_TRUE(table.addCubeZone(CubeZone(0, Float3(8.f, -0.5f, 8.f), Float3(16.f, 1.f, 16.f))));
  testing::internal::GetCapturedStdout();
  BinaryWriter out;
  std::string problem;
  EXPECT_TRUE(IndexedWorld::writeWorld(out, table, problem)) << problem;
  return std::string(out.data.begin(), out.data.end());
}

// The zones of a world file, in file order.
std::vector<SavedZone> savedZones(const std::string& path) {
  const std::string bytes = readFile(path);
  CubeTypeManager types;
  WorldIndexator table(types, 16.f, 1.f);
  BinaryReader in(path, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  std::vector<SavedZone> zones;
  try {
    IndexedWorld::readWorld(in, table);
  } catch (const FileFormatError& error) {
    ADD_FAILURE() << error.what();
    return zones;
  }
  for (const auto& region : table.tableRegions)
    for (const CubeZone& zone : region->cubeZones) zones.push_back({zone.position, zone.size, zone.id});
  return zones;
}

// The script objects of a world file: type and position, in file order.
struct SavedObject {
  int type;
  Float3 position;
  bool operator==(const SavedObject& o) const { return type == o.type && position == o.position; }
};

std::ostream& operator<<(std::ostream& out, const SavedObject& o) {
  return out << "{type " << o.type << " at (" << o.position.x() << ", " << o.position.y() << ", " << o.position.z()
             << ")}";
}

std::vector<SavedObject> savedObjects(const std::string& path) {
  const std::string bytes = readFile(path);
  CubeTypeManager types;
  WorldIndexator table(types, 16.f, 1.f);
  BinaryReader in(path, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  std::vector<SavedObject> objects;
  try {
    IndexedWorld::readWorld(in, table);
  } catch (const FileFormatError& error) {
    ADD_FAILURE() << error.what();
    return objects;
  }
  for (const auto& region : table.tableRegions)
    for (const auto& object : region->objects) objects.push_back({object->type, object->position});
  return objects;
}

bool holds(const std::vector<SavedZone>& zones, const Float3& centre, const Float3& size) {
  for (const SavedZone& zone : zones)
    if (zone.centre == centre && zone.size == size) return true;
  return false;
}

// A script that draws the world every frame; extra lines go into lua_loop.
std::string drawingScript(const std::string& loopExtra = "") {
  return "function lua_getNbObjects() return 0 end\n"
         "function lua_loop() clearBackground() draw3DWorld() draw2DWorld() " +
         loopExtra + " sentinel() end\n";
}

class EditorTest : public testing::Test {
 protected:
  void start(const std::string& script, const std::vector<std::string>& args = {}) {
    folder.reset(new GameFolder(script));
    folder->dir.write("world.dat", editorWorldBytes(worldCubeTypes));
    game.reset(new GameProcess(folder->path(), args));
    ASSERT_TRUE(game->waitForOutput("================ Initialized, first draw ...\n")) << game->out() << game->err();
    ASSERT_FALSE(game->waitForWindow().empty()) << game->err();
  }
  // Everything sent so far has been handled.
  void handled() { ASSERT_TRUE(passSentinel(*game)) << game->out(); }
  void keys(const std::vector<std::string>& names) {
    for (const std::string& name : names) game->key(name);
  }
  // `names` typed while `heldKey` is down, each seen with it held.
  void keysHolding(const std::string& heldKey, const std::vector<std::string>& names) {
    // The keys typed before must be handled first: a frame handles its keys
    // after taking in all its events, so they would see the key held too.
    handled();
    game->keyDown(heldKey);
    handled();
    keys(names);
    handled();
    game->keyUp(heldKey);
  }
  void saveAndQuit() {
    const int saved = count(game->out(), "==== World saved to file\n");
    game->key("s");
    ASSERT_TRUE(waitUntil([&] { return count(game->out(), "==== World saved to file\n") > saved; }, 20))
        << game->out();
    game->closeWindow();
    EXPECT_EQ(0, game->waitForExit()) << game->err();
  }
  std::string file(const std::string& name) const { return folder->dir.file(name); }

  std::unique_ptr<GameFolder> folder;
  std::unique_ptr<GameProcess> game;
  int worldCubeTypes = 1;  // in the world the game starts with
};

// Quadrant 0: Left is +x, Up is +z, Page Up is +y.
TEST_F(EditorTest, AZonePlacedWithTheKeysIsSavedAndSplitAtRegionBorders) {
  ASSERT_NO_FATAL_FAILURE(start(drawingScript()));
  keys({"a", "space", "Left", "Left", "Left", "Prior", "Prior", "Up", "space"});
  // From (-2, 0, 0) to (18, 1, 1): the second corner half a region (8) away twice, then 4 more.
  keys({"i", "Right", "Right", "space"});
  ASSERT_NO_FATAL_FAILURE(keysHolding("F2", {"Left", "Left"}));
  keys({"Left", "Left", "Left", "Left", "Prior", "Up", "space"});
  ASSERT_NO_FATAL_FAILURE(saveAndQuit());

  const std::string info = commandOutput({CUBEWRIGHT_WORLD_TOOL, "info", file("world.dat")});
  EXPECT_NE(std::string::npos, info.find("zones: 5\n")) << info;
  const std::vector<SavedZone> zones = savedZones(file("world.dat"));
  EXPECT_TRUE(holds(zones, Float3(1.5f, 1.f, 0.5f), Float3(3.f, 2.f, 1.f))) << "3 x 2 x 1 cubes from the origin";
  EXPECT_TRUE(holds(zones, Float3(-1.f, 0.5f, 0.5f), Float3(2.f, 1.f, 1.f))) << "region -1 along x";
  EXPECT_TRUE(holds(zones, Float3(8.f, 0.5f, 0.5f), Float3(16.f, 1.f, 1.f))) << "region 0";
  EXPECT_TRUE(holds(zones, Float3(17.f, 0.5f, 0.5f), Float3(2.f, 1.f, 1.f))) << "region 1";
}

// V sets a script object on the ground of the cursor's column, whatever the
// cursor's height: here on the slab's edge (a lattice column is a corner of
// cubes), where it lands at the slab's top, y = 0. Beyond the slab a line
// says there is no ground and nothing is placed.
TEST_F(EditorTest, VPlacesAnObjectOnTheGroundBelowTheCursor) {
  ASSERT_NO_FATAL_FAILURE(start("function lua_getNbObjects() return 1 end\n"
                                "function lua_load_0() end function lua_unload_0() end\n"
                                "function lua_manage_0() end function lua_draw_0() end\n"
                                "function lua_loop() clearBackground() draw3DWorld() draw2DWorld() sentinel() end\n"));
  keys({"a", "Prior", "Prior", "Prior", "Left", "Left", "Left", "Left", "v"});
  ASSERT_TRUE(game->waitForOutput("Script object of type 0 placed at (4, 0, 0)\n")) << game->out();
  keys({"Right", "Right", "Right", "Right", "Right", "Right", "v"});
  ASSERT_TRUE(game->waitForOutput("No script object placed: no ground below the cursor's column (-2, 0)\n"))
      << game->out();
  ASSERT_NO_FATAL_FAILURE(saveAndQuit());
  EXPECT_EQ((std::vector<SavedObject>{{0, Float3(4.f, 0.f, 0.f)}}), savedObjects(file("world.dat")));
}

// After a drag of a quarter turn to the right the arrows turn with the view
// (quadrant 1: Up is -x), and "h" computes the cursor region's shadows.
TEST_F(EditorTest, AfterADragTheArrowsTurnAndHComputesShadows) {
  ASSERT_NO_FATAL_FAILURE(start(drawingScript()));
  keys({"a"});
  handled();
  usleep(1500000);  // the camera settles on the editor's view, looking along +z
  game->mouseMove(300, 300);
  game->mouseDown(1);
  for (int x = 310; x <= 390; x += 10) game->mouseMove(x, 300);
  handled();
  game->mouseUp(1);
  // Quadrant 1: Down is +x, Up is -x, Left is +z. A 2 x 1 x 1 box from (2, 0, 0) to (0, 1, 1).
  keys({"Down", "Down", "space", "Up", "Up", "Prior", "Left", "space", "h"});
  ASSERT_TRUE(game->waitForOutput("Calculating shadows done.")) << game->out();
  ASSERT_NO_FATAL_FAILURE(saveAndQuit());
  const std::vector<SavedZone> zones = savedZones(file("world.dat"));
  EXPECT_TRUE(holds(zones, Float3(1.f, 0.5f, 0.5f), Float3(2.f, 1.f, 1.f))) << game->out();
  const std::string info = commandOutput({CUBEWRIGHT_WORLD_TOOL, "info", file("world.dat")});
  EXPECT_EQ(std::string::npos, info.find("shadows: 0 faces fully shadowed, 0 shadow triangles")) << info;
}

// The world file on a file system too full for a second copy: the save
// fails and the file keeps its bytes. Without the right to mount one, a
// directory where the new file would go makes the save fail the same way.
class FullDisk {
 public:
  explicit FullDisk(const std::string& dir) : mountPoint(dir) {
    fs::create_directories(dir);
    mounted = mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~FullDisk() {
    if (mounted) umount(mountPoint.c_str());
  }
  // Fills what is left once the world file is there.
  void fill() {
    if (!mounted) {
      fs::create_directories(mountPoint + "/world.dat.partial/in-the-way");
      return;
    }
    std::FILE* filler = std::fopen((mountPoint + "/filler").c_str(), "wb");
    const std::string block(4096, 'x');
    while (filler != nullptr && std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
    }
    if (filler != nullptr) std::fclose(filler);
  }
  std::string mountPoint;
  bool mounted = false;
};

TEST_F(EditorTest, ASaveThatCannotBeWrittenKeepsTheOldFile) {
  TempDir place;
  FullDisk disk(place.file("disk"));
  const std::string worldFile = disk.mountPoint + "/world.dat";
  {
    std::FILE* out = std::fopen(worldFile.c_str(), "wb");
    ASSERT_NE(nullptr, out);
    const std::string bytes = editorWorldBytes();
    ASSERT_EQ(bytes.size(), std::fwrite(bytes.data(), 1, bytes.size(), out));
    std::fclose(out);
  }
  disk.fill();
  RecordProperty("full_disk", disk.mounted ? "a full tmpfs of 64 KiB" : "a directory in the way of the new file");
  const std::string before = readFile(worldFile);
  ASSERT_NO_FATAL_FAILURE(start(drawingScript(), {"--world_dat", worldFile}));
  keys({"a", "space", "Left", "Prior", "Up", "space", "s"});
  ASSERT_TRUE(game->waitForOutput("!!! ERROR !!! the world was not saved")) << game->out();
  EXPECT_NE(std::string::npos, game->out().find(disk.mounted ? "No space left on device" : "in the way"))
      << game->out();
  game->closeWindow();
  EXPECT_EQ(0, game->waitForExit()) << game->err();
  EXPECT_EQ(before, readFile(worldFile));
  if (disk.mounted) {
    EXPECT_FALSE(fs::exists(worldFile + ".partial")) << "the partial file is removed";
  }
}

// The script starts a creation; the user moves its corner and presses
// Space; the script is told "done" once and creates the box, which "s" saves.
// The editor switched on halfway keeps the creation waiting.
TEST_F(EditorTest, AScriptsCubeCreationIsDoneOnceAndItsBoxIsSaved) {
  ASSERT_NO_FATAL_FAILURE(start(drawingScript(
      "if not started then started = true startCubeCreation(0.5, 0.5, 0.5) end\n"
      "local done, sx, sy, sz, cx, cy, cz = manageCubeCreation()\n"
      "if done == 1 then print('done ' .. sx .. ' ' .. sy .. ' ' .. sz .. ' ' .. cx .. ' ' .. cy .. ' ' .. cz)\n"
      "  createCube(sx, sy, sz, cx, cy, cz, 0) end\n")));
  handled();  // the creation has started
  // While the editor is on the creation waits: the keys are the editor's.
  keys({"Left", "Left", "a", "space", "Up", "Up"});
  handled();
  keys({"a", "Prior", "Up", "space", "e", "space"});
  handled();
  EXPECT_TRUE(game->waitForOutput("lua print: done 0 0 0 2 1 1\n")) << game->out();
  keys({"a"});
  ASSERT_NO_FATAL_FAILURE(saveAndQuit());
  EXPECT_EQ(1, count(game->out(), "lua print: done ")) << game->out();
  EXPECT_TRUE(holds(savedZones(file("world.dat")), Float3(1.f, 0.5f, 0.5f), Float3(2.f, 1.f, 1.f)));
}

// Escape while the cube type dialogue runs is the dialogue's: the main menu
// opens only at the next one ("q" in the main menu quits).
TEST_F(EditorTest, EscapeInTheCubeTypeDialogueOpensNoMenu) {
  ASSERT_NO_FATAL_FAILURE(start(drawingScript()));
  keys({"a"});
  ASSERT_NO_FATAL_FAILURE(keysHolding("F3", {"q"}));
  keys({"Escape", "q"});
  handled();
  EXPECT_TRUE(game->running()) << "no menu took the q";
  keys({"Escape", "q"});
  EXPECT_EQ(0, game->waitForExit()) << game->err();
}

// ---- The menu windows, with real clicks ----
// The "Menu" box is the top-right 100 x 30 of the 800 x 600 window. The root
// window opens at (100, 50), a window it opens at (150, 100), and so on (one
// too wide for the screen from there is moved left, under the same click);
// a row is clicked 20 pixels inside the window's left edge, where even a
// window not yet drawn (50 wide) takes it.

class EditorMenusTest : public EditorTest {
 protected:
  const Int2 root{100, 50}, child{150, 100}, grandchild{200, 150};

  // The root window opened, then `row` of each window in turn.
  void walk(const std::vector<std::pair<Int2, int>>& rows) {
    game->click(750, 15);
    for (const auto& row : rows) game->click(row.first.x() + 20, row.first.y() + 55 + 50 * row.second);
  }
  // The window whose corner is at `corner` dragged by its title bar by `by`,
  // out of the way of the windows that open later at the same place.
  void drag(const Int2& corner, const Int2& by) {
    game->mouseMove(corner.x() + 10, corner.y() + 10);
    game->mouseDown(1);
    game->mouseMove(corner.x() + 10 + by.x(), corner.y() + 10 + by.y());
    game->mouseUp(1);
  }
  void waitFor(const std::string& line) { ASSERT_TRUE(game->waitForOutput(line, 60)) << game->out(); }
  // "Save and load", "Save world into world.dat [s]", then the game closed.
  void saveByMenuAndQuit() {
    walk({{root, 7}, {child, 0}});
    ASSERT_NO_FATAL_FAILURE(waitFor("==== World saved to file\n"));
    game->closeWindow();
    EXPECT_EQ(0, game->waitForExit()) << game->err();
  }
};

// Cube type 2 chosen from the pictures, one region of ground generated (its
// top layer of the next type, 3), the nearest zone deleted, the world saved.
TEST_F(EditorMenusTest, SelectATypeGenerateARegionDeleteTheNearestAndSave) {
  worldCubeTypes = 3;
  ASSERT_NO_FATAL_FAILURE(start(drawingScript()));
  keys({"a"});
  handled();
  walk({{root, 1}, {child, 0}, {grandchild, 1}});  // "Cube aggregate types", "Select a cube type", "2"
  drag(grandchild, Int2(400, 300));
  walk({{root, 3}, {child, 4}, {root, 0}});  // "Generate landscapes", "Generate one region", the slab
  ASSERT_NO_FATAL_FAILURE(waitFor("Generate random at BasicVector<3,?(sizeof=4)> (0;0;0;) (type 0)"));
  drag(root, Int2(400, 200));
  walk({{root, 5}, {child, 1}});  // "Delete cubes and objects", "Delete the nearest cube or object in region [d]"
  drag(child, Int2(400, 100));
  ASSERT_NO_FATAL_FAILURE(saveByMenuAndQuit());

  // The slab from (-8, 0, -8) to (8, 1, 8) in its four regions, but for the
  // piece in the cursor's region.
  const std::vector<SavedZone> zones = savedZones(file("world.dat"));
  ASSERT_EQ(4u, zones.size()) << game->out();
  for (const SavedZone& zone : zones) {
    if (zone.centre == Float3(8.f, -0.5f, 8.f)) continue;  // the world's own slab
    EXPECT_EQ(2, zone.type);
    EXPECT_EQ(Float3(8.f, 1.f, 8.f), zone.size);
    EXPECT_NE(Float3(4.f, 0.5f, 4.f), zone.centre);
  }
}

// The height factor set to x4 in its option window, 8 x 8 regions of ground
// from a heightmap of grey 100 (100 x 4 / 10 + 1 = 41 cubes high), shadows of
// all regions, the world saved.
TEST_F(EditorMenusTest, ALandscapeFromTheHeightmapWithAnOptionAndShadowsIsSaved) {
  worldCubeTypes = 2;
  ASSERT_NO_FATAL_FAILURE(start(drawingScript()));
  ASSERT_TRUE(writePicture(file("world_heightmap.png"), 8, 8, false, [](int, int) { return Color(100, 100, 100, 255); }));
  keys({"a"});
  handled();
  // "Generate landscapes", "Configure heightmap height factor" over it, "x4 (big)".
  walk({{root, 3}, {child, 2}, {root, 2}});
  game->click(child.x() + 20, child.y() + 55 + 50 * 5);  // "Generate 8x8 regions, ..."
  ASSERT_NO_FATAL_FAILURE(waitFor("... Generate random full world done."));
  drag(child, Int2(500, 400));
  walk({{root, 6}, {child, 1}});  // "Shadows calculation", "calculate shadows all regions [F2+h]"
  ASSERT_NO_FATAL_FAILURE(waitFor("... calculating shadows done."));
  drag(child, Int2(450, 200));
  ASSERT_NO_FATAL_FAILURE(saveByMenuAndQuit());

  // Each region: its body in three pieces at the region borders 16 and 32,
  // its top layer from 40 to 41; and the world's own slab.
  const std::string info = commandOutput({CUBEWRIGHT_WORLD_TOOL, "info", file("world.dat")});
  EXPECT_NE(std::string::npos, info.find("zones: 257\n")) << info;
  EXPECT_EQ(std::string::npos, info.find("shadows: 0 faces fully shadowed")) << info;
  EXPECT_TRUE(holds(savedZones(file("world.dat")), Float3(-56.f, 40.5f, 56.f), Float3(16.f, 1.f, 16.f)));
}

}  // namespace
