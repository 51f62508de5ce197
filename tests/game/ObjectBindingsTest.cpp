// The current-object functions, from the type functions of managed objects.
// (The model functions load models, which needs a window: ObjectBindingsWindowTest.)

#include <gtest/gtest.h>

#include <memory>

#include "src/script/CustomObject.h"
#include "tests/common/ScriptTesting.h"

namespace {

// Each instance counts its own managements in its first variable and keeps
// its distance to the player in its second; drawing reads the first.
const char* const countingType =
    "function lua_load_0() end\n"
    "function lua_unload_0() end\n"
    "function lua_manage_0()\n"
    "  setObjectLocalVariable1(getObjectLocalVariable1() + 1)\n"
    "  setObjectLocalVariable2(getDistanceToPlayer())\n"
    "  x, y, z = getCurrentObjectPosition()\n"
    "end\n"
    "function lua_draw_0() drawn = getObjectLocalVariable1() end\n";

class ObjectBindingsTest : public ScriptTest {
 protected:
  ObjectFrame frame() { return {lua, context, Float3(0.f, 0.f, 0.f), nullptr, false}; }
  lua_State* lua = nullptr;
};

TEST_F(ObjectBindingsTest, EachManagedObjectKeepsItsOwnVariables) {
  lua = load(countingType);
  auto first = std::make_shared<CustomObject>(Float3(3.f, 4.f, 0.f), 0);
  auto second = std::make_shared<CustomObject>(Float3(0.f, -2.5f, 0.f), 0);
  for (int frameNumber = 0; frameNumber < 3; ++frameNumber) first->manage(frame());
  second->manage(frame());
  EXPECT_EQ(3.f, first->localVariable1);
  EXPECT_EQ(5.f, first->localVariable2);
  EXPECT_EQ(1.f, second->localVariable1);
  EXPECT_EQ(2.5f, second->localVariable2);
  EXPECT_EQ(-2.5, globalNumber(lua, "y"));

  // Drawing leaves the current object alone: the first is drawn, but the
  // script reads the second, managed last.
  context.objectTypes.draw(lua, 0);
  EXPECT_EQ(1, globalNumber(lua, "drawn"));
  lua_close(lua);
}

// An object removed since it was managed is not current any more: its
// functions end the program instead of reaching freed memory.
TEST_F(ObjectBindingsTest, AnObjectRemovedSinceItWasManagedIsNoLongerCurrent) {
  std::string file = dir.write("world.lua", countingType);
  for (const char* call : {"getObjectLocalVariable1()", "setObjectLocalVariable2(1)", "getCurrentObjectPosition()"}) {
    ChildResult result = runInChild([&] {
      lua = createScriptState(context, file, scriptApiForTests());
      auto object = std::make_shared<CustomObject>(Float3(1.f, 1.f, 1.f), 0);
      object->manage(frame());
      object.reset();
      runChunk(lua, call);
    });
    SCOPED_TRACE(call);
    EXPECT_EQ(1, result.exitCode) << describe(result);
    EXPECT_NE(std::string::npos, result.err.find("\nCondition: currentObject != NULL\n")) << result.err;
    EXPECT_NE(std::string::npos, result.err.find("is current (none was managed since the script started, or the one "
                                                 "managed last has been removed)"))
        << result.err;
  }
}

}  // namespace
