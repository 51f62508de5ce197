/*
 * Pins down the whole script interface: the order, names and argument-count conditions of the
 * registered functions, and the fatal report each kind of bad call produces. The first test
 * compares scriptApi() against a written table and looks up each name in a fresh Lua state's
 * globals. The second runs each bad call as lua_loop in its own child process, because a failed
 * check ends the program. It then reads the Condition and Message lines from that process's
 * stderr.
 */
#include <gtest/gtest.h>

#include "src/game/LuaFuncs.h"
#include "tests/common/AudioTesting.h"
#include "tests/common/ScriptTesting.h"

namespace {

// dir, context and runLoop come from the ScriptTest base.
class LuaFuncsTest : public ScriptTest {};

// Order matters: entry i of scriptApi() must carry the i-th name and condition below, so adding or
// moving a function means editing this table in step.
TEST_F(LuaFuncsTest, AllNamesAreRegisteredInOrderWithTheirCounts) {
  // Each pair holds a name and the exact text of its argument-count condition. "any" stands for an
  // entry with no condition, as for getPeriodDuration. Some getters are checked with
  // lua_gettop(lua) == 0 instead of argc == 0, and loadGame and saveGame accept zero or one
  // argument.
  const std::vector<std::pair<std::string, std::string>> documented = {
      {"load3DModel", "argc == 1"}, {"load3DModelAnimated", "argc >= 2"}, {"draw3DModel", "argc == 1"},
      {"unload3DModel", "argc == 1"}, {"load2DSprite", "argc == 1"}, {"draw2DSprite", "argc == 3"},
      {"unload2DSprite", "argc == 1"}, {"drawText", "argc == 3"}, {"drawTextCenter", "argc == 1"},
      {"print", "argc == 1"}, {"assert", "argc == 1"}, {"isEditorMode", "argc == 0"}, {"getKey", "argc == 1"},
      {"getMouseInfos", "argc == 0"}, {"getDistanceToPlayer", "argc == 0"}, {"move3DPosition", "argc == 3"},
      {"getPeriodDuration", "any"}, {"setGlobalVar", "argc == 2"}, {"getGlobalVar", "argc == 1"},
      {"addToGlobalVar", "argc == 2"}, {"getTime", "argc == 0"}, {"getWindowSize", "argc == 0"},
      {"quitGame", "argc == 0"}, {"loadGame", "argc == 0 || argc == 1"}, {"saveGame", "argc == 0 || argc == 1"},
      {"setPlayerPosition", "argc == 3"}, {"getPlayerPosition", "lua_gettop(lua) == 0"},
      {"setPlayerSpeed", "argc == 3"}, {"getPlayerSpeed", "lua_gettop(lua) == 0"},
      {"setCameraAngleAndDistance", "argc == 3"}, {"getCameraAngleAndDistance", "lua_gettop(lua) == 0"},
      {"setCurrentPosition", "argc == 3"}, {"rotatePosition", "argc == 3"},
      {"getCurrentObjectPosition", "lua_gettop(lua) == 0"}, {"setCurrentObjectPosition", "argc == 3"},
      {"setModelAnimationSpeed", "argc == 2"}, {"stopModelAnimation", "argc == 1"},
      {"startModelAnimation", "argc == 1"}, {"setPlayerMovementWalk", "argc == 0"},
      {"setPlayerMovementCar", "argc == 0"}, {"setPlayerMovementFly", "argc == 0"},
      {"setPlayerMovementNone", "argc == 0"}, {"getPlayerMovementType", "lua_gettop(lua) == 0"},
      {"setObjectLocalVariable1", "argc == 1"}, {"setObjectLocalVariable2", "argc == 1"},
      {"getObjectLocalVariable1", "lua_gettop(lua) == 0"}, {"getObjectLocalVariable2", "lua_gettop(lua) == 0"},
      {"loadSound", "argc == 1"}, {"playSound", "argc == 1"}, {"isPlayingSound", "argc == 1"},
      {"setColor", "argc == 4"}, {"setFogColor", "argc == 3"}, {"drawSpriteFullscreen", "argc == 1"},
      {"drawSpriteFullscreenStretched", "argc == 1"}, {"clearBackground", "argc == 0"},
      {"draw2DWorld", "argc == 0"}, {"draw3DWorld", "argc == 0"}, {"startCubeCreation", "argc == 3"},
      {"manageCubeCreation", "argc == 0"}, {"createCube", "argc == 7"}, {"isCollidingPoint", "argc == 3"}};
  // Guards the table itself, so that a dropped or doubled line shows up before any comparison.
  ASSERT_EQ(61u, documented.size());
  // Equal sizes keep the indexed loop within both vectors and catch a function added to
  // scriptApi() but not to this table.
  ASSERT_EQ(documented.size(), scriptApi().size());
  // The script is empty, so each name found below was put there by createScriptState and not by
  // script code.
  lua_State* lua = createScriptState(context, dir.write("world.lua", ""), scriptApi());
  // Every check in the loop is an EXPECT, so a wrong entry is reported by name and the remaining
  // entries are still checked.
  for (size_t i = 0; i < documented.size(); ++i) {
    const ScriptFunction& entry = scriptApi()[i];
    EXPECT_EQ(documented[i].first, entry.name);
    const ArgumentCount& count = entry.count;
    // A null condition has no text to compare, so it is turned into "any" to match the table.
    EXPECT_EQ(documented[i].second, count.condition != nullptr ? count.condition : "any") << entry.name;
    EXPECT_NE(nullptr, entry.binding) << entry.name;
    // LUA_GLOBALSINDEX is the Lua 5.1 pseudo-index of the globals table. The field is pushed,
    // tested and popped, so the stack stays balanced across iterations.
    lua_getfield(lua, LUA_GLOBALSINDEX, entry.name);
    // lua_iscfunction gives 1 only for a C function, so nil or a Lua function under that name
    // fails.
    EXPECT_EQ(1, lua_iscfunction(lua, -1)) << entry.name << " is registered";
    lua_pop(lua, 1);
  }
  lua_close(lua);
}

// Each case runs in its own child process because every failed check ends the program with exit
// code 1; in one shared process only the first case would ever run.
TEST_F(LuaFuncsTest, BadCallsEndWithTheFunctionsReport) {
  // beep.wav is a real tone for the calls that need a live sound. words.wav is text under a .wav
  // name, which produces the Unsupported file type report.
  dir.write("beep.wav", toneWave(0.1));
  dir.write("words.wav", "not a sound");
  // One bad call and the two parts of the report it must produce.
  struct Case {
    // The whole body of lua_loop.
    const char* call;
    const char* condition;  // null for a report without a condition
    // For the setColor and setFogColor range failures, the message is the call rewritten with the
    // integer arguments that were checked.
    const char* message;
  };
  // Values outside a function's integer range have no Condition line, and neither do handles that
  // are not live. Both foreignHandle() and a sound passed where a sprite or model is wanted count
  // as not live. For example, 3e9 exceeds 2147483647, the top of setGlobalVar's range, and print
  // refuses 1e20 because it lies above 9223372036854775807. assert(0.4) fails because
  // lua_tointeger gives 0, as it also does for nil, true, a table and '0'.
  const Case cases[] = {
      {"print()", "argc == 1", "print was called with 0 arguments"},
      {"print(1, 2)", "argc == 1", "print was called with 2 arguments"},
      {"print(1e20)", nullptr, "print: argument 1 is 1e+20, which is not an integer from "
                               "-9223372036854775808 to 9223372036854775807"},
      {"assert()", "argc == 1", "assert was called with 0 arguments"},
      {"assert(0.4)", "lua_tointeger(lua, 1)", "An assert condition into lua script was false."},
      {"assert(nil)", "lua_tointeger(lua, 1)", "An assert condition into lua script was false."},
      {"assert(true)", "lua_tointeger(lua, 1)", "An assert condition into lua script was false."},
      {"assert({})", "lua_tointeger(lua, 1)", "An assert condition into lua script was false."},
      {"assert('0')", "lua_tointeger(lua, 1)", "An assert condition into lua script was false."},
      {"assert(0/0)", nullptr, "assert: argument 1 is nan, which is not an integer"},
      {"setGlobalVar('a')", "argc == 2", "setGlobalVar was called with 1 argument"},
      {"setGlobalVar(nil, 1)", "lua_isstring(lua, 1)",
       "setGlobalVar: argument 1 is nil, not a string or number"},
      {"setGlobalVar({}, 1)", "lua_isstring(lua, 1)",
       "setGlobalVar: argument 1 is a table, not a string or number"},
      {"setGlobalVar('a', 'x')", "lua_isnumber(lua, 2)", "setGlobalVar: argument 2 is a string, not a number"},
      {"setGlobalVar('a', nil)", "lua_isnumber(lua, 2)", "setGlobalVar: argument 2 is nil, not a number"},
      {"setGlobalVar('a', 3e9)", nullptr, "setGlobalVar: argument 2 is 3000000000, which is not an "
                                          "integer from -2147483648 to 2147483647"},
      {"getGlobalVar()", "argc == 1", "getGlobalVar was called with 0 arguments"},
      {"getGlobalVar(true)", "lua_isstring(lua, 1)", "getGlobalVar: argument 1 is a boolean"},
      {"addToGlobalVar('a', 1, 2)", "argc == 2", "addToGlobalVar was called with 3 arguments"},
      {"addToGlobalVar(nil, 1)", "lua_isstring(lua, 1)", "addToGlobalVar: argument 1 is nil"},
      {"addToGlobalVar('a', 'b')", "lua_isnumber(lua, 2)", "addToGlobalVar: argument 2 is a string"},
      {"addToGlobalVar('a', -3e9)", nullptr, "addToGlobalVar: argument 2 is -3000000000"},
      {"quitGame(1)", "argc == 0", "quitGame was called with 1 argument"},
      {"loadSound()", "argc == 1", "loadSound was called with 0 arguments"},
      {"loadSound(nil)", "lua_isstring(lua, 1)", "loadSound: argument 1 is nil, not a file name"},
      {"loadSound('missing.wav')", "false", "missing.wav: I/O error"},
      {"loadSound('words.wav')", "false", "words.wav: Unsupported file type"},
      {"playSound()", "argc == 1", "playSound was called with 0 arguments"},
      {"playSound(nil)", "soundp != 0", "playSound: argument 1 is nil, not a sound"},
      {"playSound('beep.wav')", "soundp != 0", "playSound: argument 1 is a string, not a sound"},
      {"playSound(foreignHandle())", nullptr, "playSound: argument 1 is not a live sound"},
      {"isPlayingSound(loadSound('beep.wav'), 1)", "argc == 1",
       "isPlayingSound was called with 2 arguments"},
      {"isPlayingSound(0)", "soundp != 0", "isPlayingSound: argument 1 is a number, not a sound"},
      {"isPlayingSound(foreignHandle())", nullptr, "isPlayingSound: argument 1 is not a live sound"},
      {"clearBackground(1)", "argc == 0", "clearBackground was called with 1 argument"},
      {"setColor(1, 2, 3)", "argc == 4", "setColor was called with 3 arguments"},
      {"setColor(255, 0, 0, 256)", "r < 256 && g < 256 && b < 256 && a < 256", "setColor(255, 0, 0, 256)"},
      // The upper bounds are checked first.
      {"setColor(-1, 0, 0, 300)", "r < 256 && g < 256 && b < 256 && a < 256", "setColor(-1, 0, 0, 300)"},
      {"setColor(0, -1, 0, 0)", "r >= 0 && g >= 0 && b >= 0 && a >= 0", "setColor(0, -1, 0, 0)"},
      // 255.5 rounds to the even 256; -0.5 rounds to 0 and passes the lower bound.
      {"setColor(255.5, -0.5, 0, 0)", "r < 256 && g < 256 && b < 256 && a < 256", "setColor(256, 0, 0, 0)"},
      {"setFogColor(1, 2, 3, 4)", "argc == 3", "setFogColor was called with 4 arguments"},
      {"setFogColor(0, 0, 256)", "r < 256 && g < 256 && b < 256", "setFogColor(0, 0, 256)"},
      {"setFogColor(0, 0, -1)", "r >= 0 && g >= 0 && b >= 0", "setFogColor(0, 0, -1)"},
      {"getKey()", "argc == 1", "getKey was called with 0 arguments"},
      {"getKey('ab')", "chars.size() == 1", "getKey: 'ab' is not one character"},
      {"getKey('')", "chars.size() == 1", "getKey: '' is not one character"},
      {"getMouseInfos(1)", "argc == 0", "getMouseInfos was called with 1 argument"},
      {"getWindowSize(1)", "argc == 0", "getWindowSize was called with 1 argument"},
      {"getTime(1)", "argc == 0", "getTime was called with 1 argument"},
      {"load2DSprite()", "argc == 1", "load2DSprite was called with 0 arguments"},
      {"load2DSprite({})", "lua_isstring(lua, 1)", "load2DSprite: argument 1 is a table, not a file name"},
      {"draw2DSprite(nil, 1)", "argc == 3", "draw2DSprite was called with 2 arguments"},
      {"draw2DSprite(nil, 1, 2)", "spritep != 0", "draw2DSprite: argument 1 is nil, not a sprite"},
      {"draw2DSprite(foreignHandle(), 1, 2)", nullptr, "draw2DSprite: argument 1 is not a live sprite"},
      {"draw2DSprite(loadSound('beep.wav'), 1, 2)", nullptr, "draw2DSprite: argument 1 is not a live sprite"},
      {"unload2DSprite()", "argc == 1", "unload2DSprite was called with 0 arguments"},
      {"unload2DSprite(foreignHandle())", nullptr, "unload2DSprite: argument 1 is not a live sprite"},
      {"drawSpriteFullscreen(1)", "spritep != 0", "drawSpriteFullscreen: argument 1 is a number, not a sprite"},
      {"drawSpriteFullscreenStretched()", "argc == 1", "drawSpriteFullscreenStretched was called with 0 arguments"},
      {"drawSpriteFullscreenStretched(foreignHandle())", nullptr,
       "drawSpriteFullscreenStretched: argument 1 is not a live sprite"},
      {"drawText('a', 1)", "argc == 3", "drawText was called with 2 arguments"},
      {"drawText(nil, 1, 2)", "lua_isstring(lua, 1)", "drawText: argument 1 is nil, not a text"},
      {"draw2DWorld(1)", "argc == 0", "draw2DWorld was called with 1 argument"},
      {"drawTextCenter()", "argc == 1", "drawTextCenter was called with 0 arguments"},
      {"drawTextCenter({})", "lua_isstring(lua, 1)", "drawTextCenter: argument 1 is a table, not a text"},
      {"load3DModel()", "argc == 1", "load3DModel was called with 0 arguments"},
      {"load3DModel(nil)", "lua_isstring(lua, 1)", "load3DModel: argument 1 is nil, not a file name"},
      {"load3DModelAnimated(100)", "argc >= 2", "load3DModelAnimated was called with 1 argument"},
      {"load3DModelAnimated(0/0, 'a.obj')", nullptr, "load3DModelAnimated: argument 1 is nan, which is not an integer"},
      {"load3DModelAnimated(100, 'a.obj', {})", "lua_isstring(lua, 3)",
       "load3DModelAnimated: argument 3 is a table, not a file name"},
      {"draw3DModel()", "argc == 1", "draw3DModel was called with 0 arguments"},
      {"draw3DModel(nil)", "modelp != 0", "draw3DModel: argument 1 is nil, not a model"},
      {"draw3DModel(foreignHandle())", nullptr, "draw3DModel: argument 1 is not a live model"},
      {"unload3DModel(loadSound('beep.wav'))", nullptr, "unload3DModel: argument 1 is not a live model"},
      {"setModelAnimationSpeed(foreignHandle())", "argc == 2", "setModelAnimationSpeed was called with 1 argument"},
      {"setModelAnimationSpeed(nil, 100)", "modelp != 0", "setModelAnimationSpeed: argument 1 is nil, not a model"},
      {"stopModelAnimation(0)", "modelp != 0", "stopModelAnimation: argument 1 is a number, not a model"},
      {"startModelAnimation(foreignHandle())", nullptr, "startModelAnimation: argument 1 is not a live model"},
      {"setCurrentPosition(1, 2)", "argc == 3", "setCurrentPosition was called with 2 arguments"},
      {"move3DPosition(1)", "argc == 3", "move3DPosition was called with 1 argument"},
      {"rotatePosition(1, 2, 3, 4)", "argc == 3", "rotatePosition was called with 4 arguments"},
      {"getCurrentObjectPosition(1)", "lua_gettop(lua) == 0", "getCurrentObjectPosition was called with 1 argument"},
      {"setCurrentObjectPosition(1, 2)", "argc == 3", "setCurrentObjectPosition was called with 2 arguments"},
      {"getDistanceToPlayer(1)", "argc == 0", "getDistanceToPlayer was called with 1 argument"},
      {"setObjectLocalVariable1()", "argc == 1", "setObjectLocalVariable1 was called with 0 arguments"},
      {"getObjectLocalVariable2(1)", "lua_gettop(lua) == 0", "getObjectLocalVariable2 was called with 1 argument"},
      // No script object was managed: none is current.
      {"getCurrentObjectPosition()", "currentObject != NULL", "getCurrentObjectPosition: no script object is current"},
      {"setCurrentObjectPosition(1, 2, 3)", "currentObject != NULL",
       "setCurrentObjectPosition: no script object is current"},
      {"getDistanceToPlayer()", "currentObject != NULL", "getDistanceToPlayer: no script object is current"},
      {"setObjectLocalVariable1(1)", "currentObject != NULL", "setObjectLocalVariable1: no script object is current"},
      {"setObjectLocalVariable2(1)", "currentObject != NULL", "setObjectLocalVariable2: no script object is current"},
      {"getObjectLocalVariable1()", "currentObject != NULL", "getObjectLocalVariable1: no script object is current"},
      {"getObjectLocalVariable2()", "currentObject != NULL", "getObjectLocalVariable2: no script object is current"},
      // Engine parts the game did not lend (this context has only a sound manager).
      {"getKey('a')", nullptr, "getKey: the script has no keyboard"},
      {"drawText('a', 1, 2)", nullptr, "drawText: the script has no font"},
      {"getWindowSize()", nullptr, "getWindowSize: the script has no 2D view"},
      {"load2DSprite('a.png')", nullptr, "load2DSprite: the script has no sprite manager"},
      {"load3DModel('a.obj')", nullptr, "load3DModel: the script has no model cache"},
      {"setCurrentPosition(1, 2, 3)", nullptr, "setCurrentPosition: the script has no 3D view"},
  };
  // Each call becomes the only statement of lua_loop, which runLoop runs in a child process whose
  // exit code and output it returns.
  for (const Case& c : cases) {
    ChildResult result = runLoop(std::string("function lua_loop() ") + c.call + " end");
    // Every case shares one test, so the trace names the call in each failure below.
    SCOPED_TRACE(c.call);
    EXPECT_EQ(1, result.exitCode) << describe(result);
    // With a condition, the report must hold it as a line of its own; the trailing newline stops a
    // longer condition from matching. Without one, no Condition line may appear at all.
    if (c.condition != nullptr) {
      EXPECT_NE(std::string::npos, result.err.find(std::string("\nCondition: ") + c.condition + "\n"))
          << result.err;
    } else {
      EXPECT_EQ(std::string::npos, result.err.find("\nCondition: ")) << result.err;
    }
    // The match starts at the beginning of the Message line, so the expected text must begin that
    // line but may be followed by more, as in "getGlobalVar: argument 1 is a boolean".
    EXPECT_NE(std::string::npos, result.err.find(std::string("\nMessage: ") + c.message)) << result.err;
  }
}

}  // namespace
