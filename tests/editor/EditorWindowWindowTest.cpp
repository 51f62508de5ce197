// The editor's menu windows drawn: their width from the texts, the
// translucent rows with the highlighted one shifted, icons and the picture
// below, and the sprites they release.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "src/editor/EditorWindow.h"
#include "support/Font.h"
#include "support/GLManager.h"
#include "support/Sprite.h"
#include "support/SpriteManager.h"
#include "tests/common/ImageWriters.h"
#include "tests/common/TempDir.h"
#include "tests/common/TestWindow.h"

namespace {

const Color white(255, 255, 255, 255), red(255, 0, 0, 255), green(0, 255, 0, 255);

class EditorWindows : public testing::Test {
 protected:
  void SetUp() override {
    resetTestWindow();
    font.reset(new Font(std::string(CUBEWRIGHT_SOURCE_DIR) + "/game/default_font.png"));
    ASSERT_TRUE(writePicture(dir.file("red.png"), 16, 8, false, [](int, int) { return red; }));
    ASSERT_TRUE(writePicture(dir.file("green.png"), 8, 16, false, [](int, int) { return green; }));
  }
  int textWidth(const std::string& text) const { return font->getTextWidth(text.c_str(), -1, 1.f); }

  // The grey a picture of white shows through `layers` of the translucent black.
  static void expectLayers(int layers, const Color& pixel, const char* where) {
    const int expected[] = {255, 127, 63};
    EXPECT_LE(std::abs(int(pixel.r) - expected[layers]), 2) << where << ": " << pixel;
  }

  TempDir dir;
  std::unique_ptr<Font> font;
  SpriteManager sprites{"whiteTexture.png"};
};

TEST_F(EditorWindows, TheWidthFollowsTheTextsOnEveryDraw) {
  EditorWindow window(nullptr, "Generate landscapes", sprites);
  window.addItem("a");
  start2DPicture();
  window.draw(*font);
  EXPECT_EQ(textWidth("Generate landscapes") + 40, window.width);
  const std::string wide = "Generate 8x8 regions, using 'world_heightmap.png' (256x256 cubes, ~400 meters) [F2+g]";
  window.addItem(wide);
  window.draw(*font);
  EXPECT_EQ(textWidth(wide) + 20, window.width);
}

TEST_F(EditorWindows, RowsAreDarkerBandsTheHighlightedOneShiftedAndThePictureIsBelow) {
  EditorWindow window(nullptr, "A window with a long title", sprites);
  window.addItem("a");
  window.addIconItem(dir.file("green.png"), "b");
  window.setPicture(dir.file("red.png"));
  window.highlightedItem = 1;
  start2DPicture();
  GLManager::clearScreen(white);
  window.draw(*font);
  const int x = window.x, y = window.y, w = window.width, rowMiddle[2] = {y + 50, y + 100};

  expectLayers(1, readPixel(x + 5, y + 50), "window beside row 0");
  expectLayers(2, readPixel(x + 12, rowMiddle[0]), "row 0 at its left end");
  expectLayers(1, readPixel(x + w - 7, rowMiddle[0]), "right of row 0");
  expectLayers(1, readPixel(x + 12, rowMiddle[1]), "left of the shifted row 1");
  expectLayers(2, readPixel(x + w - 7, rowMiddle[1]), "the shifted row 1 at its right end");
  expectLayers(0, readPixel(x + w + 1, rowMiddle[1]), "beside the window");
  int crossing = 0;  // the close box's lines cross at its centre
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) crossing += readPixel(x + w - 10 + dx, y + 10 + dy) == white;
  EXPECT_GE(crossing, 1);

  // The icon is 30 x 30 after its row's text; the picture at its own size below.
  const int iconX = x + 15 + textWidth("b"), iconY = y + 35 + 50;
  EXPECT_EQ(Int2(30, 30), window.icons.at(1)->getSize());
  EXPECT_EQ(green, readPixel(iconX + 1, iconY + 1));
  EXPECT_EQ(green, readPixel(iconX + 28, iconY + 28));
  EXPECT_EQ(red, readPixel(x + 1, y + window.height() + 1));
  EXPECT_EQ(red, readPixel(x + 14, y + window.height() + 6));
  EXPECT_NE(red, readPixel(x + 17, y + window.height() + 6));
}

TEST_F(EditorWindows, DestructionReleasesThePictureAndEveryIcon) {
  {
    EditorWindow window(nullptr, "Select a cube type", sprites);
    window.addIconItem(dir.file("green.png"), "1");
    window.addIconItem(dir.file("green.png"), "2");
    window.addIconItem(dir.file("red.png"), "3");
    window.setPicture(dir.file("red.png"));
    EXPECT_EQ(4u, sprites.sprites.size());
    EXPECT_EQ(2u, sprites.loadedImages.size());
  }
  EXPECT_TRUE(sprites.sprites.empty());
  EXPECT_TRUE(sprites.loadedImages.empty());
}

}  // namespace
