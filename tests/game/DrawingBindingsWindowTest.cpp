// The script functions that draw and read the input, in a real window: what
// reaches the screen, read back pixel by pixel, and what real X input gives.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <memory>

#include "src/game/LuaManager.h"
#include "support/Font.h"
#include "support/KeyboardManager.h"
#include "support/Scene2D.h"
#include "support/SpriteManager.h"
#include "tests/common/ImageWriters.h"
#include "tests/common/ScriptTesting.h"
#include "tests/common/TestWindow.h"

namespace {

const Color black(0, 0, 0, 255), grey(90, 90, 90, 255), white(255, 255, 255, 255), red(255, 0, 0, 255),
    green(0, 255, 0, 255), blue(0, 0, 255, 255);

// A w x h picture in four quadrants: red, green on top, blue, white below.
void writeQuadrants(const std::string& path, int w, int h) {
  ASSERT_TRUE(writePicture(path, w, h, true, [w, h](int x, int y) {
    if (y < h / 2) return x < w / 2 ? red : green;
    return x < w / 2 ? blue : white;
  }));
}

// A font picture 1024 x 8 whose 94 glyphs are each 4 columns of white ink
// with 2 empty columns between them, the first ink at column 5: every glyph
// is then 8 columns wide with its ink in columns 1 to 4.
void writeBlockFont(const std::string& path) {
  ASSERT_TRUE(writePicture(path, 1024, 8, true, [](int x, int) {
    bool ink = x >= 5 && x < 5 + 94 * 6 && (x - 5) % 6 < 4;
    return ink ? white : Color(0, 0, 0, 0);
  }));
}

// A pixel of the picture and the colour it must have.
struct Expected {
  int x, y;
  Color colour;
};

// A piece of script and pixels of what it draws.
struct PictureCase {
  const char* call;
  std::vector<Expected> pixels;
};

// The game folder with the pictures the scripts name, the font, and a
// context lent the window as the game manager lends it.
class DrawingBindings : public ScriptTest {
 protected:
  void SetUp() override {
    resetTestWindow();
    writeQuadrants(dir.file("quadrants.png"), 16, 16);
    writeQuadrants(dir.file("wide.png"), 64, 32);
    writeBlockFont(dir.file("font.png"));
    inGame.reset(new WorkingDirectory(dir.path()));
    font.reset(new Font("font.png"));
    lendDevice(context);
    context.font = font.get();
    lua = load(
        "calls = 0\n"
        "function lua_getNbObjects() calls = calls + 1 return 0 end\n"
        "function lua_onUninitGame() end\n"
        "small = load2DSprite('quadrants.png')\n"
        "wide = load2DSprite('wide.png')\n");
    start2DPicture();
  }
  void TearDown() override {
    run("unload2DSprite(small) unload2DSprite(wide)");
    lua_close(lua);
    font.reset();
    inGame.reset();
    EXPECT_TRUE(GLManager::spriteManager->sprites.empty());
  }
  // Runs a piece of script in the state.
  void run(const std::string& code) { runChunk(lua, code); }
  void expectPixels(const std::vector<Expected>& pixels, const std::string& what) {
    for (const Expected& p : pixels) EXPECT_EQ(p.colour, readPixel(p.x, p.y)) << what << " at " << p.x << ", " << p.y;
  }

  std::unique_ptr<WorkingDirectory> inGame;
  std::unique_ptr<Font> font;
  lua_State* lua = nullptr;
};

TEST_F(DrawingBindings, SpritesAreDrawnAtTheirTruncatedPosition) {
  const struct {
    const char* call;
    int x, y;  // where the 16 x 16 picture's top-left corner lands
  } cases[] = {{"draw2DSprite(small, 100, 50)", 100, 50},
               {"draw2DSprite(small, 300.9, 200.9)", 300, 200},
               {"draw2DSprite(small, '40', 0)", 40, 0}};
  for (const auto& c : cases) {
    start2DPicture();
    run(c.call);
    expectPixels({{c.x + 4, c.y + 4, red}, {c.x + 11, c.y + 4, green}, {c.x + 4, c.y + 11, blue},
                  {c.x + 11, c.y + 11, white}, {c.x - 1, c.y + 4, black}, {c.x + 16, c.y + 11, black},
                  {c.x + 4, c.y + 16, black}},
                 c.call);
  }
}

TEST_F(DrawingBindings, FullScreenSpritesClearToBlackAndCentreAtTheirOwnOrStretchedSize) {
  const PictureCase cases[] = {
      // 64 x 32 in 800 x 600: at (368, 284).
      {"drawSpriteFullscreen(wide)",
       {{370, 286, red}, {429, 286, green}, {370, 313, blue}, {429, 313, white}, {367, 290, black},
        {432, 290, black}, {400, 283, black}, {400, 316, black}, {5, 5, black}}},
      // Scale min(800 / 64, 600 / 32) = 12.5: 800 x 400 at (0, 100).
      {"drawSpriteFullscreenStretched(wide)",
       {{10, 110, red}, {790, 110, green}, {10, 490, blue}, {790, 490, white}, {400, 97, black},
        {400, 502, black}}},
      // The stretched sprite is back at its own size afterwards.
      {"drawSpriteFullscreenStretched(wide) clearBackground() draw2DSprite(wide, 0, 0)",
       {{5, 5, red}, {60, 5, green}, {66, 5, black}, {5, 34, black}}},
  };
  for (const auto& c : cases) {
    GLManager::clearScreen(grey);
    context.fullscreenSpriteShown = false;
    run(std::string("setFogColor(0, 0, 0) ") + c.call);
    expectPixels(c.pixels, c.call);
    EXPECT_TRUE(context.fullscreenSpriteShown) << c.call;
  }
}

TEST_F(DrawingBindings, Draw2DWorldSetsUpTwoDimensionalDrawingAfterAnyOther) {
  // Something like the 3D pass: another projection, depth test on, back faces culled.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-1, 1, -1, 1, -1, 1);
  glEnable(GL_DEPTH_TEST);
  glCullFace(GL_BACK);
  context.fullscreenSpriteShown = true;
  run("took = draw2DWorld() draw2DSprite(small, 100, 50)");
  expectPixels({{104, 54, red}, {111, 61, white}, {99, 54, black}}, "after draw2DWorld");
  EXPECT_FALSE(context.fullscreenSpriteShown) << "the player may move again";
  EXPECT_EQ(1, globalNumber(lua, "calls")) << "lua_getNbObjects is asked once";
  EXPECT_GE(globalNumber(lua, "took"), 0);
  EXPECT_LT(globalNumber(lua, "took"), 1e6) << "microseconds";
}

TEST_F(DrawingBindings, TextIsDrawnInTheCurrentColourAtItsPositionOrCentred) {
  const PictureCase cases[] = {
      // Glyphs 8 wide, ink in their columns 1 to 4, rows 0 to 7.
      {"setColor(255, 0, 0, 255) drawText('!!', 10.7, 20)",
       {{12, 24, red}, {13, 21, red}, {16, 24, black}, {20, 24, red}, {26, 24, black}, {12, 28, black}}},
      // A blank advances 16: "! !" puts its second glyph at 10 + 8 + 16.
      {"setColor(0, 0, 255, 255) drawText('! !', 10, 20)", {{12, 24, blue}, {20, 24, black}, {36, 24, blue}}},
      // One glyph in 800 x 600: at ((800 - 8) / 2, (600 - 8) / 2) = (396, 296).
      {"setColor(0, 255, 0, 255) drawTextCenter('!')",
       {{398, 300, green}, {399, 297, green}, {395, 300, black}, {402, 300, black}, {398, 295, black},
        {398, 304, black}}},
  };
  for (const auto& c : cases) {
    start2DPicture();
    run(c.call);
    expectPixels(c.pixels, c.call);
  }
}

TEST_F(DrawingBindings, ClearBackgroundUsesTheFogColour) {
  run("clearBackground()");
  expectPixels({{5, 5, white}, {799, 599, white}}, "the fog colour starts white");
  run("setFogColor(10, 20, 30) clearBackground()");
  expectPixels({{5, 5, Color(10, 20, 30, 255)}, {400, 300, Color(10, 20, 30, 255)}}, "after setFogColor");
}

TEST_F(DrawingBindings, AReleasedHandleStaysDeadWhenItsSlotIsTakenAgain) {
  run("first = load2DSprite('quadrants.png') unload2DSprite(first) second = load2DSprite('wide.png')\n"
      "same = (first == second) and 1 or 0");
  EXPECT_EQ(0, globalNumber(lua, "same"));
  EXPECT_EQ(3u, context.sprites.size());
  run("draw2DSprite(second, 0, 0)");
  expectPixels({{5, 5, red}, {60, 5, green}}, "the new handle draws its own sprite");
  run("unload2DSprite(second)");
}

// What happens to a script that holds on to a released sprite: the call
// ends the program and acts on nothing (runs alone, one process per call).
TEST(DrawingBindingsAlone, AReleasedSpriteHandleIsFatalForEveryFunction) {
  const char* call = std::getenv("CUBEWRIGHT_STALE_CALL");
  if (call == nullptr) {
    const struct {
      const char* call;
      const char* message;
    } cases[] = {{"draw2DSprite(first, 0, 0)", "draw2DSprite: argument 1 is not a live sprite"},
                 {"unload2DSprite(first)", "unload2DSprite: argument 1 is not a live sprite"},
                 {"drawSpriteFullscreen(first)", "drawSpriteFullscreen: argument 1 is not a live sprite"},
                 {"drawSpriteFullscreenStretched(first)",
                  "drawSpriteFullscreenStretched: argument 1 is not a live sprite"},
                 {"playSound(first)", "playSound: argument 1 is not a live sound"},
                 {"isPlayingSound(second)", "isPlayingSound: argument 1 is not a live sound"}};
    for (const auto& c : cases) {
      ChildResult result = runTestAlone("DrawingBindingsAlone.AReleasedSpriteHandleIsFatalForEveryFunction",
                                        {std::string("CUBEWRIGHT_STALE_CALL=") + c.call});
      EXPECT_EQ(1, result.exitCode) << c.call << "\n" << describe(result);
      EXPECT_NE(std::string::npos, result.err.find(std::string("\nMessage: ") + c.message)) << result.err;
    }
    return;
  }
  ensureTestWindow();
  TempDir game;
  writeQuadrants(game.file("quadrants.png"), 16, 16);
  writeQuadrants(game.file("wide.png"), 64, 32);
  WorkingDirectory inGame(game.path());
  ScriptContext context;
  lendDevice(context);
  lua_State* lua = createScriptState(
      context,
      game.write("world.lua", std::string("function lua_loop() ") + call + " end\n"
                              "first = load2DSprite('quadrants.png') unload2DSprite(first)\n"
                              "second = load2DSprite('wide.png')\n"),
      scriptApiForTests());
  callScriptFunction(lua, "lua_loop");
  ADD_FAILURE() << call << " went on";
}

class ScriptInput : public DrawingBindings {
 protected:
  void TearDown() override {
    xdotool({"keyup", "a", "mouseup", "1"});
    GLManager::endFrame();
    DrawingBindings::TearDown();
  }
};

TEST_F(ScriptInput, KeysMouseAndWindowSizeComeFromTheWindow) {
  xdotool({"keydown", "a"});
  ASSERT_TRUE(pumpUntil([] { return GLManager::keyboardManager->keys['a']; }));
  run("a, A = getKey('a'), getKey('A')");
  EXPECT_EQ(1, globalNumber(lua, "a"));
  EXPECT_EQ(0, globalNumber(lua, "A"));
  xdotool({"keyup", "a"});
  ASSERT_TRUE(pumpUntil([] { return !GLManager::keyboardManager->keys['a']; }));
  run("a = getKey('a')");
  EXPECT_EQ(0, globalNumber(lua, "a"));

  xdotool({"mousemove", "--window", testWindowId(), "123", "45", "mousedown", "1"});
  ASSERT_TRUE(pumpUntil([] { return GLManager::mouseButtons[0] && GLManager::mousePosition == Int2(123, 45); }));
  run("left, middle, right, x, y = getMouseInfos() width, height = getWindowSize()");
  const struct {
    const char* name;
    double expected;
  } seen[] = {{"left", 1}, {"middle", 0}, {"right", 0}, {"x", 123}, {"y", 45}, {"width", 800}, {"height", 600}};
  for (const auto& s : seen) EXPECT_EQ(s.expected, globalNumber(lua, s.name)) << s.name;

  // A 2D view that does not follow the window has its own size, and the pointer in its units.
  GLManager::scene2D->followWindow = false;
  GLManager::scene2D->virtualSize = Int2(400, 300);
  GLManager::scene2D->apply();
  xdotool({"mousemove", "--window", testWindowId(), "200", "100"});
  ASSERT_TRUE(pumpUntil([] { return GLManager::mousePosition == Int2(100, 50); }));
  run("left, middle, right, x, y = getMouseInfos() width, height = getWindowSize()");
  EXPECT_EQ(100, globalNumber(lua, "x"));
  EXPECT_EQ(50, globalNumber(lua, "y"));
  EXPECT_EQ(400, globalNumber(lua, "width"));
  EXPECT_EQ(300, globalNumber(lua, "height"));
}

}  // namespace
