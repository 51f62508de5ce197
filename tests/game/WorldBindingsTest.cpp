// The world's script functions that need no window: savegame requests.
// Drawing, collisions and the player are in the end-to-end WorldTest.
#include <gtest/gtest.h>

#include "tests/common/ScriptTesting.h"

namespace {

// No fixture of its own: the script helpers and the context come from ScriptTest.
class WorldBindings : public ScriptTest {};

// The script calls only store each name in the context, and no savegame file is touched in this
// test.
TEST_F(WorldBindings, SaveAndLoadRequestsWaitForTheGameManagersNextPass) {
  lua_State* lua = load("function lua_loop() saveGame('slot 1.sav') loadGame('saves/slot2') end\n");
  callScriptFunction(lua, "lua_loop");
  EXPECT_EQ("slot 1.sav", context.pendingSaveFile);
  EXPECT_EQ("saves/slot2", context.pendingLoadFile);
  lua_close(lua);
}

TEST_F(WorldBindings, NamesOutsideTheGameFolderEndTheGameNamingTheFunctionAndTheName) {
  const struct {
    const char* call;
    const char* message;
  } cases[] = {
      {"saveGame('../outside')",
       "saveGame: the savegame name '../outside' is refused: a \"..\" component leaves the game folder"},
      {"loadGame('/home/user/.profile')",
       "loadGame: the savegame name '/home/user/.profile' is refused: an absolute path leaves the game folder"},
      {"saveGame('')", "saveGame: the savegame name '' is refused: the name is empty"},
  };
  // Each refusal ends the run with exit code 1. The error gives the function, the quoted name and
  // the same reason Savegame::nameProblem returns, raised from the checked condition
  // problem.empty().
  for (const auto& c : cases) {
    ChildResult result = runLoop(std::string("function lua_loop() ") + c.call + " end\n");
    EXPECT_EQ(1, result.exitCode) << c.call;
    EXPECT_NE(std::string::npos, result.err.find(c.message)) << result.err;
    EXPECT_NE(std::string::npos, result.err.find("Condition: problem.empty()")) << result.err;
  }
  // Two arguments end the run at the argument-count check, which accepts zero or one.
  ChildResult counted = runLoop("function lua_loop() saveGame('a', 'b') end\n");
  EXPECT_NE(std::string::npos, counted.err.find("Condition: argc == 0 || argc == 1")) << counted.err;
}

}  // namespace
