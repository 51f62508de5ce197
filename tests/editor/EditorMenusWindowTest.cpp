// The menu windows that show pictures: the help window and the cube type
// selection with each type's top texture, made and released through the
// sprite manager; and every window of the tree laid out in the demo's window.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "src/editor/EditorMenus.h"
#include "support/Font.h"
#include "support/GLManager.h"
#include "support/Image.h"
#include "support/Sprite.h"
#include "support/SpriteManager.h"
#include "tests/common/ImageWriters.h"
#include "tests/common/TempDir.h"
#include "tests/common/TestWindow.h"
#include "tests/editor/RecordingCommands.h"

namespace {

const Color grey(128, 128, 128, 255), brown(120, 80, 40, 255);
const int objectTypeCount = 1;

class PictureMenus : public testing::Test {
 protected:
  void SetUp() override {
    ensureTestWindow();
    for (const auto& picture :
         {std::make_pair("menus/editor_box.png", grey), std::make_pair("cube_textures/grass.png", brown),
          std::make_pair("cube_textures/rock.png", grey)}) {
      dir.write(picture.first, "");  // makes the folder
      const Color colour = picture.second;
      ASSERT_TRUE(writePicture(dir.file(picture.first), 16, 16, false, [&](int, int) { return colour; }));
    }
  }
  void clickRow(int row) {
    const EditorWindow& window = *menus.windows.back();
    const int x = window.x + window.width / 2, y = window.y + 55 + 50 * row;
    menus.dispatchMenuEvent(MouseEvent{x, y, 0, MOUSE_PRESSED}, objectTypeCount);
    menus.dispatchMenuEvent(MouseEvent{x, y, 0, MOUSE_RELEASED}, objectTypeCount);
  }
  static std::string fileOf(const Sprite* sprite) { return sprite->images.at(0)->filename; }

  TempDir dir;
  WorkingDirectory inGameFolder{dir.path()};
  SpriteManager sprites{"whiteTexture.png"};
  RecordingCommands commands;
  EditorMenus menus{commands, sprites};
};

TEST_F(PictureMenus, HelpShowsTheEditorBoxPictureBelowAnEmptyWindow) {
  menus.openRootMenu();
  clickRow(0);
  ASSERT_EQ(1u, menus.windows.size());
  const EditorWindow& help = *menus.windows[0];
  EXPECT_EQ("Help", help.title);
  EXPECT_EQ(Int2(150, 100), Int2(help.x, help.y));
  EXPECT_TRUE(help.items.empty());
  ASSERT_NE(nullptr, help.picture);
  EXPECT_EQ("menus/editor_box.png", fileOf(help.picture));
  // A press on the picture is the window's (nothing else gets it), though
  // it does nothing; a press beside it is not.
  const Int2 onPicture(help.x + 10, help.y + help.height() + 10);
  EXPECT_TRUE(menus.dispatchMenuEvent(MouseEvent{onPicture.x(), onPicture.y(), 0, MOUSE_PRESSED}, objectTypeCount));
  EXPECT_FALSE(menus.dispatchMenuEvent(MouseEvent{help.x + 20, help.y + 200, 0, MOUSE_PRESSED}, objectTypeCount));
  EXPECT_EQ(1u, menus.windows.size());
  EXPECT_TRUE(commands.calls.empty());

  // Laid over a row of an older window, the picture keeps the press from it.
  std::unique_ptr<EditorWindow> helpWindow = std::move(menus.windows[0]);
  menus.windows.clear();
  menus.openRootMenu();  // at (100, 50), 50 wide: its row 2 from y 180 to 230
  helpWindow->x = 95;
  helpWindow->y = 150;  // the picture from (95, 180) to (111, 196)
  menus.windows.push_back(std::move(helpWindow));
  EXPECT_TRUE(menus.dispatchMenuEvent(MouseEvent{105, 185, 0, MOUSE_PRESSED}, objectTypeCount));
  EXPECT_EQ("Menu", menus.windows.at(0)->title) << "the root's row under the picture did not open its window";
  EXPECT_EQ("Help", menus.windows.at(1)->title);
  EXPECT_TRUE(commands.calls.empty());
  menus.windows.clear();
  EXPECT_TRUE(sprites.sprites.empty());
}

TEST_F(PictureMenus, CubeTypeSelectionListsEachTypeWithItsTopTextureAndSelectsIt) {
  commands.topTextures = {"grass.png", "rock.png", "grass.png"};
  menus.openRootMenu();
  clickRow(1);
  clickRow(0);
  ASSERT_EQ(1u, menus.windows.size());
  const EditorWindow& list = *menus.windows[0];
  EXPECT_EQ("Select a cube type", list.title);
  EXPECT_EQ(Int2(200, 150), Int2(list.x, list.y));  // a child of the root's child
  EXPECT_EQ(std::vector<std::string>({"0", "1", "2"}), list.items);
  const char* expected[] = {"cube_textures/grass.png", "cube_textures/rock.png", "cube_textures/grass.png"};
  ASSERT_EQ(3u, list.icons.size());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(expected[i], fileOf(list.icons.at(i))) << i;
    EXPECT_EQ(Int2(30, 30), list.icons.at(i)->getSize()) << i;
  }

  clickRow(1);
  EXPECT_EQ(std::vector<std::string>{"selectCubeType 1"}, commands.calls);
  EXPECT_EQ(1u, menus.windows.size());  // it stays for another choice
  commands.topTextures.resize(2);       // a type removed meanwhile
  clickRow(2);
  EXPECT_EQ(1u, commands.calls.size());

  menus.windows.clear();
  EXPECT_TRUE(sprites.sprites.empty());
}

// Every window of the tree as the demo shows it: its font, its twelve cube
// types with their pictures, its help picture, in its 800 x 600 window.
// Each window opened the way a user opens it lies inside the screen with its
// close box and picture, its title clear of the close box, and every row's
// text, wrapped or not, whole and inside its row.
class DemoMenus : public testing::Test {
 protected:
  void SetUp() override {
    ensureTestWindow();
    font.reset(new Font("default_font.png"));
    commands.topTextures = {"grass.png", "dirt.png", "stone.png", "sand.png",  "gravel.png", "cobble.png",
                            "wood_top.png", "leaves.png", "rock.png", "brick.png", "planks.png", "roof.png"};
  }
  // Opens the root menu and clicks the middle of each row of `path` in the
  // newest window, laying the windows out after each step as a frame does.
  void walk(const std::vector<int>& path) {
    menus.windows.clear();
    menus.openRootMenu();
    menus.layOut(*font, screen);
    for (int row : path) {
      const EditorWindow& window = *menus.windows.back();
      ASSERT_LT(size_t(row), window.items.size()) << window.title;
      const Int2 at = window.rowCorner(row) + Int2(window.columnWidth() / 2, 25);
      menus.dispatchMenuEvent(MouseEvent{at.x(), at.y(), 0, MOUSE_PRESSED}, 1);
      menus.dispatchMenuEvent(MouseEvent{at.x(), at.y(), 0, MOUSE_RELEASED}, 1);
      menus.layOut(*font, screen);
    }
  }
  int textWidth(const std::string& text) const { return font->getTextWidth(text.c_str(), -1, 1.f); }
  void expectFits(const EditorWindow& window) {
    const std::string& title = window.title;
    const Int2 extent = window.extent();
    EXPECT_GE(window.x, 0) << title;
    EXPECT_GE(window.y, 0) << title;
    EXPECT_LE(window.x + extent.x(), screen.x()) << title << " at x " << window.x << ", " << extent.x() << " wide";
    EXPECT_LE(window.y + extent.y(), screen.y()) << title << " at y " << window.y << ", " << extent.y() << " high";
    EXPECT_LE(5 + textWidth(title), window.width - 20) << title << ": the title runs into the close box";
    for (int i = 0; i < int(window.items.size()); ++i) {
      const std::vector<std::string> lines = window.linesOf(i);
      std::string joined;
      for (const std::string& line : lines) {
        joined += (joined.empty() ? "" : " ") + line;
        const int icon = window.icons.count(i) != 0 ? 30 : 0;
        EXPECT_LE(15 + textWidth(line) + icon, window.columnWidth()) << title << ": \"" << line << "\"";
      }
      EXPECT_EQ(window.items[size_t(i)], joined) << title;
      const Int2 corner = window.rowCorner(i);
      EXPECT_LE(corner.y() + 5 + int(lines.size()) * font->getHeight(), corner.y() + window.rowHeight(i)) << title;
      EXPECT_LE(corner.y() + window.rowHeight(i), window.y + window.height()) << title;
    }
  }

  WorkingDirectory inGameFolder{std::string(CUBEWRIGHT_SOURCE_DIR) + "/game"};
  std::unique_ptr<Font> font;
  const Int2 screen{800, 600};
  SpriteManager sprites{"whiteTexture.png"};
  RecordingCommands commands;
  EditorMenus menus{commands, sprites};
};

TEST_F(DemoMenus, EveryWindowOfTheTreeFitsTheDemoWindowWithItsRowsWhole) {
  const std::vector<std::vector<int>> paths = {
      {},     {0},    {1},    {1, 0}, {2},    {3}, {3, 0}, {3, 1}, {3, 2}, {3, 3},
      {3, 4}, {3, 5}, {4},    {4, 0}, {5},    {6}, {7}};
  std::set<std::string> seen;
  for (const std::vector<int>& path : paths) {
    commands.heightmapPresent = false;  // so that {3, 5} shows the warning
    walk(path);
    for (const auto& window : menus.windows) {
      expectFits(*window);
      seen.insert(window->title);
    }
  }
  EXPECT_EQ(std::set<std::string>({"Menu", "Help", "Cube aggregate types", "Select a cube type",
                                   "Script object types", "Generate landscapes",
                                   "Configure number of additional random cubes", "Configure heightmap accuracy",
                                   "Configure heightmap height factor", "Configure number of custom objects",
                                   "Generate one region", "Missing heightmap file!", "Generate random objects",
                                   "Delete cubes and objects", "Shadows calculation", "Save and load"}),
            seen);
  // The twelve types do not fit one column of 50-pixel rows in 600 pixels.
  walk({1, 0});
  EXPECT_EQ(2, menus.windows[0]->columnCount());
}

}  // namespace
