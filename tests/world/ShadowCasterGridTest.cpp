/*
 * Exercises ShadowCasterGrid built from pointers to CubeZones. A randomised test checks point and
 * box searches against a brute-force test of each caster's min and max, and checks that each zone
 * yields one caster in input order, collidable exactly when its id is 0. A second test shows that
 * inverted, infinite or NaN boxes are listed as irregular and left out of the regular bounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "WorldTestHelpers.h"
#include "src/world/ShadowCasterGrid.h"

namespace {

class ShadowCasterGridTest : public WithCubeTypes {};

// Boxes of every size from flat to far larger than the rest, on and off
// the lattice, some not collidable: every box that holds a point, or meets
// a box, comes out of the grid.
TEST_F(ShadowCasterGridTest, SearchesFindEveryCasterThatMeetsThem) {
  // The fixed seed makes every round repeatable, and each failure message names its round.
  std::mt19937 random(77);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  for (int round = 0; round < 20; ++round) {
    std::vector<CubeZone> zones;
    int count = 1 + static_cast<int>(random() % 300);
    for (int i = 0; i < count; ++i) {
      Float3 size(uniform(0.f, 3.f), uniform(0.f, 3.f), uniform(0.f, 3.f));
      // One box in ten is scaled to up to 60 units a side, far larger than the others.
      if (random() % 10 == 0) size = size * 20.f;
      // A zero side makes a flat box, which must still be searchable, not irregular.
      if (random() % 10 == 0) size[random() % 3] = 0.f;
      // Rounding x puts box corners on whole-unit lattice lines.
      Float3 position(std::round(uniform(-40.f, 40.f)), uniform(-10.f, 10.f), uniform(-40.f, 40.f));
      zones.emplace_back(static_cast<int>(random() % 2), position, size);
    }
    std::vector<const CubeZone*> pointers;
    for (const CubeZone& zone : zones) pointers.push_back(&zone);
    ShadowCasterGrid grid(pointers, types);
    ASSERT_EQ(zones.size(), grid.casters().size());
    EXPECT_TRUE(grid.irregularCasters().empty());
    for (uint32_t i = 0; i < zones.size(); ++i) EXPECT_EQ(zones[i].id == 0, grid.casters()[i].collidable);
    for (int query = 0; query < 100; ++query) {
      Float3 point(uniform(-50.f, 50.f), uniform(-15.f, 15.f), uniform(-50.f, 50.f));
      if (query % 4 == 0) point = zones[random() % zones.size()].position;  // on a box's corner or inside it
      std::set<uint32_t> found;
      grid.forEachAtPoint(point, [&](uint32_t i) { found.insert(i); });
      // lo and hi share z, so the query box is flat; the check below counts touching as meeting.
      double lo[3] = {point.x() - 2.0, point.y() - 0.5, point.z()},
             hi[3] = {point.x() + 1.0, point.y() + 3.0, point.z()};
      std::set<uint32_t> inBox;
      grid.forEachInBox(lo, hi, [&](uint32_t i) { inBox.insert(i); });
      for (uint32_t i = 0; i < zones.size(); ++i) {
        const ShadowCaster& caster = grid.casters()[i];
        bool holds = caster.min <= point && point <= caster.max;
        // The test only requires every hit to be reported; extra indices from the grid are
        // allowed.
        EXPECT_TRUE(!holds || found.count(i)) << "round " << round;
        bool meets = true;
        for (int axis = 0; axis < 3; ++axis)
          meets = meets && caster.min[axis] <= hi[axis] && caster.max[axis] >= lo[axis];
        EXPECT_TRUE(!meets || inBox.count(i)) << "round " << round;
      }
    }
  }
}

TEST_F(ShadowCasterGridTest, BoxesThatAreNotFiniteOrTurnedInsideOutAreKeptAside) {
  std::vector<CubeZone> zones = {unitZone(0, 0, 0), CubeZone(0, Float3(0.f, 0.f, 0.f), Float3(-1.f, 1.f, 1.f)),
                                 CubeZone(1, Float3(INFINITY, 0.f, 0.f), Float3(1.f, 1.f, 1.f)),
                                 CubeZone(0, Float3(0.f, NAN, 0.f), Float3(1.f, 1.f, 1.f))};
  std::vector<const CubeZone*> pointers = {&zones[0], &zones[1], &zones[2], &zones[3]};
  ShadowCasterGrid grid(pointers, types);
  // Zone 1 has a negative x size, zone 2 an infinite x and zone 3 a NaN y, so only unit zone 0
  // sets the regular bounds of 0 to 1.
  EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), grid.irregularCasters());
  EXPECT_TRUE(grid.hasRegularCasters());
  EXPECT_EQ(Float3(0.f, 0.f, 0.f), grid.regularMin());
  EXPECT_EQ(Float3(1.f, 1.f, 1.f), grid.regularMax());
  // Zone 2 has id 1, so it is not collidable even though it is irregular.
  EXPECT_FALSE(grid.casters()[2].collidable);
}

}  // namespace
