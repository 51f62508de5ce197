// The editor without a window: its keys and mouse, the camera it steers,
// its commands on the world table, saving and loading, the menu seam and
// the script's cube creation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "EditorTestHelpers.h"
#include "src/editor/CubeTypeDialogue.h"
#include "src/editor/Editor3D.h"
#include "src/editor/EditorDirections.h"
#include "src/world/IndexedWorld.h"
#include "support/GLManager.h"
#include "support/KeyboardManager.h"
#include "support/Scene3D.h"
#include "support/SpriteManager.h"
#include "tests/common/TempDir.h"

namespace {

const int F2 = 257, F3 = 258, wheelUp = 3, wheelDown = 4;

// An editor over a table of `typeCount` cube types and regions of
// `cubesPerRegion` cubes, in a view of 800 x 600, saving to a temporary file.
class EditorTest : public testing::Test {
 protected:
  explicit EditorTest(int typeCount = 1, int cubesPerRegion = 16)
      : world(typeCount, cubesPerRegion),
        sprites("whiteTexture.png"),
        editor(world.table, cubesPerRegion, dir.file("world.dat"),
               EditorDevices{scene, keys, buttons, viewSize, sprites}, nullptr, nullptr) {}

  // A key typed while `held` are held down; what it printed.
  std::string type(int key, std::initializer_list<int> held = {}, int objectTypeCount = 0) {
    for (int h : held) keys[h] = true;
    const std::string out = printed([&] { editor.onKey(key, objectTypeCount); });
    for (int h : held) keys[h] = false;
    return out;
  }
  void typeTimes(int key, int times, std::initializer_list<int> held = {}) {
    for (int i = 0; i < times; ++i) type(key, held);
  }
  void mouse(int x, int y, int button, int kind) { editor.onMouse(MouseEvent{x, y, button, kind}, 0); }
  // A drag of the left button by dx pixels, then the frame's camera update.
  void dragRight(int dx) {
    buttons[0] = true;  // pressed in the same frame as the move before it
    mouse(400, 300, -1, MOUSE_MOVED);
    mouse(400 + dx, 300, -1, MOUSE_DRAGGED);
    editor.updateCamera(10000);
    buttons[0] = false;
  }
  // The camera settled at the editor's view angles (a frame of 0.1 s or more).
  void settle() { editor.updateCamera(100000); }

  TempDir dir;
  EditorWorld world;
  Scene3D scene;
  bool keys[KeyboardManager::KEY_COUNT] = {};
  bool buttons[3] = {};
  Int2 viewSize{800, 600};
  SpriteManager sprites;
  Editor3D editor;
};

class ThreeTypes : public EditorTest {
 protected:
  ThreeTypes() : EditorTest(3) {}
};

class NoTypes : public EditorTest {
 protected:
  NoTypes() : EditorTest(0) {}
};

class RegionsOfFive : public EditorTest {
 protected:
  RegionsOfFive() : EditorTest(1, 5) {}
};

TEST_F(EditorTest, StartsAsDescribed) {
  EXPECT_EQ(Int3(0, 0, 0), editor.cursor);
  EXPECT_FALSE(editor.isSelecting);
  EXPECT_EQ(30.f, editor.viewPitch);
  EXPECT_EQ(180.f, editor.viewYaw);
  EXPECT_EQ(0, editor.viewQuadrant);
  EXPECT_EQ(30.f, editor.viewDistance);
  EXPECT_EQ(0.25f, editor.markerSize);
  EXPECT_FALSE(editor.isCreationActive);
  EXPECT_FALSE(editor.dialogueRunning());
}

// Space, the cursor moved by the arrow keys (quadrant 0: left is +x, up is
// +z) and Page Up, Space: one zone of 3 x 2 x 1 cubes.
TEST_F(EditorTest, SpaceTwiceAroundAMovedCursorPlacesOneZone) {
  type(' ');
  EXPECT_TRUE(editor.isSelecting);
  typeTimes(EditorKey::left, 3);
  typeTimes(EditorKey::pageUp, 2);
  type(EditorKey::up);
  EXPECT_EQ(Int3(3, 2, 1), editor.cursor);
  type(' ');
  EXPECT_FALSE(editor.isSelecting);
  const std::vector<LatticeZone> expected = {{Int3(0, 0, 0), Int3(3, 2, 1), 0}};
  EXPECT_EQ(expected, world.zones());
  const CubeZone& zone = world.table.getRegion(Int3(1, 1, 1)).cubeZones.at(0);
  EXPECT_EQ(Float3(1.5f, 1.f, 0.5f), zone.position);
}

TEST_F(EditorTest, ASelectionFlatOnAnAxisPlacesNothingAndEnds) {
  type(' ');
  typeTimes(EditorKey::left, 4);
  type(' ');
  EXPECT_FALSE(editor.isSelecting);
  EXPECT_TRUE(world.zones().empty());
}

TEST_F(EditorTest, ASelectionAcrossRegionBordersIsSplitIntoOnePiecePerRegion) {
  editor.cursor = Int3(-2, 0, 0);
  type(' ');
  editor.cursor = Int3(16 + 2, 1, 1);
  type(' ');
  const std::vector<LatticeZone> expected = {
      {Int3(-2, 0, 0), Int3(0, 1, 1), 0}, {Int3(0, 0, 0), Int3(16, 1, 1), 0}, {Int3(16, 0, 0), Int3(18, 1, 1), 0}};
  EXPECT_EQ(expected, world.zones());
}

TEST_F(EditorTest, ARefusedPlacementPrintsOneLineAndChangesNothing) {
  editor.cursor = Int3(0, 0, 0);
  type(' ');
  editor.cursor = Int3(1 << 21, 1, 1);
  const std::string out = type(' ');
  EXPECT_EQ(1, std::count(out.begin(), out.end(), '\n')) << out;
  EXPECT_NE(std::string::npos, out.find("Placement refused")) << out;
  EXPECT_TRUE(world.zones().empty());
}

TEST_F(NoTypes, SpaceDoesNothingWithoutCubeTypes) {
  type(' ');
  EXPECT_FALSE(editor.isSelecting);
}

TEST_F(EditorTest, F2MovesTheCursorByHalfARegionAndOtherKeysMoveNothing) {
  type(EditorKey::left, {F2});
  EXPECT_EQ(Int3(8, 0, 0), editor.cursor);
  type(EditorKey::pageDown, {F2});
  EXPECT_EQ(Int3(8, -8, 0), editor.cursor);
  for (int other : {int('b'), int('M'), int('q'), int('r'), 27, F2})  // "m", "q" and "r" need F3
    type(other);
  EXPECT_EQ(Int3(8, -8, 0), editor.cursor);
  type('I');  // either case
  EXPECT_EQ(Int3(0, 0, 0), editor.cursor);
}

TEST_F(RegionsOfFive, HalfARegionIsTruncated) {
  type(EditorKey::up, {F2});
  EXPECT_EQ(Int3(0, 0, 2), editor.cursor);
}

// After a drag the view quadrant follows the camera and the arrows turn
// with it; a drag to the left makes the quarter-turn count negative.
TEST_F(EditorTest, TheArrowsFollowTheQuadrantTheCameraWasDraggedTo) {
  settle();
  EXPECT_FLOAT_EQ(-180.f, scene.camera.yaw);
  const struct {
    int dx;  // pixels to the right
    int quadrant;
    Int3 up;
  } drags[] = {{90, 1, Int3(-1, 0, 0)}, {90, 2, Int3(0, 0, -1)}, {-270, 3, Int3(1, 0, 0)}, {-270, 0, Int3(0, 0, 1)}};
  for (const auto& drag : drags) {
    dragRight(drag.dx);
    EXPECT_EQ(drag.quadrant, editor.viewQuadrant) << drag.dx;
    EXPECT_EQ(drag.quadrant * 90.f + 180.f, editor.viewYaw);
    editor.cursor = Int3(0, 0, 0);
    type(EditorKey::up);
    EXPECT_EQ(drag.up, editor.cursor) << "quadrant " << drag.quadrant;
  }
  // Let go, the camera eases back onto the quarter turn, looking 30 degrees down.
  settle();
  EXPECT_FLOAT_EQ(-30.f, scene.camera.pitch);
  EXPECT_NEAR(0.f, std::remainder(scene.camera.yaw + 180.f, 360.f), 1e-3f);
}

TEST_F(EditorTest, TheWheelStepsBy15AndStopsOnceOutside0To300) {
  for (int step = 0; step < 3; ++step) mouse(10, 10, wheelUp, MOUSE_PRESSED);
  EXPECT_EQ(0.f, editor.viewDistance) << "30, 15, 0, then no further";
  for (int step = 0; step < 25; ++step) mouse(10, 10, wheelDown, MOUSE_PRESSED);
  EXPECT_EQ(300.f, editor.viewDistance);
  editor.viewDistance = 10;  // off the 15s: one step past 0, no clamping
  mouse(10, 10, wheelUp, MOUSE_PRESSED);
  mouse(10, 10, wheelUp, MOUSE_PRESSED);
  EXPECT_EQ(-5.f, editor.viewDistance);
  mouse(10, 10, wheelUp, MOUSE_RELEASED);
  EXPECT_EQ(-5.f, editor.viewDistance) << "only presses count";
}

TEST_F(EditorTest, TheMenuBoxOpensARootWindowAndItsCloseBoxClosesIt) {
  mouse(701, 29, 0, MOUSE_PRESSED);  // the box is x > 700, y < 30
  ASSERT_EQ(1u, editor.menus.windows.size());
  EXPECT_EQ("Menu", editor.menus.windows[0]->title);
  mouse(700, 10, 0, MOUSE_PRESSED);
  mouse(750, 30, 2, MOUSE_PRESSED);
  EXPECT_EQ(1u, editor.menus.windows.size());
  mouse(750, 10, 2, MOUSE_PRESSED);  // any button
  EXPECT_EQ(2u, editor.menus.windows.size());
  // The window on top takes the press on its close box (x 130 to 150, y 50 to 70).
  mouse(140, 60, 0, MOUSE_PRESSED);
  EXPECT_EQ(1u, editor.menus.windows.size());
  mouse(140, 60, 0, MOUSE_PRESSED);
  EXPECT_TRUE(editor.menus.windows.empty());
}

// A window dragged by its title bar moves, and the camera neither turns
// with it nor settles on another quarter turn; a later drag outside the
// windows turns the camera by its own movement only.
TEST_F(EditorTest, DraggingAWindowLeavesTheCameraAlone) {
  settle();
  mouse(750, 10, 0, MOUSE_PRESSED);  // the "Menu" box: a root window at (100, 50)
  mouse(750, 10, 0, MOUSE_RELEASED);
  ASSERT_EQ(1u, editor.menus.windows.size());
  const EditorWindow& window = *editor.menus.windows[0];

  buttons[0] = true;
  mouse(120, 60, 0, MOUSE_PRESSED);  // its title bar
  for (int step = 1; step <= 10; ++step) {
    mouse(120 + 30 * step, 60 + 10 * step, -1, MOUSE_DRAGGED);
    editor.updateCamera(10000);
  }
  EXPECT_EQ(Int2(400, 150), Int2(window.x, window.y));
  EXPECT_FLOAT_EQ(-180.f, scene.camera.yaw);
  EXPECT_FLOAT_EQ(-30.f, scene.camera.pitch);
  EXPECT_EQ(0, editor.viewQuadrant);
  buttons[0] = false;
  mouse(420, 160, 0, MOUSE_RELEASED);
  settle();
  EXPECT_FLOAT_EQ(-180.f, scene.camera.yaw);
  editor.cursor = Int3(0, 0, 0);
  type(EditorKey::up);
  EXPECT_EQ(Int3(0, 0, 1), editor.cursor) << "the arrows keep their axes";

  // A press beside the windows, where none lies, belongs to the camera again.
  mouse(600, 400, -1, MOUSE_MOVED);
  buttons[0] = true;
  mouse(600, 400, 0, MOUSE_PRESSED);
  mouse(610, 400, -1, MOUSE_DRAGGED);
  EXPECT_FLOAT_EQ(-190.f, scene.camera.yaw);
  buttons[0] = false;
  mouse(610, 400, 0, MOUSE_RELEASED);
}

TEST_F(ThreeTypes, F3WithPageKeysSelectsTheCubeTypeWithinTheList) {
  type(EditorKey::pageUp, {F3});
  type(EditorKey::pageUp, {F3});
  type(EditorKey::pageUp, {F3});
  EXPECT_EQ(2, editor.currentCubeType);
  EXPECT_EQ(Int3(0, 0, 0), editor.cursor) << "the page keys did not move the cursor";
  typeTimes(EditorKey::pageDown, 3, {F3});
  EXPECT_EQ(0, editor.currentCubeType);
  type(EditorKey::pageUp);
  EXPECT_EQ(0, editor.currentCubeType);
  EXPECT_EQ(Int3(0, 1, 0), editor.cursor) << "without F3 Page Up moves the cursor";
}

TEST_F(EditorTest, TWithPageKeysSelectsTheObjectTypeWithinTheGamesTypes) {
  for (int t : {'t', 'T'}) type(EditorKey::pageUp, {t}, 3);
  type(EditorKey::pageUp, {'t', F3}, 3);  // "t" comes before F3
  EXPECT_EQ(2, editor.currentObjectType);
  EXPECT_EQ(0, editor.currentCubeType);
  type(EditorKey::pageUp, {'t'}, 3);
  EXPECT_EQ(2, editor.currentObjectType);
  typeTimes(EditorKey::pageDown, 4, {'t'});
  EXPECT_EQ(0, editor.currentObjectType);
}

TEST_F(ThreeTypes, F3WithRRemovesTheLastTypeAndSelectsTheNewLast) {
  type('r');
  EXPECT_EQ(3, world.types.count()) << "r without F3 changes nothing";
  editor.currentCubeType = 2;
  type('r', {F3});
  EXPECT_EQ(2, world.types.count());
  EXPECT_EQ(1, editor.currentCubeType);
  type('R', {F3});
  type('r', {F3});
  EXPECT_EQ(0, world.types.count());
  EXPECT_EQ(0, editor.currentCubeType);
  type('r', {F3});  // nothing left to remove
  EXPECT_EQ(0, world.types.count());
}

TEST_F(ThreeTypes, TheLastTypeIsNotRemovedWhileAZoneUsesIt) {
  ASSERT_TRUE(world.placer.placeZones(Int3(20, 0, 0), Int3(21, 1, 1), 2));
  editor.currentCubeType = 2;
  const std::string out = type('r', {F3});
  EXPECT_EQ("Cube type 3 is not removed: zones of the world still use it\n", out);
  EXPECT_EQ(3, world.types.count());
  EXPECT_EQ(2, editor.currentCubeType);
  type(127);  // Delete at the cursor: no zone there
  editor.cursor = Int3(20, 0, 0);
  type('d');  // the nearest in the cursor's region
  type('r', {F3});
  EXPECT_EQ(2, world.types.count()) << "removed once no zone uses it";
}

TEST_F(EditorTest, ObjectsNeedAnObjectTypeOfTheGameAndVNeedsGround) {
  const struct {
    int key;
    int objectTypeCount;
    int currentObjectType;
    Int3 cursor;
    const char* line;  // printed; a refusal names the type that does not exist
  } cases[] = {
      {'x', 0, 0, Int3(1, 7, 1), "does not exist"},
      {'v', 0, 0, Int3(1, 7, 1), "does not exist"},
      {'x', 2, 2, Int3(1, 7, 1), "does not exist"},
      {'v', 2, 5, Int3(1, 7, 1), "does not exist"},
      {'x', 2, 1, Int3(1, 7, 1), "Script object of type 1 placed at (1, 7, 1)\n"},
      {'v', 1, 0, Int3(1, 7, 1), "Script object of type 0 placed at (1, 3, 1)\n"},
      {'v', 1, 0, Int3(5, 7, 2), "No script object placed: no ground below the cursor's column (5, 2)\n"},
  };
  ASSERT_TRUE(world.placer.placeZones(Int3(0, 0, 0), Int3(4, 3, 4), 0));  // ground for "v", top at 3
  for (const auto& c : cases) {
    editor.cursor = c.cursor;
    editor.currentObjectType = c.currentObjectType;
    const std::string out = type(c.key, {}, c.objectTypeCount);
    EXPECT_NE(std::string::npos, out.find(c.line)) << char(c.key) << " " << c.objectTypeCount << ": " << out;
  }
  const std::vector<Float3> expected = {Float3(1.f, 7.f, 1.f), Float3(1.f, 3.f, 1.f)};
  EXPECT_EQ(expected, world.objectPositions()) << "at the cursor, and on the ground below it";
}

// Regions count from the lattice point's floor: -1 is in region -1, 16 in region 1.
TEST_F(EditorTest, TheOverlayLinesNumberTypesFromZeroAndGiveTheCursorsRegion) {
  const struct {
    Int3 cursor;
    const char* line;
  } cursors[] = {{Int3(0, 0, 0), "Cursor (0, 0, 0), region (0, 0, 0)"},
                 {Int3(15, 16, -1), "Cursor (15, 16, -1), region (0, 1, -1)"},
                 {Int3(-16, -17, 33), "Cursor (-16, -17, 33), region (-1, -2, 2)"}};
  for (const auto& c : cursors) {
    editor.cursor = c.cursor;
    EXPECT_EQ(c.line, editor.cursorLine());
  }
  EXPECT_EQ("Cube type 0 (0 to 0)", editor.cubeTypeLine());
  EXPECT_EQ("No object types", editor.objectTypeLine(0));
  type(EditorKey::pageUp, {'t'}, 3);
  type(EditorKey::pageUp, {'t'}, 3);
  EXPECT_EQ("Object type 2 (0 to 2)", editor.objectTypeLine(3));
}

TEST_F(NoTypes, TheOverlaySaysThereAreNoCubeTypes) { EXPECT_EQ("No cube types", editor.cubeTypeLine()); }

TEST_F(EditorTest, DeleteKeysRemoveAtTheCursorInItsRegionOrEverywhere) {
  for (int x : {0, 4, 20}) ASSERT_TRUE(world.placer.placeZones(Int3(x, 0, 0), Int3(x + 1, 1, 1), 0));
  editor.cursor = Int3(3, 0, 0);
  type(127);  // nothing exactly at (3, 0, 0)
  EXPECT_EQ(3u, world.zones().size());
  type('d');  // the nearest in the region: the zone at 4
  ASSERT_EQ(2u, world.zones().size());
  EXPECT_EQ(Int3(0, 0, 0), world.zones()[0].lo);
  type('d', {F2});  // the cursor's region: the zone at 0 too
  ASSERT_EQ(1u, world.zones().size());
  EXPECT_EQ(Int3(20, 0, 0), world.zones()[0].lo);
  type(127, {F2});
  EXPECT_TRUE(world.zones().empty());
  EXPECT_EQ(Int3(-1, -1, -1), world.table.tableRegionOrigin);
}

class TwoTypes : public EditorTest {
 protected:
  TwoTypes() : EditorTest(2) {}
};

// "g" makes ground of the current type and the next (its top), a hillside
// while a digit is held; F2 with "g" reads the heightmap, here missing.
TEST_F(TwoTypes, GGeneratesGroundAroundTheCursor) {
  editor.cursor = Int3(40, 0, 40);
  EXPECT_NE(std::string::npos, type('g').find("(type 0)"));
  EXPECT_FALSE(world.zones().empty());
  EXPECT_NE(std::string::npos, type('g', {'3'}).find("(type 3)"));
  EXPECT_NE(std::string::npos, type('g', {'1', '4'}).find("(type 1)")) << "1 is asked first";
  WorkingDirectory elsewhere(dir.path());
  EXPECT_NE(std::string::npos, type('G', {F2}).find("Missing heightmap file 'world_heightmap.png'"));
  editor.currentCubeType = 1;
  EXPECT_NE(std::string::npos, type('g').find("Generation refused")) << "the top layer's type does not exist";
}

TEST_F(EditorTest, ShadowsOutsideTheTableAreRefusedWithOneLine) {
  editor.cursor = Int3(1000, 0, 0);
  EXPECT_EQ("Shadows not calculated: (1000, 0, 0) lies outside the region table\n", type('h'));
  editor.cursor = Int3(0, 0, 0);
  EXPECT_NE(std::string::npos, type('h').find("Calculating shadows done.")) << "inside the table";
}

// "s" saves to the world file, "l" reads it back and selects type 0; a
// save that cannot be written keeps the old file and says why.
TEST_F(ThreeTypes, SaveAndLoadGoThroughTheWorldFile) {
  ASSERT_TRUE(world.placer.placeZones(Int3(0, 0, 0), Int3(2, 2, 2), 1));
  EXPECT_NE(std::string::npos, type('s').find("==== World saved to file")) << "saved";
  const std::string saved = readFile(dir.file("world.dat"));
  ASSERT_FALSE(saved.empty());

  ASSERT_TRUE(world.placer.placeZones(Int3(5, 0, 0), Int3(6, 1, 1), 2));
  editor.currentCubeType = 2;
  type('l');
  EXPECT_EQ(0, editor.currentCubeType);
  const std::vector<LatticeZone> expected = {{Int3(0, 0, 0), Int3(2, 2, 2), 1}};
  EXPECT_EQ(expected, world.zones());

  // Something in the way of the new file: the save fails, the old file stays.
  ASSERT_TRUE(world.placer.placeZones(Int3(5, 0, 0), Int3(6, 1, 1), 2));
  dir.write("world.dat.partial/blocker", "");
  const std::string out = type('S');
  EXPECT_NE(std::string::npos, out.find("!!! ERROR !!! the world was not saved")) << out;
  EXPECT_EQ(saved, readFile(dir.file("world.dat")));
}

TEST_F(EditorTest, ClearingAroundTheCursorEmptiesItsBlockOfRegionsAndFitsTheTable) {
  for (int x : {-40, -20, 20, 40, 70}) ASSERT_TRUE(world.placer.placeZones(Int3(x, 0, 0), Int3(x + 1, 1, 1), 0));
  editor.cursor = Int3(8, 8, 8);
  editor.clearRegionsAround(2);  // regions -2 to 1 around the cursor's region 0
  const std::vector<LatticeZone> expected = {{Int3(-40, 0, 0), Int3(-39, 1, 1), 0},
                                             {Int3(40, 0, 0), Int3(41, 1, 1), 0},
                                             {Int3(70, 0, 0), Int3(71, 1, 1), 0}};
  EXPECT_EQ(expected, world.zones());
  EXPECT_EQ(Int3(-3, -1, -1), world.table.tableRegionOrigin);
  EXPECT_EQ(Int3(8, 2, 2), world.table.tableRegionSize);
}

// The script's creation: the keys move one corner in the view's directions
// and are all taken; Space confirms, and the confirmation is answered once.
TEST_F(EditorTest, ACreationTakesTheKeysAndReportsDoneOnce) {
  EXPECT_FALSE(editor.onKeyWhileOff('e')) << "no creation: the player's key";
  EXPECT_FALSE(editor.onMouseWhileOff(MouseEvent{1, 1, -1, MOUSE_MOVED}));
  EXPECT_FALSE(editor.manageCubeCreation().active);

  editor.startCubeCreation(Float3(2.5f, 0.5f, -3.5f));
  editor.startCubeCreation(Float3(50.f, 50.f, 50.f));  // one runs: ignored
  for (int key : {EditorKey::left, EditorKey::left, EditorKey::pageUp, EditorKey::down, int('e')})
    EXPECT_TRUE(editor.onKeyWhileOff(key));
  CubeCreation running = editor.manageCubeCreation();
  EXPECT_TRUE(running.active);
  EXPECT_FALSE(running.done);
  EXPECT_EQ(Int3(2, 0, -3), running.start) << "toward zero";
  EXPECT_EQ(Int3(4, 1, -4), running.corner);

  EXPECT_TRUE(editor.onKeyWhileOff(' '));
  EXPECT_TRUE(editor.onMouseWhileOff(MouseEvent{1, 1, -1, MOUSE_MOVED}));
  const CubeCreation done = editor.manageCubeCreation();
  EXPECT_TRUE(done.done);
  EXPECT_EQ(Int3(4, 1, -4), done.corner);
  EXPECT_FALSE(editor.isCreationActive);
  const CubeCreation after = editor.manageCubeCreation();
  EXPECT_FALSE(after.done);
  EXPECT_FALSE(after.active);

  const double a[3] = {2, 0, -3}, b[3] = {4, 1, -4};
  EXPECT_TRUE(editor.createCube(a, b, 0));
  const std::vector<LatticeZone> expected = {{Int3(2, 0, -4), Int3(4, 1, -3), 0}};
  EXPECT_EQ(expected, world.zones());
}

TEST_F(EditorTest, APointerMovementTurnsTheCameraDuringACreation) {
  editor.startCubeCreation(Float3(0.f, 0.f, 0.f));
  editor.onMouseWhileOff(MouseEvent{100, 100, -1, MOUSE_MOVED});
  const float yaw = scene.camera.yaw, pitch = scene.camera.pitch;
  editor.onMouseWhileOff(MouseEvent{110, 95, -1, MOUSE_MOVED});
  EXPECT_EQ(yaw - 10.f, scene.camera.yaw);
  EXPECT_EQ(pitch + 5.f, scene.camera.pitch);
}

}  // namespace
