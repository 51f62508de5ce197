// The object type states across frames, driven as the world update and the
// world drawing drive them, against scripts that log every type function.

#include <gtest/gtest.h>

#include "src/script/ObjectTypes.h"
#include "tests/common/ScriptTesting.h"

namespace {

class ObjectTypesTest : public testing::Test {
 protected:
  void SetUp() override { lua = createScriptState(context, dir.write("world.lua", loggingObjectTypes({0, 5})), {}); }
  void TearDown() override { lua_close(lua); }

  // One frame: the world update manages the instances of `managed` (their
  // types, in order), then the script's drawing draws those of `drawn`.
  // Returns what the type functions logged.
  std::string frame(const std::vector<int>& managed, const std::vector<int>& drawn) {
    runChunk(lua, "log = ''");
    ObjectTypes& types = context.objectTypes;
    types.beginObjectFrame();
    for (int type : managed) types.makeRoom(type), types.manage(lua, type);
    types.unloadUnusedObjectTypes(lua);
    for (int type : drawn) types.makeRoom(type), types.draw(lua, type);
    return globalText(lua, "log");
  }
  std::vector<uint8_t> states() const { return context.objectTypes.customObjectIsUsed; }

  TempDir dir;
  ScriptContext context;
  lua_State* lua = nullptr;
};

// Types 0 and 5 only: the states grow to six entries and types 1 to 4,
// which the script does not define, are never called. Each type loads
// before its first manage or draw and never twice without an unload; a
// type only drawn loads at the draw and unloads at the next update.
TEST_F(ObjectTypesTest, TypesLoadOnFirstUseAndUnloadAfterAFrameWithoutManagement) {
  const struct {
    std::vector<int> managed, drawn;
    const char* log;
    std::vector<uint8_t> states;  // after the frame
  } frames[] = {
      {{0, 0}, {0, 5}, "load_0 manage_0 manage_0 draw_0 load_5 draw_5 ", {2, 0, 0, 0, 0, 1}},
      // Type 5 only drawn: unloaded by the update, loaded again by the draw.
      {{0}, {5, 0}, "manage_0 unload_5 load_5 draw_5 draw_0 ", {2, 0, 0, 0, 0, 1}},
      {{0}, {5}, "manage_0 unload_5 load_5 draw_5 ", {2, 0, 0, 0, 0, 1}},
      // Nothing managed: every loaded type unloads, in ascending order.
      {{}, {}, "unload_0 unload_5 ", {0, 0, 0, 0, 0, 0}},
      {{}, {}, "", {0, 0, 0, 0, 0, 0}},
      // Managed again: loaded once more, and kept while it is managed.
      {{5}, {5}, "load_5 manage_5 draw_5 ", {0, 0, 0, 0, 0, 2}},
      {{5, 0, 5}, {}, "manage_5 load_0 manage_0 manage_5 ", {2, 0, 0, 0, 0, 2}},
  };
  int number = 0;
  for (const auto& f : frames) {
    SCOPED_TRACE("frame " + std::to_string(++number));
    EXPECT_EQ(f.log, frame(f.managed, f.drawn));
    EXPECT_EQ(f.states, states());
  }
}

TEST_F(ObjectTypesTest, UnloadingAllUnloadsEveryLoadedTypeInAscendingOrderOnce) {
  frame({5}, {0});
  ASSERT_EQ((std::vector<uint8_t>{1, 0, 0, 0, 0, 2}), states());
  runChunk(lua, "log = ''");
  context.objectTypes.unloadAllObjectTypes(lua);
  EXPECT_EQ("unload_0 unload_5 ", globalText(lua, "log"));
  EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0, 0, 0}), states());
  runChunk(lua, "log = ''");
  context.objectTypes.unloadAllObjectTypes(lua);
  EXPECT_EQ("", globalText(lua, "log"));
}

// The functions are looked up by name at every call: a script that
// redefines one is heard at the next call.
TEST_F(ObjectTypesTest, ARedefinedTypeFunctionIsCalledFromTheNextCallOn) {
  EXPECT_EQ("load_0 manage_0 ", frame({0}, {}));
  runChunk(lua, "function lua_manage_0() log = log .. 'again ' end");
  EXPECT_EQ("again ", frame({0}, {}));
}

// A new script state starts with no type loaded, whatever an earlier one left.
TEST_F(ObjectTypesTest, ANewScriptStartsWithNoTypeLoaded) {
  frame({0}, {});
  lua_close(lua);
  lua = createScriptState(context, dir.write("world.lua", loggingObjectTypes({0})), {});
  EXPECT_TRUE(states().empty());
  EXPECT_EQ("load_0 manage_0 ", frame({0}, {}));
}

TEST(ObjectTypesFailures, EndWithTheReportNamingTheFunctionOrTheType) {
  TempDir dir;
  const std::string file = dir.write("world.lua", loggingObjectTypes({0}) + "function lua_draw_0() error('boom') end\n");
  const struct {
    int type;
    bool draw;
    const char* message;
  } cases[] = {
      {7, false, "Message: lua ('calling function lua_load_7'): attempt to call a nil value"},
      {0, true, "Message: lua ('calling function lua_draw_0'): "},
      {-1, false, "script object type -1 is out of range (0 to 65535)"},
      {65536, true, "script object type 65536 is out of range (0 to 65535)"},
  };
  for (const auto& c : cases) {
    ChildResult result = runInChild([&] {
      ScriptContext context;
      lua_State* lua = createScriptState(context, file, {});
      context.objectTypes.makeRoom(c.type);
      if (c.draw) context.objectTypes.draw(lua, c.type);
      else context.objectTypes.manage(lua, c.type);
    });
    SCOPED_TRACE(c.message);
    EXPECT_EQ(1, result.exitCode) << describe(result);
    EXPECT_NE(std::string::npos, result.err.find(c.message)) << result.err;
  }
}

}  // namespace
