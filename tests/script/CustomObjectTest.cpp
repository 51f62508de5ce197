// Managing a script object: it becomes the current object with its distance
// to the player, and its type is loaded and managed. (Drawing needs a
// window: CustomObjectWindowTest.)

#include <gtest/gtest.h>

#include <memory>

#include "src/script/CustomObject.h"
#include "tests/common/ScriptTesting.h"

namespace {

class CustomObjectTest : public testing::Test {
 protected:
  void SetUp() override { lua = createScriptState(context, dir.write("world.lua", loggingObjectTypes({0, 2})), {}); }
  void TearDown() override { lua_close(lua); }
  ObjectFrame frameWithPlayerAt(const Float3& player) { return {lua, context, player, nullptr, false}; }

  TempDir dir;
  ScriptContext context;
  lua_State* lua = nullptr;
};

TEST_F(CustomObjectTest, ManagingMakesTheObjectCurrentWithItsDistanceToThePlayer) {
  auto first = std::make_shared<CustomObject>(Float3(3.f, 4.f, 0.f), 0);
  auto second = std::make_shared<CustomObject>(Float3(1.f, 1.f, 1.f), 2);
  first->manage(frameWithPlayerAt(Float3(0.f, 0.f, 12.f)));
  EXPECT_EQ(first, context.currentObject.lock());
  EXPECT_EQ(13.f, context.distanceToPlayer);
  second->manage(frameWithPlayerAt(Float3(1.f, 1.f, 1.f)));
  EXPECT_EQ(second, context.currentObject.lock());
  EXPECT_EQ(0.f, context.distanceToPlayer);
  EXPECT_EQ("load_0 manage_0 load_2 manage_2 ", globalText(lua, "log"));
  EXPECT_EQ((std::vector<uint8_t>{2, 0, 2}), context.objectTypes.customObjectIsUsed);

  // The context holds the current object weakly: once removed, none is current.
  second.reset();
  EXPECT_TRUE(context.currentObject.expired());
}

// An object that no shared pointer holds (a copy on the stack) is managed
// like any other, but cannot be current: the script then sees none.
TEST_F(CustomObjectTest, AnObjectHeldByNoOneIsManagedButNotCurrent) {
  auto held = std::make_shared<CustomObject>(Float3(0.f, 0.f, 0.f), 0);
  held->manage(frameWithPlayerAt(Float3()));
  CustomObject copy = *held;
  copy.manage(frameWithPlayerAt(Float3()));
  EXPECT_TRUE(context.currentObject.expired());
  EXPECT_EQ("load_0 manage_0 manage_0 ", globalText(lua, "log"));
}

}  // namespace
