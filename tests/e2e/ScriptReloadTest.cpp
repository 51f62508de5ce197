// Live script reload: the real program with "--watch", its script file
// rewritten while it runs, read through the script's prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/GameFolder.h"
#include "tests/common/GameProcess.h"

namespace {

// A whole script named `version`: its lua_onInitGame prints "VERSION init"
// and runs `init`; its lua_loop prints "VERSION frame" every tenth frame;
// `top` runs first at its top level.
std::string script(const std::string& version, const std::string& init, const std::string& top = "") {
  return top + "\n" +
         "function lua_onInitGame() print('" + version + " init') " + init + " end\n"
         "function lua_onUninitGame() print('" + version + " uninit') end\n"
         "function lua_getNbObjects() return 0 end\n"
         "frames = 0\n"
         "function lua_loop()\n"
         "  frames = frames + 1\n"
         "  if frames % 10 == 0 then print('" + version + " frame') end\n"
         "end\n";
}

const std::string printScore = "print('score ' .. getGlobalVar('score'))";

struct Step {
  const char* what;
  std::string script;
  std::vector<std::string> expected;  // in this order, after the file is written
  bool replaced;                      // the running script is replaced
};

// The game's output from `from` on.
std::string outputFrom(GameProcess& game, size_t from) { return game.out().substr(from); }

bool holdsInOrder(const std::string& text, const std::vector<std::string>& lines) {
  size_t at = 0;
  for (const std::string& line : lines) {
    at = text.find(line, at);
    if (at == std::string::npos) return false;
    at += line.size();
  }
  return true;
}

TEST(ScriptReloadTest, ChangesAreAppliedAndFailuresKeepTheRunningScript) {
  // v1 sets the global variable that every later version sees.
  GameFolder folder(script("v1", "setGlobalVar('score', 41)", "luaVariable = 'from v1'"));
  // A runaway loop must not hold the test for the default ten seconds.
  std::string config = readFile(folder.dir.file("world.xml"));
  config.replace(config.find("<double>"), 8, "<double><script_time_limit>1</script_time_limit>");
  folder.dir.write("world.xml", config);
  GameProcess game(folder.path(), {"--watch"});
  ASSERT_TRUE(game.waitForOutput("lua print: v1 frame\n")) << game.out() << game.err();

  const std::string kept = "the script was not reloaded (";
  const Step steps[] = {
      {"a good change, globals kept, Lua variables not",
       // It never gives back its sprite and model: they go when it is replaced.
       script("v2",
              "addToGlobalVar('score', 1) " + printScore +
                  " logo = load2DSprite('title.png') gem = load3DModel('obj_objects/gem.obj')",
              "if luaVariable == nil then print('fresh Lua variables') end"),
       {"==== Reload script file\n", "Loading script 'world.lua' ... ", "lua print: fresh Lua variables\n",
        "done.\n", "lua print: v2 init\n", "lua print: score 42\n", "lua print: v1 uninit\n",
        "==== Script file reloaded\n", "lua print: v2 frame\n"},
       true},
      {"a syntax error", "function lua_loop( end\n",
       {"failed.\n", "!!! ERROR !!! " + kept + "lua ('in file world.lua'): world.lua:1: ",
        "the old script keeps running\n", "lua print: v2 frame\n"},
       false},
      {"an error in lua_onInitGame, after changing a global",
       script("v3", "addToGlobalVar('score', 100) undefinedFunction()"),
       {"done.\n", "lua print: v3 init\n",
        "!!! ERROR !!! " + kept + "lua ('calling function lua_onInitGame'): world.lua:",
        "attempt to call global 'undefinedFunction'", "lua print: v2 frame\n"},
       false},
      {"a wrong number of arguments in lua_onInitGame", script("v3", "drawText('one')"),
       {"!!! ERROR !!! " + kept +
            "lua ('calling function lua_onInitGame'): world.lua:2: drawText was called with 1 argument (argc == 3))",
        "lua print: v2 frame\n"},
       false},
      {"an error at the top level, after loading a sprite",
       script("v4", "", "logo = load2DSprite('title.png') undefinedFunction()"),
       {"failed.\n", "!!! ERROR !!! " + kept + "lua ('in file world.lua'): world.lua:1: attempt to call",
        "lua print: v2 frame\n"},
       false},
      {"a runaway loop at the top level", script("v4", "", "while true do end"),
       {"failed.\n", "!!! ERROR !!! " + kept + "lua ('in file world.lua'): world.lua:1: still running after",
        "lua print: v2 frame\n"},
       false},
      {"a precompiled file", std::string("\x1bLua") + "\x51",
       {"failed.\n", "holds a precompiled chunk", "lua print: v2 frame\n"}, false},
      {"a fix after the failures", script("v5", printScore),
       {"done.\n", "lua print: v5 init\n", "lua print: score 42\n", "lua print: v2 uninit\n",
        "!!! ERROR !!! the replaced script, while it ended: the script ended holding 1 model",
        "==== Script file reloaded\n", "lua print: v5 frame\n"},
       true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const size_t from = game.out().size();
    folder.dir.write("world.lua", step.script);
    ASSERT_TRUE(waitUntil([&] { return holdsInOrder(outputFrom(game, from), step.expected); }, 20))
        << outputFrom(game, from) << game.err();
    const std::string after = outputFrom(game, from);
    EXPECT_EQ(step.replaced, after.find("==== Script file reloaded") != std::string::npos) << after;
    EXPECT_EQ(1, count(after, "==== Reload script file")) << "one reload for one change\n" << after;
    if (!step.replaced) {
      EXPECT_EQ(std::string::npos, after.find("uninit")) << "the old script goes on\n" << after;
    }
  }
  EXPECT_EQ(std::string::npos, game.out().find("v3 frame")) << "a script whose start failed never runs";
  // A script that quits at once: the game ends as usual, with nothing that
  // the replaced and the failed scripts loaded left behind.
  folder.dir.write("world.lua", script("v6", "quitGame()"));
  EXPECT_EQ(0, game.waitForExit()) << game.out() << game.err();
  EXPECT_NE(std::string::npos, game.out().find("lua print: v6 uninit\n")) << game.out();
  EXPECT_EQ("", game.err());
}

TEST(ScriptReloadTest, WithoutWatchAChangeIsNotSeen) {
  GameFolder folder(script("v1", ""));
  GameProcess game(folder.path());
  ASSERT_TRUE(game.waitForOutput("lua print: v1 frame\n")) << game.out() << game.err();
  folder.dir.write("world.lua", script("v2", ""));
  const int frames = count(game.out(), "lua print: v1 frame");
  ASSERT_TRUE(waitUntil([&] { return count(game.out(), "lua print: v1 frame") >= frames + 20; }, 20));
  EXPECT_EQ(std::string::npos, game.out().find("v2")) << game.out();
}

}  // namespace
