// The objects of regions through frames, with a script that moves them
// ("setCurrentObjectPosition" places drawing too, so this runs in a window):
// moved objects follow into their new region once every region has been
// managed, whether they moved during their management or since the last
// one, and stay the current object while they move; a removed one stops
// being current.

#include <gtest/gtest.h>

#include <memory>

#include "WorldTestHelpers.h"
#include "src/world/RegionObjects.h"
#include "support/GLManager.h"
#include "support/Scene3D.h"
#include "tests/common/ScriptTesting.h"
#include "tests/common/TestWindow.h"

namespace {

// Type 0 moves by the global `step` along x at every management and counts
// its managements in its first variable; type 1 stays. Both log their calls.
const std::string movingTypes =
    loggingObjectTypes({0, 1},
                       "x, y, z = getCurrentObjectPosition() setCurrentObjectPosition(x + step, y, z)\n"
                       "setObjectLocalVariable1(getObjectLocalVariable1() + 1)") +
    "function lua_manage_1() log = log .. 'manage_1 ' end\n"
    "step = 0\n";

class RegionObjects : public ScriptWindowTest {
 protected:
  void SetUp() override {
    ScriptWindowTest::SetUp();
    testing::internal::CaptureStdout();
    start(movingTypes);
    testing::internal::GetCapturedStdout();
  }
  std::shared_ptr<CustomObject> place(const Float3& position, int type) {
    auto object = std::make_shared<CustomObject>(position, type);
    EXPECT_TRUE(table.addObject(object));
    return object;
  }
  WorldRegion& regionAt(int x) { return table.getRegion(Int3(x, 0, 0) - table.tableRegionOrigin); }
  ObjectFrame frame() { return {lua, context, Float3(), GLManager::scene3D->viewMatrix, false}; }
  // Manages regions 0 and 1, in that order, then files the moved objects.
  std::string manageFrame() {
    run("log = ''");
    std::vector<MovedObject> moved;
    for (int x : {0, 1}) manageRegionObjects(regionAt(x), frame(), moved);
    refileMovedObjects(table, moved);
    EXPECT_TRUE(moved.empty());
    return globalText(lua, "log");
  }

  CubeTypeManager types;
  WorldIndexator table{types, 16.f, 1.f};
};

TEST_F(RegionObjects, AMovedObjectIsFiledUnderItsNewRegionAfterTheFrameAndStaysCurrent) {
  using Objects = std::vector<std::shared_ptr<CustomObject>>;
  auto mover = place(Float3(14.f, 2.f, 2.f), 0);
  const auto still = place(Float3(3.f, 3.f, 3.f), 1);
  const auto beyond = place(Float3(20.f, 2.f, 2.f), 1);
  start3DPicture();

  // Moved across the border into region 1, which is managed after region 0:
  // it is not managed a second time in the frame.
  run("step = 4");
  EXPECT_EQ("load_0 manage_0 load_1 manage_1 manage_1 ", manageFrame());
  EXPECT_EQ(Objects{still}, regionAt(0).objects);
  EXPECT_EQ((Objects{beyond, mover}), regionAt(1).objects);
  EXPECT_EQ(Float3(18.f, 2.f, 2.f), mover->position);

  // Moved within its region, by any amount: to the end of its region's list.
  const auto late = place(Float3(25.f, 2.f, 2.f), 1);
  run("step = 0.001");
  manageFrame();
  EXPECT_EQ((Objects{beyond, late, mover}), regionAt(1).objects);
  run("step = 0");
  manageFrame();
  EXPECT_EQ((Objects{beyond, late, mover}), regionAt(1).objects) << "an object that stays keeps its place";
  EXPECT_EQ(3.f, mover->localVariable1) << "the same instance throughout";

  // Managed last, it stays current across the refiling...
  run("step = 16");
  manageFrame();
  EXPECT_EQ(Objects{mover}, regionAt(2).objects);
  EXPECT_EQ(mover, context.currentObject.lock());
  run("cx = getCurrentObjectPosition() setObjectLocalVariable2(7)");
  EXPECT_EQ(mover->position.x(), float(globalNumber(lua, "cx")));
  EXPECT_EQ(7.f, mover->localVariable2);
  // ... until it is removed.
  const Float3 at = mover->position;
  mover.reset();
  ASSERT_TRUE(table.removeAt(at));
  EXPECT_TRUE(context.currentObject.expired());
}

// A move made outside lua_manage (from a lua_draw, or from lua_loop: the
// object managed last stays current) takes effect at the next maintenance,
// which files the object that was current when it began, as the world
// scene's does: found, drawn and saved in its new region from then on.
TEST_F(RegionObjects, AnObjectMovedOutsideItsManagementIsFiledAtTheNextMaintenance) {
  using Objects = std::vector<std::shared_ptr<CustomObject>>;
  const auto beyond = place(Float3(25.f, 2.f, 2.f), 1);
  const auto still = place(Float3(3.f, 3.f, 3.f), 1);
  const auto mover = place(Float3(14.f, 2.f, 2.f), 0);
  start3DPicture();
  std::vector<MovedObject> moved;
  manageRegionObjects(regionAt(0), frame(), moved);  // the maintenance of region 0 only: mover is managed last
  ASSERT_TRUE(moved.empty());
  ASSERT_EQ(mover, context.currentObject.lock());
  run("setCurrentObjectPosition(20, 2, 2)");
  EXPECT_EQ((Objects{still, mover}), regionAt(0).objects) << "filed at the next maintenance, not at once";

  const std::shared_ptr<CustomObject> currentBefore = context.currentObject.lock();
  EXPECT_EQ("manage_1 manage_0 manage_1 ", manageFrame()) << "managed once, where it was";
  refileIfMovedSinceFiled(table, currentBefore);
  EXPECT_EQ(Objects{still}, regionAt(0).objects);
  EXPECT_EQ((Objects{beyond, mover}), regionAt(1).objects);
  EXPECT_EQ(Float3(20.f, 2.f, 2.f), mover->position);

  run("log = ''");
  drawRegionObjects(regionAt(1), frame());
  EXPECT_EQ("draw_1 draw_0 ", globalText(lua, "log"));
  CubeTypeManager savedTypes;
  WorldIndexator saved(savedTypes, 16.f, 1.f);
  ASSERT_EQ("", readWorldBytes(worldBytes(table), saved));
  const std::vector<std::shared_ptr<CustomObject>>& savedObjects =
      saved.getRegion(saved.regionIndexOf(Float3(20.f, 2.f, 2.f))).objects;
  ASSERT_EQ(2u, savedObjects.size());
  EXPECT_EQ(Float3(20.f, 2.f, 2.f), savedObjects[1]->position);

  // Filed once: the next maintenance leaves it where it is.
  const std::shared_ptr<CustomObject> currentNow = context.currentObject.lock();
  manageFrame();
  refileIfMovedSinceFiled(table, currentNow);
  EXPECT_EQ((Objects{beyond, mover}), regionAt(1).objects);
}

TEST_F(RegionObjects, ObjectsAreDrawnInListOrder) {
  place(Float3(3.f, 3.f, 3.f), 1);
  place(Float3(4.f, 3.f, 3.f), 0);
  place(Float3(5.f, 3.f, 3.f), 1);
  start3DPicture();
  drawRegionObjects(regionAt(0), frame());
  EXPECT_EQ("load_1 draw_1 load_0 draw_0 draw_1 ", globalText(lua, "log"));
}

}  // namespace
