// The demo's buildings let the player in: its feet and its head (tested 10
// above the feet) pass through the middle of the door wall, and meet a wall
// anywhere else.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tools/world/CubeGrid.h"
#include "tools/world/DemoStructures.h"
#include "tools/world/DemoTypes.h"

namespace {

const float feetLift = 0.05f, headHeight = 10.f;

// True when the player walks from `from` to `to` (feet positions) on a
// straight line without its feet or head entering a cube other than leaves.
bool walkable(const CubeGrid& grid, const Float2& from, const Float2& to, float feetY) {
  for (int step = 0; step <= 200; ++step) {
    const Float2 at = from + (to - from) * (step / 200.f);
    for (float y : {feetY + feetLift, feetY + feetLift + headHeight}) {
      const int type = grid.at(Int3(int(std::floor(at.x())), int(std::floor(y)), int(std::floor(at.y()))));
      if (type != CubeGrid::EMPTY && type != LEAVES) return false;
    }
  }
  return true;
}

TEST(DemoStructures, ThePlayerWalksInThroughTheDoorAndNowhereElse) {
  const ColumnRect site{2, 3, 20, 17};  // 18 x 14, odd and even wall lengths alike
  const int floorY = 4;
  const struct {
    const char* what;
    Side door;
    std::function<void(CubeGrid&)> build;
  } cases[] = {
      {"brick house, door on -x", Side::MinusX,
       [&](CubeGrid& g) {
         addHouse(g, site, floorY, {BRICK, 14, Side::MinusX});
       }},
      {"plank house, door on +x", Side::PlusX,
       [&](CubeGrid& g) {
         addHouse(g, site, floorY, {PLANKS, 13, Side::PlusX});
       }},
      {"tower, door on -z", Side::MinusZ, [&](CubeGrid& g) { addTower(g, site, floorY, 20, Side::MinusZ); }},
      {"tower, door on +z", Side::PlusZ, [&](CubeGrid& g) { addTower(g, site, floorY, 20, Side::PlusZ); }},
  };
  const Float2 middle((site.x0 + site.x1) / 2.f, (site.z0 + site.z1) / 2.f);
  for (const auto& c : cases) {
    CubeGrid grid(Int3(-10, 0, -10), Int3(32, 48, 32));
    grid.fill(Int3(-10, 0, -10), Int3(32, floorY, 32), DIRT);  // flat ground, its top at the floor
    c.build(grid);
    for (Side side : {Side::MinusX, Side::PlusX, Side::MinusZ, Side::PlusZ})
      EXPECT_EQ(side == c.door, walkable(grid, doorstep(site, side, 1.5f), middle, floorY))
          << c.what << ", wall " << int(side);
    EXPECT_NE(CubeGrid::EMPTY, grid.at(Int3(int(middle.x()), floorY - 1, int(middle.y())))) << c.what << ": a floor";
  }
}

// A crown never takes the trunk's place, and the tree stands on the lowest
// ground under its trunk.
TEST(DemoStructures, ATreeStandsOnItsLowestGroundWithItsTrunkWhole) {
  DemoTerrain terrain(16);
  CubeGrid grid(Int3(-16, -16, -16), Int3(16, 48, 16));
  terrain.fillGrid(grid);
  const int ground = lowestGround(terrain, ColumnRect{3, 4, 5, 6});
  addTree(grid, terrain, 3, 4, 15);
  for (int y = ground; y < ground + 15; ++y)
    for (int x : {3, 4})
      for (int z : {4, 5}) ASSERT_EQ(LOG, grid.at(Int3(x, y, z))) << x << ", " << y << ", " << z;
  EXPECT_EQ(LEAVES, grid.at(Int3(3, ground + 15, 4)));
  EXPECT_EQ(LEAVES, grid.at(Int3(-1, ground + 12, 4)));
  EXPECT_EQ(CubeGrid::EMPTY, grid.at(Int3(3, ground + 19, 4))) << "the crown ends 3 cubes above the trunk";
}

}  // namespace
