// The demo game in game/, run as a player would, ends with status 0 every
// way it can be quit: what it loaded it also unloads.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/common/GameProcess.h"
#include "tests/common/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A copy of the demo's folder; `extraScript` is appended to its world.lua.
class DemoCopy {
 public:
  explicit DemoCopy(const std::string& extraScript = "") {
    fs::copy(fs::path(CUBEWRIGHT_SOURCE_DIR) / "game", dir.path(), fs::copy_options::recursive);
    fs::remove(fs::path(dir.path()) / "extensions.txt");
    if (!extraScript.empty()) dir.write("world.lua", readFile(dir.file("world.lua")) + extraScript);
  }
  TempDir dir;
};

TEST(Demo, QuitsWithStatusZeroEveryWay) {
  struct Case {
    const char* way;
    std::string extraScript;
    std::function<void(GameProcess&)> quit;
  };
  const Case cases[] = {
      {"q in the main menu", "", [](GameProcess& game) { game.key("Escape"); game.key("q"); }},
      {"quitGame",
       "local demoLoop = lua_loop\n"
       "local frames = 0\n"
       "function lua_loop() demoLoop() frames = frames + 1 if frames == 3 then quitGame() end end\n",
       [](GameProcess&) {}},
      {"closing the window", "", [](GameProcess& game) { game.closeWindow(); }},
  };
  for (const Case& c : cases) {
    DemoCopy demo(c.extraScript);
    GameProcess game(demo.dir.path());
    ASSERT_TRUE(game.waitForOutput("lua print: demo started\n")) << c.way << "\n" << game.err();
    c.quit(game);
    EXPECT_EQ(0, game.waitForExit()) << c.way << "\n" << game.err();
    EXPECT_NE(std::string::npos, game.out().find("lua print: rang the bell 0 times\n")) << c.way;
    EXPECT_NE(std::string::npos, game.out().find("Freeing image 'title.png'\n")) << c.way;
    EXPECT_EQ("", game.err()) << c.way;
  }
}

}  // namespace
