// The editor's overlay as the user sees it, with the demo game's font: the
// screen drawn after a few keys, compared with the texts it should show
// drawn where they belong.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EditorTestHelpers.h"
#include "src/editor/CubeTypeDialogue.h"
#include "src/editor/Editor3D.h"
#include "src/editor/EditorDirections.h"
#include "src/editor/EditorDrawing.h"
#include "support/Font.h"
#include "support/GLManager.h"
#include "support/KeyboardManager.h"
#include "tests/common/TempDir.h"
#include "tests/common/TestWindow.h"

namespace {

const int F3 = 258;

std::vector<unsigned char> windowPixels() {
  std::vector<unsigned char> pixels(800 * 600 * 4);
  glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

class EditorOverlay : public testing::Test {
 protected:
  void SetUp() override {
    resetTestWindow();
    font.reset(new Font(std::string(CUBEWRIGHT_SOURCE_DIR) + "/game/default_font.png"));
    editor.reset(new Editor3D(world.table, 16, dir.file("world.dat"),
                              EditorDevices{*GLManager::scene3D, keys, buttons, viewSize, *GLManager::spriteManager},
                              nullptr, nullptr));
  }
  void type(int key, int held = -1) {
    if (held >= 0) keys[held] = true;
    editor->onKey(key, objectTypes);
    if (held >= 0) keys[held] = false;
  }
  // The editor's 2D screen over black, read back.
  std::vector<unsigned char> overlay() {
    start2DPicture();
    editor->draw2D(*font, objectTypes);
    return windowPixels();
  }
  // The "Menu" box and `lines` (text, x, y) over black, read back.
  struct Line {
    std::string text;
    int x, y;
  };
  std::vector<unsigned char> expected(const std::vector<Line>& lines) {
    start2DPicture();
    drawMenuBox(*font, viewSize);
    for (const Line& line : lines) drawEditorText(*font, line.text, line.x, line.y);
    return windowPixels();
  }

  TempDir dir;
  EditorWorld world{3, 16};
  bool keys[KeyboardManager::KEY_COUNT] = {};
  bool buttons[3] = {};
  Int2 viewSize{800, 600};
  int objectTypes = 5;
  std::unique_ptr<Font> font;
  std::unique_ptr<Editor3D> editor;
};

TEST_F(EditorOverlay, ShowsTheCursorAndTheTypesNumberedFromZero) {
  EXPECT_TRUE(overlay() == expected({{"Cube type 0 (0 to 2)", 10, 10},
                                     {"Object type 0 (0 to 4)", 10, 550},
                                     {"Cursor (0, 0, 0), region (0, 0, 0)", 10, 520}}))
      << "the overlay at the start differs from its texts drawn in place";

  // Quadrant 0: Left is +x, Down is -z, Page Down is -y.
  for (int key : {EditorKey::left, EditorKey::left, EditorKey::left, EditorKey::down, EditorKey::down,
                  EditorKey::pageDown})
    type(key);
  type(EditorKey::pageUp, F3);
  type(EditorKey::pageUp, F3);
  type(EditorKey::pageUp, 't');
  EXPECT_TRUE(overlay() == expected({{"Cube type 2 (0 to 2)", 10, 10},
                                     {"Object type 1 (0 to 4)", 10, 550},
                                     {"Cursor (3, -1, -2), region (0, -1, -1)", 10, 520}}))
      << "the overlay after moving the cursor and choosing types differs from its texts drawn in place";

  objectTypes = 0;
  printed([&] { world.types.removeLastCubeType(); });
  printed([&] { world.types.removeLastCubeType(); });
  printed([&] { world.types.removeLastCubeType(); });
  editor->currentCubeType = 0;
  EXPECT_TRUE(overlay() == expected({{"No cube types", 10, 10},
                                     {"No object types", 10, 550},
                                     {"Cursor (3, -1, -2), region (0, -1, -1)", 10, 520}}))
      << "the overlay of a game without types differs from its texts drawn in place";
}

// In front of the cursor at (0, 0, -10) stands a grey wall at z = -5, as
// the ground stands over a cursor below it: the cursor's cross shows through
// it, two cubes on either side (60 pixels at that distance).
TEST_F(EditorOverlay, TheCursorsCrossShowsThroughWhatStandsInFront) {
  start3DPicture();
  glColor4f(0.5f, 0.5f, 0.5f, 1.f);
  glBegin(GL_QUADS);
  glVertex3f(-20.f, -20.f, -5.f);
  glVertex3f(20.f, -20.f, -5.f);
  glVertex3f(20.f, 20.f, -5.f);
  glVertex3f(-20.f, 20.f, -5.f);
  glEnd();
  editor->cursor = Int3(0, 0, -10);
  editor->draw3D();
  const Color wall = readPixel(400 + 80, 300);
  EXPECT_EQ(Color(128, 128, 128, 255), wall) << "beyond the cross";
  for (const Int2& onCross : {Int2(400 + 45, 300), Int2(400 - 45, 300), Int2(400, 300 - 45), Int2(400, 300 + 45)}) {
    const Color c = readPixel(onCross.x(), onCross.y());
    EXPECT_TRUE(c.r > 200 && c.g < 80 && c.b < 80) << c << " at " << onCross.x() << ", " << onCross.y();
  }
}

}  // namespace
