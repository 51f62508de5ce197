// The cube grid stores its cells as few zones as it can, each in one region,
// every filled cell in exactly one zone of its type.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/world/WorldTestHelpers.h"
#include "tools/world/CubeGrid.h"

namespace {

class CubeGridZones : public WithCubeTypes {
 protected:
  // The zones of every region of the table.
  std::vector<CubeZone> allZones() {
    std::vector<CubeZone> zones;
    for (const auto& region : table.tableRegions)
      zones.insert(zones.end(), region->cubeZones.begin(), region->cubeZones.end());
    return zones;
  }
  static Int3 lowCorner(const CubeZone& zone) {
    const Float3 low = zone.position - zone.size * 0.5f;
    return Int3(int(low.x()), int(low.y()), int(low.z()));
  }
  static Int3 cubes(const CubeZone& zone) { return Int3(int(zone.size.x()), int(zone.size.y()), int(zone.size.z())); }
};

// Solid blocks come out as one zone per region they reach into.
TEST_F(CubeGridZones, ASolidBlockIsOneZonePerRegion) {
  CubeGrid grid(Int3(-20, -20, -20), Int3(20, 20, 20));
  grid.fill(Int3(-4, 2, 3), Int3(6, 5, 9), 1);    // crosses x = 0 only
  grid.fill(Int3(-40, 7, 0), Int3(40, 9, 1), 0);  // clipped to the grid, crosses x = -16, 0 and 16
  printed([&] { grid.addZonesTo(table, 16); });
  std::map<int, std::vector<CubeZone>> byType;
  for (const CubeZone& zone : allZones()) byType[zone.id].push_back(zone);
  ASSERT_EQ(2u, byType[1].size());
  EXPECT_EQ(Int3(4, 3, 6), cubes(byType[1][0]));
  EXPECT_EQ(Int3(6, 3, 6), cubes(byType[1][1]));
  ASSERT_EQ(4u, byType[0].size());
  int length = 0;
  for (const CubeZone& zone : byType[0]) length += cubes(zone).x();
  EXPECT_EQ(40, length);
}

// A ragged fill of both types on both sides of the origin: every filled cell
// lies in exactly one zone, of its own type, in the zone's own region, and
// no empty cell lies in any.
TEST_F(CubeGridZones, EveryFilledCellIsInExactlyOneZoneOfItsType) {
  const Int3 low(-21, -5, -18), high(19, 23, 9);
  CubeGrid grid(low, high);
  unsigned seed = 12345;
  for (int y = low.y(); y < high.y(); ++y)
    for (int z = low.z(); z < high.z(); ++z)
      for (int x = low.x(); x < high.x(); ++x) {
        seed = seed * 1103515245u + 12345u;
        // Runs of equal cells with holes: a terrain-like mix more than noise.
        const int pick = int(seed >> 16) % 10;
        if (y < (x + z) / 4 + 6 && pick > 1) grid.set(Int3(x, y, z), pick > 7 ? 1 : 0);
      }
  printed([&] { grid.addZonesTo(table, 16); });

  std::map<std::vector<int>, int> covered;
  const std::vector<CubeZone> zones = allZones();
  for (const CubeZone& zone : zones) {
    Int3 home;
    ASSERT_TRUE(table.findRegionForBox(zone.position, zone.size, home));
    const Int3 from = lowCorner(zone), size = cubes(zone);
    for (int y = from.y(); y < from.y() + size.y(); ++y)
      for (int z = from.z(); z < from.z() + size.z(); ++z)
        for (int x = from.x(); x < from.x() + size.x(); ++x) {
          ASSERT_EQ(zone.id, grid.at(Int3(x, y, z))) << "cell " << x << ", " << y << ", " << z;
          ++covered[{x, y, z}];
        }
  }
  size_t filled = 0;
  for (int y = low.y(); y < high.y(); ++y)
    for (int z = low.z(); z < high.z(); ++z)
      for (int x = low.x(); x < high.x(); ++x) {
        if (grid.at(Int3(x, y, z)) == CubeGrid::EMPTY) continue;
        ++filled;
        ASSERT_EQ(1, (covered[{x, y, z}])) << "cell " << x << ", " << y << ", " << z;
      }
  EXPECT_EQ(filled, covered.size());
  EXPECT_LT(zones.size() * 2, filled) << "equal neighbours are merged";
}

}  // namespace
