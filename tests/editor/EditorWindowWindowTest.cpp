// The editor's menu windows drawn: their width from the texts, the
// translucent rows with the highlighted one shifted, icons and the picture
// below, the sprites they release, and how they keep to the screen (rows
// wrapped, rows in columns, windows moved back inside).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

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
  const Int2 screen{800, 600};
};

TEST_F(EditorWindows, TheWidthFollowsTheTextsOnEveryDraw) {
  EditorWindow window(nullptr, "Generate landscapes", sprites);
  window.addItem("a");
  start2DPicture();
  window.draw(*font, screen);
  EXPECT_EQ(textWidth("Generate landscapes") + 40, window.width);
  const std::string wide = "Generate 8x8 regions, using 'world_heightmap.png'";
  window.addItem(wide);
  window.draw(*font, screen);
  EXPECT_EQ(textWidth(wide) + 20, window.width);
  EXPECT_EQ(130, window.height());
}

// The longest row of the menus, 1225 pixels in the demo's font: on a screen
// of 800 it is wrapped at blanks into lines no wider than 760, the window
// stays within 780, and the row grows by a line of the font.
TEST_F(EditorWindows, ARowTooWideForTheScreenIsWrappedAndItsRowGrows) {
  const std::string wide = "Generate 8x8 regions, using 'world_heightmap.png' (256x256 cubes, ~400 meters) [F2+g]";
  ASSERT_GT(textWidth(wide), 800);
  EditorWindow window(nullptr, "Generate landscapes", sprites);
  window.addItem("Generate one region");
  window.addItem(wide);
  window.addItem("Configure heightmap accuracy");
  window.layOut(*font, screen);

  const std::vector<std::string> lines = window.linesOf(1);
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ(wide, lines[0] + " " + lines[1]);
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, textWidth(line));
  EXPECT_LE(widest, 760);
  EXPECT_EQ(widest + 20, window.width);
  EXPECT_EQ(std::vector<std::string>{"Configure heightmap accuracy"}, window.linesOf(2));
  const int line = font->getHeight();
  EXPECT_EQ(50 + line, window.rowHeight(1));
  EXPECT_EQ(30 + 150 + line, window.height());
  // The row after the wrapped one starts below its second line, and a press
  // there answers that row.
  EXPECT_EQ(Int2(window.x, window.y + 30 + 100 + line), window.rowCorner(2));
  EXPECT_EQ(1, window.handleEvent(MouseEvent{window.x + 50, window.y + 30 + 50 + line + 40, 0, MOUSE_PRESSED}));
  EXPECT_EQ(2, window.handleEvent(MouseEvent{window.x + 50, window.y + 30 + 100 + line + 10, 0, MOUSE_PRESSED}));

  // Drawn, the second line shows under the first inside the row's band.
  start2DPicture();
  window.draw(*font, screen);
  const Int2 text = window.rowCorner(1) + Int2(15, 5);
  int lit[2] = {0, 0};
  for (int l = 0; l < 2; ++l)
    for (int x = text.x(); x < text.x() + textWidth(lines[size_t(l)]); ++x)
      for (int y = text.y() + l * line; y < text.y() + (l + 1) * line; ++y) lit[l] += readPixel(x, y).r > 200;
  EXPECT_GT(lit[0], 100);
  EXPECT_GT(lit[1], 100);
}

// Rows that would reach below the screen are set out in columns, as few as
// fit, with the same number of rows in each but the last.
TEST_F(EditorWindows, RowsTooManyForTheScreenGoIntoColumnsThatAPressFinds) {
  EditorWindow window(nullptr, "Select a cube type", sprites);
  for (int i = 1; i <= 25; ++i) window.addIconItem(dir.file("green.png"), std::to_string(i));
  window.layOut(*font, screen);
  // 600 - 20 - 30 leaves room for 11 rows of 50: 3 columns of 9, 9 and 7.
  EXPECT_EQ(3, window.columnCount());
  EXPECT_EQ(30 + 9 * 50, window.height());
  const int column = window.columnWidth();
  EXPECT_GE(column, textWidth("25") + 30 + 20);
  EXPECT_EQ(Int2(window.x + column, window.y + 30), window.rowCorner(9));
  EXPECT_EQ(Int2(window.x + 2 * column, window.y + 30 + 6 * 50), window.rowCorner(24));
  EXPECT_EQ(10, window.handleEvent(MouseEvent{window.x + column + 20, window.y + 30 + 75, 0, MOUSE_PRESSED}));
  EXPECT_EQ(EditorWindow::NONE,
            window.handleEvent(MouseEvent{window.x + 2 * column + 20, window.y + 30 + 7 * 50 + 25, 0, MOUSE_PRESSED}))
      << "below the last column's last row";
  EXPECT_LE(window.x + window.width, 800);
  EXPECT_LE(window.y + window.height(), 600);

  // Each icon follows its number in its own column.
  start2DPicture();
  window.draw(*font, screen);
  const Int2 icon = window.rowCorner(24) + Int2(15 + textWidth("25"), 5);
  EXPECT_EQ(green, readPixel(icon.x() + 15, icon.y() + 15));
}

// A window that would stick out of the screen is moved inside it, its
// picture included, 10 pixels off the edges; one larger than the screen
// shows its top-left corner.
TEST_F(EditorWindows, AWindowIsMovedInsideTheScreenWithItsPicture) {
  EditorWindow window(nullptr, "Help", sprites);
  window.setPicture(dir.file("red.png"));  // 16 x 8
  window.addItem("a row");
  window.x = 790;
  window.y = 590;
  window.layOut(*font, screen);
  const Int2 extent = window.extent();
  EXPECT_EQ(window.height() + 8, extent.y());
  EXPECT_EQ(Int2(790 - extent.x(), 590 - extent.y()), Int2(window.x, window.y));
  window.x = -50;
  window.y = -50;
  window.layOut(*font, screen);
  EXPECT_EQ(Int2(10, 10), Int2(window.x, window.y));

  ASSERT_TRUE(writePicture(dir.file("wide.png"), 1024, 8, false, [](int, int) { return red; }));
  window.setPicture(dir.file("wide.png"));
  window.x = 300;
  window.layOut(*font, screen);
  EXPECT_EQ(Int2(0, 10), Int2(window.x, window.y));
}

// Dragged, a window goes where the user puts it, out of the way partly
// beyond the screen if need be, but 60 pixels of its title bar stay on the
// screen to drag it back by; later layouts leave it there.
TEST_F(EditorWindows, ADraggedWindowKeepsAGripOfItsTitleBarOnTheScreen) {
  EditorWindow window(nullptr, "Delete cubes and objects", sprites);
  window.addItem("Clear all cubes and objects in current region [F2+d]");
  window.layOut(*font, screen);
  const int w = window.width;
  // Pressed 10 pixels inside its corner, the window follows the pointer 10 pixels behind.
  EXPECT_EQ(EditorWindow::NONE, window.handleEvent(MouseEvent{window.x + 10, window.y + 10, 0, MOUSE_PRESSED}));
  EXPECT_EQ(EditorWindow::CONSUMED, window.handleEvent(MouseEvent{710, 560, 0, MOUSE_DRAGGED}));
  EXPECT_EQ(Int2(700, 550), Int2(window.x, window.y)) << "partly beyond the screen";
  window.layOut(*font, screen);
  EXPECT_EQ(Int2(700, 550), Int2(window.x, window.y)) << "where the user put it";
  window.handleEvent(MouseEvent{2000, 2000, 0, MOUSE_DRAGGED});
  EXPECT_EQ(Int2(740, 570), Int2(window.x, window.y)) << "60 pixels of the title bar on the screen";
  window.handleEvent(MouseEvent{-2000, -2000, 0, MOUSE_DRAGGED});
  EXPECT_EQ(Int2(60 - w, 0), Int2(window.x, window.y));
  window.handleEvent(MouseEvent{300, 200, 0, MOUSE_DRAGGED});
  EXPECT_EQ(Int2(290, 190), Int2(window.x, window.y)) << "back where the pointer leads";
  // The grip is on the title bar: pressed there, the window follows again.
  window.handleEvent(MouseEvent{300, 200, 0, MOUSE_RELEASED});
  window.handleEvent(MouseEvent{-2000, -2000, 0, MOUSE_DRAGGED});
  EXPECT_EQ(Int2(290, 190), Int2(window.x, window.y)) << "released, it stays";
}

TEST_F(EditorWindows, RowsAreDarkerBandsTheHighlightedOneShiftedAndThePictureIsBelow) {
  EditorWindow window(nullptr, "A window with a long title", sprites);
  window.addItem("a");
  window.addIconItem(dir.file("green.png"), "b");
  window.setPicture(dir.file("red.png"));
  window.highlightedItem = 1;
  start2DPicture();
  GLManager::clearScreen(white);
  window.draw(*font, screen);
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
