// The demo landscape as the game meets it: the player starts on dry ground
// with room to stand, and the world keeps to three layers of regions, so
// that it loads and draws fast.
#include <gtest/gtest.h>

#include "tests/world/WorldTestHelpers.h"
#include "tools/world/DemoWorld.h"

namespace {

class DemoWorldBuilt : public ::testing::Test {
 protected:
  DemoWorldBuilt() {
    printed([&] { buildDemoWorld(table); });
  }
  CubeTypeManager types;
  WorldIndexator table{types, demoSizeOneCube* demoCubesPerRegion, demoSizeOneCube};
};

// The game script puts the player just above the square at the origin; the
// water never rises above y = 1.
TEST_F(DemoWorldBuilt, TheStartIsOnDryGroundWithHeadRoom) {
  for (float x : {-0.5f, 0.5f})
    for (float z : {-0.5f, 0.5f}) EXPECT_EQ(float(demoSquareHeight), table.groundHeight(x, z)) << x << ", " << z;
  EXPECT_GT(demoSquareHeight, 1);
  EXPECT_TRUE(table.isCollidingPoint(Float3(0.f, demoSquareHeight - 0.05f, 0.f)));
  for (float y = demoSquareHeight + 0.05f; y < demoSquareHeight + 30; y += 0.5f)
    EXPECT_FALSE(table.isCollidingPoint(Float3(0.f, y, 0.f))) << "at height " << y;
}

TEST_F(DemoWorldBuilt, TheWorldKeepsToThreeLayersOfRegions) {
  EXPECT_EQ(Int3(-5, -1, -5), table.tableRegionOrigin);
  EXPECT_EQ(Int3(10, 3, 10), table.tableRegionSize);
  EXPECT_EQ("", table.worldFileProblem());
}

}  // namespace
