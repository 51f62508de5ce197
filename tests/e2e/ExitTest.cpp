// Every way out of the game ends with its own exit status, never with a
// signal from tearing down the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/GameFolder.h"
#include "tests/common/GameProcess.h"

namespace {

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A frame that has drawn text in 2D: the GL driver has compiled what it
// draws with, which is what used to crash at exit.
const char* const drawnFrame = "clearBackground() draw2DWorld() drawText('abc', 1, 1)";

TEST(Exits, AFatalReportEndsWithStatusOneAtAnyPointOfTheRun) {
  struct Case {
    const char* when;
    std::vector<std::string> args;
    std::string script;
    const char* key;  // sent once the window is there, or null
    std::string end;  // how standard error ends: the report's last line
  };
  const Case cases[] = {
      {"before the window", {"--world_dat", "missing.dat"}, "", nullptr,
       "\nMessage: cannot read the world file 'missing.dat'\n"},
      {"after drawing", {}, std::string("function lua_loop() ") + drawnFrame + " undefinedFn() end\n", nullptr,
       "world.lua:5: attempt to call global 'undefinedFn' (a nil value)\n"},
      // Escape opens the main menu and reaches the game, which then counts
      // the frames drawn with the menu (draw2DWorld asks for the object
      // types too, but not from outside lua_loop).
      {"inside a menu",
       {},
       "function lua_getNbObjects() if not looping then menuFrames = menuFrames or 0 end return 0 end\n"
       "function lua_loop()\n"
       "  looping = true " + std::string(drawnFrame) + " looping = false\n"
       "  if menuFrames then menuFrames = menuFrames + 1 end\n"
       "  if menuFrames == 3 then undefinedInMenu() end\n"
       "end\n",
       "Escape", "attempt to call global 'undefinedInMenu' (a nil value)\n"},
      {"during shutdown", {},
       std::string("function lua_loop() ") + drawnFrame + " quitGame() end\n" +
           "function lua_onUninitGame() undefinedAtShutdown() end\n",
       nullptr, "lua ('calling function lua_onUninitGame'): world.lua:6: attempt to call global 'undefinedAtShutdown' (a nil value)\n"},
      // The sound device is open by then: the report's exit closes it, and
      // OpenAL has nothing to say after the report.
      {"loading a model with a statement the reader does not know", {},
       "function lua_onInitGame() load3DModel('odd.obj') end\n", nullptr,
       "\nMessage: odd.obj: line 2: glmFirstPass(): Unknown token \"vp\"\n"},
  };
  for (const Case& c : cases) {
    GameFolder folder(c.script);
    folder.dir.write("odd.obj", "v 0 0 0\nvp 0.5\n");
    GameProcess game(folder.path(), c.args);
    if (c.key != nullptr) game.key(c.key);
    EXPECT_EQ(1, game.waitForExit()) << c.when << " (-1: a signal)\n" << game.out() << game.err();
    EXPECT_EQ(0u, game.err().find("ERROR : The program aborted unexpectedly.")) << c.when << "\n" << game.err();
    EXPECT_EQ(1, count(game.err(), "ERROR : ")) << c.when << "\n" << game.err();
    // The report's own last line end, then the one that ends the error line.
    EXPECT_TRUE(endsWith(game.err(), c.end + "\n")) << c.when << ": the report is the last thing written\n"
                                                    << game.err();
  }
}

TEST(Exits, AWindowDestroyedByAnotherProgramEndsWithStatusZeroEveryTime) {
  // This exit used to end with a signal in most runs, after the game's own
  // shutdown had finished: a few runs in a row catch it.
  GameFolder folder(std::string("function lua_loop() ") + drawnFrame + " sentinel() end\n");
  for (int run = 1; run <= 8; ++run) {
    GameProcess game(folder.path());
    ASSERT_TRUE(passSentinel(game)) << "run " << run << "\n" << game.out() << game.err();
    game.destroyWindow();
    EXPECT_EQ(0, game.waitForExit()) << "run " << run << " (-1: a signal)\n" << game.err();
    EXPECT_NE(std::string::npos, game.out().find("lua print: uninit\n")) << "run " << run;
    EXPECT_EQ("", game.err()) << "run " << run;
  }
}

}  // namespace
