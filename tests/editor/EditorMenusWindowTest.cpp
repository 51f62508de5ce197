// The menu windows that show pictures: the help window and the cube type
// selection with each type's top texture, made and released through the
// sprite manager.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/editor/EditorMenus.h"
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

}  // namespace
