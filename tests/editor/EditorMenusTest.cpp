// The editor's menu tree as logic: which window each row opens and where,
// which command each row performs, the option windows and their marks, and
// how the windows share the mouse. The windows with pictures (help, cube
// type selection) are in EditorMenusWindowTest.cpp.

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "src/editor/EditorMenus.h"
#include "support/GLManager.h"
#include "support/SpriteManager.h"
#include "tests/editor/RecordingCommands.h"

namespace {

// Passed with every event; calls that take it record it at the end, as in "nextObjectType 5".
const int objectTypeCount = 5;

// Holds one EditorMenus wired to a recorder instead of the editor, so tests read which commands
// ran as strings in commands.calls.
class Menus : public testing::Test {
 protected:
  // Presses and releases the left button on the middle of `row` of the
  // newest window.
  void clickRow(int row) {
    ASSERT_FALSE(menus.windows.empty());
    const EditorWindow& window = *menus.windows.back();
    // Rows start 30 below a window's top and are 50 high, so row r's middle is y + 30 + 50r + 25.
    // For the root at y 50, row 2 is at 50 + 30 + 100 + 25 = 205.
    click(window.x + window.width / 2, window.y + 30 + 50 * row + 25);
  }
  void click(int x, int y) {
    // A full click: a press then a release at the same point.
    menus.dispatchMenuEvent(MouseEvent{x, y, 0, MOUSE_PRESSED}, objectTypeCount);
    menus.dispatchMenuEvent(MouseEvent{x, y, 0, MOUSE_RELEASED}, objectTypeCount);
  }
  // Opens the root menu and clicks each row of `path` in the newest window.
  void walk(const std::vector<int>& path) {
    menus.openRootMenu();
    for (int row : path) clickRow(row);
  }
  // Window titles, oldest window first.
  std::vector<std::string> titles() const {
    std::vector<std::string> result;
    for (const auto& window : menus.windows) result.push_back(window->title);
    return result;
  }
  // at() makes a missing window throw and fail the test, instead of reading past the end.
  Int2 positionOf(size_t index) const { return Int2(menus.windows.at(index)->x, menus.windows.at(index)->y); }

  SpriteManager sprites{"whiteTexture.png"};
  // Records each command as a string in `calls` and holds the state the menus read: dialogueRuns,
  // topTextures, settings, heightmapPresent and cursor.
  RecordingCommands commands;
  // Declared after the recorder and the sprites it is built from, so both exist when the menus are
  // constructed.
  EditorMenus menus{commands, sprites};
};

TEST_F(Menus, TheRootMenuListsTheEightCommandWindows) {
  menus.openRootMenu();
  ASSERT_EQ(1u, menus.windows.size());
  const EditorWindow& root = *menus.windows[0];
  EXPECT_EQ("Menu", root.title);
  EXPECT_EQ(Int2(100, 50), positionOf(0));
  const std::vector<std::string> items = {"Help",
                                          "Cube aggregate types",
                                          "Script object types",
                                          "Generate landscapes",
                                          "Generate random objects",
                                          "Delete cubes and objects",
                                          "Shadows calculation",
                                          "Save and load"};
  EXPECT_EQ(items, root.items);
  // 30 above the rows plus 8 rows of 50.
  EXPECT_EQ(430, root.height());
  menus.openRootMenu();  // clicking "Menu" again opens another one
  EXPECT_EQ(std::vector<std::string>({"Menu", "Menu"}), titles());
}

TEST_F(Menus, EachRootRowOpensItsWindowInPlaceOfTheRootBelowItsCorner) {
  struct Case {
    int row;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {1,
       {"Select a cube type", "Previous cube type [F3+PgUp]", "Next cube type [F3+PgDown]",
        "Remove last cube type [F3+r]", "Modify current cube type [F3+m]", "Add a new cube type [F3+q]"}},
      {2, {"Previous script object type [t+PgUp]", "Next script object type [t+PgDown]"}},
      {3,
       {"Configure number of additional random cubes", "Configure heightmap accuracy",
        "Configure heightmap height factor", "Configure number of custom objects", "Generate one region",
        "Generate 8x8 regions, using 'world_heightmap.png' (256x256 cubes, ~400 meters) [F2+g]",
        "Generate 32x32 regions, using 'world_heightmap.png' (1024x1024 cubes, almost 2 km)"}},
      {4,
       {"Configure number of custom objects", "Add random objects on 2x2 regions", "Add random objects on 8x8 regions",
        "Add random objects on 32x32 regions"}},
      {5,
       {"Delete cube or object below cursor [del]", "Delete the nearest cube or object in region [d]",
        "Clear all cubes and objects in current region [F2+d]",
        "Clear all cubes and objects in 8x8x8 regions around cursor",
        "Clear all cubes and objects in 32x32x32 regions around cursor",
        "Clear all cubes and objects in all regions [F2+del]"}},
      {6, {"calculate shadows current region [h]", "calculate shadows all regions [F2+h]"}},
      {7, {"Save world into world.dat [s]", "Load world from world.dat [l]"}},
  };
  for (const Case& c : cases) {
    menus.windows.clear();
    menus.openRootMenu();
    const std::string title = menus.windows[0]->items.at(size_t(c.row));
    menus.windows[0]->x = 300;  // a root moved away: its child follows it
    clickRow(c.row);
    ASSERT_EQ(std::vector<std::string>{title}, titles()) << title;
    // A child replaces its root at the root's corner plus (50, 50): (300, 50) gives (350, 100).
    EXPECT_EQ(Int2(350, 100), positionOf(0)) << title;
    EXPECT_EQ(c.items, menus.windows[0]->items) << title;
    // Opening a window runs no command.
    EXPECT_TRUE(commands.calls.empty()) << title;
  }
}

TEST_F(Menus, EachCommandRowPerformsItsCommandOnceAndItsWindowStays) {
  struct Case {
    std::vector<int> path;  // rows clicked from the root
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {{1, 1}, {"previousCubeType"}},
      {{1, 2}, {"nextCubeType"}},
      {{1, 3}, {"removeLastCubeType"}},
      {{1, 4}, {"startDialogue modify"}},
      {{1, 5}, {"startDialogue add"}},
      {{2, 0}, {"previousObjectType"}},
      {{2, 1}, {"nextObjectType 5"}},
      {{3, 5}, {"generateFullWorld 8 5"}},
      {{3, 6}, {"generateFullWorld 32 5"}},
      {{3, 4, 0}, {"generateRandomAt 0 5"}},
      {{3, 4, 1}, {"generateRandomAt 1 5"}},
      {{3, 4, 2}, {"generateRandomAt 2 5"}},
      {{3, 4, 3}, {"generateRandomAt 3 5"}},
      {{3, 4, 4}, {"generateRandomAt 4 5"}},
      {{4, 1}, {"addRandomObjects 2 5"}},
      {{4, 2}, {"addRandomObjects 8 5"}},
      {{4, 3}, {"addRandomObjects 32 5"}},
      {{5, 0}, {"removeAtCursor", "fitToContent"}},
      {{5, 1}, {"removeNearestToCursor", "fitToContent"}},
      {{5, 2}, {"clearRegionAtCursor", "fitToContent"}},
      {{5, 5}, {"clearAllRegions"}},  // as F2 with Delete
      {{6, 0}, {"computeShadowsHere"}},
      {{6, 1}, {"computeAllShadows"}},
      {{7, 0}, {"saveWorld"}},
      {{7, 1}, {"loadWorld"}},
  };
  for (const Case& c : cases) {
    menus.windows.clear();
    commands.calls.clear();
    // Each row in the path is clicked in the newest window. {3, 4, 2} opens the landscapes window,
    // then "Generate one region", then clicks its third row.
    walk(c.path);
    const std::string where = "rows " + testing::PrintToString(c.path);
    EXPECT_EQ(c.calls, commands.calls) << where;
    ASSERT_EQ(1u, menus.windows.size()) << where;
    EXPECT_EQ(-1, menus.windows[0]->highlightedItem) << where;  // the release cleared it
    clickRow(c.path.back());                                    // the window is still there to click again
    // The same row clicked again runs its commands a second time.
    EXPECT_EQ(2 * c.calls.size(), commands.calls.size()) << where;
  }
}

TEST_F(Menus, GenerateOneRegionOpensAtTheFirstPlaceInPlaceOfTheLandscapes) {
  walk({3});
  menus.windows[0]->y = 400;
  clickRow(4);
  EXPECT_EQ(std::vector<std::string>{"Generate one region"}, titles());
  // The root's first place, (100, 50), whatever the landscapes window's position was.
  EXPECT_EQ(Int2(100, 50), positionOf(0));
  EXPECT_EQ(std::vector<std::string>({"One region (32x32 cubes) [g]", "One region hillside 1 [Shift+1+g]",
                                      "One region hillside 2 [Shift+2+g]", "One region hillside 3 [Shift+3+g]",
                                      "One region hillside 4 [Shift+4+g]"}),
            menus.windows[0]->items);
}

TEST_F(Menus, TheDialogueStartsOnlyWhenNoneRunsAndModifyingNeedsACubeType) {
  struct Case {
    int row;
    bool running;
    int typeCount;
    bool starts;
  };
  // Modifying (row 4) needs a cube type to exist; adding (row 5) does not. Neither starts while a
  // dialogue runs.
  const Case cases[] = {
      {4, false, 2, true}, {4, true, 2, false}, {4, false, 0, false},
      {5, false, 2, true}, {5, true, 2, false}, {5, false, 0, true},
  };
  for (const Case& c : cases) {
    menus.windows.clear();
    commands.calls.clear();
    commands.dialogueRuns = c.running;
    // The test gives the recorder typeCount cube types through its topTextures list.
    commands.topTextures.assign(size_t(c.typeCount), "grass.png");
    walk({1, c.row});
    EXPECT_EQ(c.starts ? 1u : 0u, commands.calls.size())
        << "row " << c.row << (c.running ? ", dialogue running, " : ", no dialogue, ") << c.typeCount << " types";
  }
}

TEST_F(Menus, OptionWindowsMarkTheCurrentValueAndAChoiceSetsItAndClosesThem) {
  struct Case {
    std::vector<int> path;  // from the root to the option window
    // Points to the one setting that this case's option window changes.
    int GeneratorSettings::*setting;
    std::vector<std::string> shown;  // with the setting's first value
    int choice;
    int chosenValue;
  };
  const Case cases[] = {
      {{3, 0},
       &GeneratorSettings::nbAdditionalRandomCubes,
       {"None <= ", "From 0 to 20", "From 0 to 50", "From 0 to 100", "From 0 to 250", "From 0 to 600",
        "From 0 to 1000"},
       6,
       1000},
      {{3, 1},
       &GeneratorSettings::heightmapSubdivision,
       {"Subdivision 1 cube: very accurate", "Subdivision 2 cubes <= ", "Subdivision 4 cubes", "Subdivision 8 cubes"},
       0,
       1},
      {{3, 2}, &GeneratorSettings::heightmapHeightFactor, {"x1 (small)", "x2 (medium) <= ", "x4 (big)"}, 2, 4},
      {{3, 3}, &GeneratorSettings::nbCustomObjects, {"None <= ", "From 0 to 5", "From 0 to 20", "From 0 to 100"}, 1, 5},
      {{4, 0},
       &GeneratorSettings::nbCustomObjects,
       {"None <= ", "From 0 to 5", "From 0 to 20", "From 0 to 100"},
       3,
       100},
  };
  for (const Case& c : cases) {
    menus.windows.clear();
    // Back to the defaults, against which `shown` marks the current values, for example
    // subdivision 2 and height factor x2.
    commands.settings = GeneratorSettings();
    walk({c.path[0]});
    menus.windows[0]->x = 500;  // the option window opens at the first place all the same
    const std::string parent = menus.windows[0]->title;
    clickRow(c.path[1]);
    const std::string option = menus.windows[0]->items[size_t(c.path[1])];
    ASSERT_EQ(std::vector<std::string>({parent, option}), titles());
    EXPECT_EQ(Int2(100, 50), positionOf(1)) << option;
    EXPECT_EQ(c.shown, menus.windows[1]->items) << option;

    // Choosing sets the value and closes only the option window; its parent stays.
    clickRow(c.choice);
    EXPECT_EQ(c.chosenValue, commands.settings.*c.setting) << option;
    EXPECT_EQ(std::vector<std::string>{parent}, titles()) << option;
    EXPECT_TRUE(commands.calls.empty()) << option;

    clickRow(c.path[1]);  // opened again, it marks the new value
    // The mark is the suffix " <= " on the current value's row.
    const std::string& marked = menus.windows[1]->items.at(size_t(c.choice));
    EXPECT_EQ(" <= ", marked.substr(marked.size() - 4)) << option;
  }
}

TEST_F(Menus, AMissingHeightmapOpensTheWarningInPlaceOfTheLandscapesAndOkClosesIt) {
  for (int row : {5, 6}) {
    menus.windows.clear();
    commands.heightmapPresent = false;
    walk({3});
    const Int2 parent = positionOf(0);
    clickRow(row);
    ASSERT_EQ(std::vector<std::string>{"Missing heightmap file!"}, titles()) << "row " << row;
    // The warning takes the landscapes window's place at its corner plus (50, 50).
    EXPECT_EQ(parent + Int2(50, 50), positionOf(0));
    EXPECT_EQ(std::vector<std::string>{"Ok"}, menus.windows[0]->items);
    // "Ok" closes the warning, and no window is left.
    clickRow(0);
    EXPECT_TRUE(menus.windows.empty());
  }
}

// Two root windows on top of each other, each 50 wide until drawn: the
// newer one, drawn over the older, takes what lands on it; a release
// reaches every window.
TEST_F(Menus, TheWindowOnTopTakesTheEventAndTheCloseBoxClosesIt) {
  menus.openRootMenu();
  menus.openRootMenu();
  const EditorWindow* older = menus.windows[0].get();
  const EditorWindow* newer = menus.windows[1].get();

  // The windows say which events they took, so that no one else acts on them.
  EXPECT_TRUE(menus.dispatchMenuEvent(MouseEvent{120, 60, 0, MOUSE_PRESSED}, objectTypeCount));
  EXPECT_TRUE(menus.dispatchMenuEvent(MouseEvent{220, 160, 0, MOUSE_DRAGGED}, objectTypeCount));
  EXPECT_EQ(Int2(100, 50), positionOf(0)) << "the older one, under it, stays";
  EXPECT_EQ(Int2(200, 150), positionOf(1));
  EXPECT_FALSE(older->isDragging);
  // The release ends the drag yet reports that no window took it.
  EXPECT_FALSE(menus.dispatchMenuEvent(MouseEvent{220, 160, 0, MOUSE_RELEASED}, objectTypeCount));
  EXPECT_FALSE(newer->isDragging);
  // A press outside every window is left for others.
  EXPECT_FALSE(menus.dispatchMenuEvent(MouseEvent{600, 500, 0, MOUSE_PRESSED}, objectTypeCount));
  EXPECT_FALSE(menus.dispatchMenuEvent(MouseEvent{130, 100, 1, MOUSE_PRESSED}, objectTypeCount))
      << "the middle button is no window's";

  menus.windows[1]->x = 100;  // back over the older one
  menus.windows[1]->y = 50;
  // (140, 60) lies in both windows' close boxes; only the newer one closes.
  click(140, 60);  // both close boxes: the newer one closes
  ASSERT_EQ(1u, menus.windows.size());
  // The older window is kept, the same object as before.
  EXPECT_EQ(older, menus.windows[0].get());
  click(140, 60);
  EXPECT_TRUE(menus.windows.empty());
  EXPECT_TRUE(commands.calls.empty());
}

TEST_F(Menus, RegionClearingAroundTheCursorClearsEachRegionOnceThenFitsTheTableOnce) {
  const auto clear = [](int a, int b,
                        int c) {  // the cursor (5, -3, 7) moved by (a, b, c) regions of 16
    return "clearRegionAt " + std::to_string(5 + 16 * a) + " " + std::to_string(-3 + 16 * b) + " " +
           std::to_string(7 + 16 * c);
  };
  // Half 4 clears 8 x 8 x 8 = 512 regions from row 3; half 16 clears 32^3 = 32768 from row 4.
  for (int half : {4, 16}) {
    menus.windows.clear();
    commands.calls.clear();
    walk({5, half == 4 ? 3 : 4});
    const size_t side = size_t(2 * half), count = side * side * side;
    // One clear per region, then a single fitToContent.
    ASSERT_EQ(count + 1, commands.calls.size()) << half;
    EXPECT_EQ(clear(-half, -half, -half), commands.calls[0]);
    EXPECT_EQ(clear(-half, -half, -half + 1), commands.calls[1]);     // z innermost
    EXPECT_EQ(clear(-half, -half + 1, -half), commands.calls[side]);  // then y
    EXPECT_EQ(clear(-half + 1, -half, -half),
              commands.calls[side * side]);  // x outermost
    EXPECT_EQ(clear(half - 1, half - 1, half - 1), commands.calls[count - 1]);
    EXPECT_EQ("fitToContent", commands.calls.back());
    // A set of the clear calls has as many entries as there were calls, so no region is cleared
    // twice.
    EXPECT_EQ(count, std::set<std::string>(commands.calls.begin(), commands.calls.end() - 1).size());
  }
}

TEST_F(Menus, RegionClearingPassesOverLatticePointsBeyondTheIntegerRange) {
  commands.cursor = Int3(INT_MAX - 10, 0, 0);
  walk({5, 3});
  // Of the eight x offsets only -4 to 0 regions stay within range.
  ASSERT_EQ(5u * 64u + 1u, commands.calls.size());
  // The last clear in range is x offset 0 with y and z offset 3: 0 + 16 * 3 = 48 for y and z.
  EXPECT_EQ("clearRegionAt " + std::to_string(INT_MAX - 10) + " 48 48", commands.calls[5 * 64 - 1]);
  EXPECT_EQ("fitToContent", commands.calls.back());
}

}  // namespace
