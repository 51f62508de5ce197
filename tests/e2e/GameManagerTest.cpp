// The real program in a temporary game folder, driven with real X input.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/common/GameFolder.h"
#include "tests/common/GameProcess.h"
#include "tests/common/ModelTesting.h"

namespace {

namespace fs = std::filesystem;

class GameManagerTest : public testing::Test {
 protected:
  // Starts the game and waits for its first frame and, for input, its window.
  void start(const std::string& script, bool forInput = true) {
    folder.reset(new GameFolder(script));
    game.reset(new GameProcess(folder->path()));
    ASSERT_TRUE(game->waitForOutput("================ Initialized, first draw ...\n")) << game->out() << game->err();
    if (forInput) {
      ASSERT_FALSE(game->waitForWindow().empty()) << game->err();
    }
  }
  // Sends a key that the game would pass on, and tells whether it reached
  // the game: whether "game input" came before the sentinel, which a menu
  // keeps from the game too.
  bool probeReachesGame() {
    size_t from = game->out().size();
    game->key("x");
    EXPECT_TRUE(passSentinel(*game)) << game->out();
    std::string after = game->out().substr(from);
    return after.find("game input") < after.find("lua print: sentinel\n");
  }
  // Escape in the game: opens the main menu and, like every key, reaches the
  // game; waits until it has.
  void openMainMenu() {
    int before = count(game->out(), "game input");
    game->key("Escape");
    ASSERT_TRUE(waitUntil([&] { return count(game->out(), "game input") == before + 1; }, 3)) << game->out();
  }
  std::unique_ptr<GameFolder> folder;
  std::unique_ptr<GameProcess> game;
};

TEST_F(GameManagerTest, StartUpLinesComeInOrderAndQuitGameFinishesTheFrame) {
  start("function lua_onInitGame() print('init') end\n"
        "frames = 0\n"
        "function lua_loop() frames = frames + 1 print('frame ' .. frames) quitGame() print('after quit') end\n",
        false);
  EXPECT_EQ(0, game->waitForExit()) << game->err();
  const std::string out = game->out();
  const std::vector<std::string> lines = {
      "================ Initializing: Engine made by Tessaly, version 0.25\n",
      "==== Reload script file\n",
      "Loading script 'world.lua' ... done.\n",
      "lua print: init\n",
      "==== Script file reloaded\n",
      "================ Initialized, first draw ...\n",
      "lua print: frame 1\nlua print: after quit\n",
      "lua print: uninit\n",
  };
  size_t at = 0;
  for (const std::string& line : lines) {
    size_t found = out.find(line, at);
    EXPECT_NE(std::string::npos, found) << "missing in order: " << line << "\n" << out;
    if (found != std::string::npos) at = found + line.size();
  }
  EXPECT_EQ(std::string::npos, out.find("frame 2")) << "no frame runs after quitGame";
  EXPECT_EQ("", game->err());
}

TEST_F(GameManagerTest, ScriptErrorsEndWithTheReport) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"function lua_loop() undefinedFunction() end\n",
       "Message: lua ('calling function lua_loop'): world.lua:5: attempt to call global 'undefinedFunction' (a nil "
       "value)\n"},
      {"function lua_loop( end\n", "Message: lua ('in file world.lua'): world.lua:5: "},
      {"error({})\n", "Message: lua ('in file world.lua'): "},
  };
  for (const Case& c : cases) {
    GameFolder folder(c.script);
    GameProcess game(folder.path());
    EXPECT_EQ(1, game.waitForExit()) << c.script << game.out();
    EXPECT_EQ(0u, game.err().find("ERROR : The program aborted unexpectedly.")) << game.err();
    EXPECT_NE(std::string::npos, game.err().find(c.message)) << game.err();
  }
}

TEST_F(GameManagerTest, MissingGameFilesAreNamed) {
  struct Case {
    const char* file;
    const char* condition;
  };
  const Case cases[] = {
      {"world.dat", "Condition: FileManager::fileExists(worldDataFile)\n"},
      {"world.lua", "Condition: FileManager::fileExists(worldLuaFile)\n"},
      {"world.xml", "Condition: FileManager::fileExists(worldConfigFile)\n"},
  };
  for (const Case& c : cases) {
    GameFolder folder("");
    fs::remove(fs::path(folder.path()) / c.file);
    GameProcess game(folder.path());
    EXPECT_EQ(1, game.waitForExit()) << c.file;
    EXPECT_NE(std::string::npos, game.err().find(c.condition)) << game.err();
    EXPECT_NE(std::string::npos, game.err().find(c.file)) << game.err();
    EXPECT_EQ(std::string::npos, game.out().find("Initializing")) << "checked before anything starts";
  }
}

TEST_F(GameManagerTest, EscapeOpensTheMainMenuAndStillReachesTheGame) {
  start("");
  ASSERT_TRUE(passSentinel(*game));  // the player's first pointer warp has reached the game too
  const int before = count(game->out(), "game input");
  game->key("q");  // in the game, q is an ordinary key
  ASSERT_TRUE(waitUntil([&] { return count(game->out(), "game input") == before + 1; }, 3)) << game->out();
  EXPECT_TRUE(game->running());

  openMainMenu();
  EXPECT_FALSE(probeReachesGame()) << "keys typed with the menu open stay in the menu";
  game->key("Escape");  // back to the game
  EXPECT_TRUE(probeReachesGame());
  game->key("Escape");
  game->key("Q");  // letters are compared case-insensitively
  EXPECT_EQ(0, game->waitForExit()) << game->err();
  EXPECT_NE(std::string::npos, game->out().find("lua print: uninit\n"));
}

// The colour of one pixel of a screenshot, as ImageMagick writes it ("srgb(r,g,b)").
std::string pixelAt(const std::string& picture, int x, int y) {
  std::string text = commandOutput(
      {"convert", picture, "-format", "%[pixel:p{" + std::to_string(x) + "," + std::to_string(y) + "}]", "info:"});
  return text;
}

TEST_F(GameManagerTest, MainMenuIsDrawnOverTheDarkenedPicture) {
  start("function lua_onInitGame() setFogColor(0, 200, 0) end\n"
        "function lua_loop() clearBackground() sentinel() end\n");
  ASSERT_TRUE(passSentinel(*game));
  std::string before = folder->dir.file("before.png"), after = folder->dir.file("after.png");
  ASSERT_TRUE(game->screenshot(before));
  EXPECT_EQ("srgb(0,200,0)", pixelAt(before, 700, 550));
  openMainMenu();
  ASSERT_TRUE(passSentinel(*game));  // the menu is on the screen
  ASSERT_TRUE(game->screenshot(after));
  EXPECT_EQ("srgb(0,100,0)", pixelAt(after, 790, 590)) << "half-dark overlay outside the menu picture";
  std::string button = pixelAt(after, 60, 200);  // inside "back to game"
  EXPECT_NE("srgb(0,100,0)", button);
  EXPECT_NE("srgb(0,200,0)", button);
}

TEST_F(GameManagerTest, ClosedMenusLeaveTheScriptsDrawingStateAsItWas) {
  // An 8 x 8 red square at the top-left corner, drawn with the 2D routines:
  // hidden behind the sky of the 3D view until the script asks for 2D
  // drawing (the d key) with draw2DWorld.
  start("function lua_onInitGame() setFogColor(0, 200, 0) setPlayerMovementNone() square = load2DSprite('whiteTexture.png') end\n"
        "function lua_onUninitGame() unload2DSprite(square) end\n"
        "function lua_loop()\n"
        "  if getKey('d') == 1 then use2D = true end\n"
        "  clearBackground()\n"
        "  draw3DWorld()\n"
        "  if use2D then draw2DWorld() end\n"
        "  setColor(255, 0, 0, 255) draw2DSprite(square, 0, 0) setColor(255, 255, 255, 255)\n"
        "  sentinel()\n"
        "end\n");
  auto cornerAfterSentinel = [&](const char* name) {
    EXPECT_TRUE(passSentinel(*game)) << game->out();
    std::string picture = folder->dir.file(name);
    EXPECT_TRUE(game->screenshot(picture));
    return pixelAt(picture, 4, 4);
  };
  // The corner shows the world (sky, fog or land, whatever the camera sees
  // there) until the script draws in 2D.
  const std::string world = cornerAfterSentinel("first.png");
  EXPECT_NE("srgb(255,0,0)", world) << "nothing 2D before draw2DWorld";
  openMainMenu();
  EXPECT_TRUE(passSentinel(*game));  // the menu has been drawn
  game->key("Escape");
  EXPECT_EQ(world, cornerAfterSentinel("closed.png")) << "the menus' 2D set-up outlived them";
  game->keyDown("d");
  EXPECT_EQ("srgb(255,0,0)", cornerAfterSentinel("drawn.png")) << "with draw2DWorld the square shows";
  game->keyUp("d");
  game->closeWindow();
  EXPECT_EQ(0, game->waitForExit()) << game->err();
}

TEST_F(GameManagerTest, MainMenuButtonsHaveStrictBounds) {
  start("");
  openMainMenu();
  // On the bounds of "back to game" nothing happens.
  for (auto point : {std::make_pair(50, 180), std::make_pair(150, 180), std::make_pair(100, 150),
                     std::make_pair(100, 215)})
    game->click(point.first, point.second);
  EXPECT_FALSE(probeReachesGame());
  // A press outside and a release inside "Quit" is not a click on it.
  game->mouseMove(300, 380);
  game->mouseDown();
  game->mouseMove(100, 380);
  game->mouseUp();
  EXPECT_FALSE(probeReachesGame());  // still in the menu
  EXPECT_TRUE(game->running());
  game->click(51, 151);  // just inside "back to game"
  EXPECT_TRUE(probeReachesGame());

  openMainMenu();
  game->click(100, 280);  // options
  EXPECT_FALSE(probeReachesGame());  // the key closes the options menu and opens the main menu
  EXPECT_FALSE(probeReachesGame());  // still in the main menu
  game->click(100, 280);
  game->click(235, 30);  // options: back to the main menu
  game->click(149, 414);  // quit, just inside its corner
  EXPECT_EQ(0, game->waitForExit()) << game->err();
}

// Full screen covers the screen (Xvfb's 1024 x 768: the screen keeps its
// mode), and "Window 800x600" leaves it: the window comes back at 800 x 600,
// at (10, 10), and the game draws at that size again.
TEST_F(GameManagerTest, OptionsMenuSwitchesDisplayModesAndTheWindowedButtonLeavesFullScreen) {
  start("");
  const std::string window = game->waitForWindow();
  auto geometry = [&] { return commandOutput({"xdotool", "getwindowgeometry", window}); };
  auto placedAt = [&](const std::string& position, const std::string& size) {
    return waitUntil(
        [&] {
          const std::string now = geometry();
          return now.find("Position: " + position + " ") != std::string::npos &&
                 now.find("Geometry: " + size + "\n") != std::string::npos;
        },
        10);
  };
  auto windowedClicks = [&] { return count(game->out(), "Set to windowed mode 800x600\n"); };
  openMainMenu();
  game->click(100, 280);
  game->click(100, 125);  // windowed 800 x 600
  ASSERT_TRUE(waitUntil([&] { return windowedClicks() == 1; }, 10)) << game->out();
  game->click(300, 125);  // full screen 640 x 480
  ASSERT_TRUE(game->waitForOutput("Set to fullscreen mode 640x480\n")) << game->out();
  EXPECT_TRUE(placedAt("0,0", "1024x768")) << geometry();
  ASSERT_TRUE(game->waitForOutput("Rescaling to (1024,768)\n")) << game->out();

  game->click(100, 125);  // back to a window
  ASSERT_TRUE(waitUntil([&] { return windowedClicks() == 2; }, 10)) << game->out();
  EXPECT_TRUE(placedAt("10,10", "800x600")) << geometry();
  EXPECT_TRUE(waitUntil([&] { return count(game->out(), "Rescaling to (800,600)\n") >= 1; }, 10)) << game->out();

  game->click(100, 175);  // full screen 1024 x 768, then the window again
  ASSERT_TRUE(game->waitForOutput("Set to fullscreen mode 1024x768\n")) << game->out();
  EXPECT_TRUE(placedAt("0,0", "1024x768")) << geometry();
  game->click(100, 125);
  ASSERT_TRUE(waitUntil([&] { return windowedClicks() == 3; }, 10)) << game->out();
  EXPECT_TRUE(placedAt("10,10", "800x600")) << geometry();
  game->key("Escape");  // any key: back to the main menu
  game->key("q");
  EXPECT_EQ(0, game->waitForExit()) << game->err();
}

TEST_F(GameManagerTest, ClosingTheWindowEndsTheGameLikeQuit) {
  start("");
  game->closeWindow();
  EXPECT_EQ(0, game->waitForExit()) << game->err();
  EXPECT_NE(std::string::npos, game->out().find("lua print: uninit\n"));
}

// Models are the script's to free, like its sprites: one it still holds
// when it ends is the report naming its file.
TEST_F(GameManagerTest, AModelTheScriptStillHoldsAtItsEndIsReported) {
  for (bool freed : {true, false}) {
    SCOPED_TRACE(freed ? "freed" : "left");
    GameFolder folder(std::string("cube = load3DModel('cube.obj')\n"
                                  "function lua_loop() quitGame() end\n") +
                      (freed ? "function lua_onUninitGame() unload3DModel(cube) end\n" : ""));
    folder.dir.write("cube.obj", cubeLines());
    GameProcess game(folder.path());
    if (freed) {
      EXPECT_EQ(0, game.waitForExit()) << game.err();
      EXPECT_NE(std::string::npos, game.out().find("Unloading model cube.obj ...\n")) << game.out();
    } else {
      EXPECT_EQ(1, game.waitForExit()) << game.err();
      EXPECT_NE(std::string::npos, game.err().find("\nCondition: models.size() == 0\n")) << game.err();
      EXPECT_NE(std::string::npos, game.err().find("the script ended holding 1 model that unload3DModel did not "
                                                   "free: 'cube.obj'"))
          << game.err();
    }
  }
}

}  // namespace
