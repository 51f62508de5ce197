#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "WorldTestHelpers.h"
#include "src/world/WorldIndexator.h"

namespace {

// Regions of 16 world units, cubes of 1.
class WorldIndexatorTest : public WithCubeTypes {
 protected:
  WorldRegion& regionAt(const Int3& regionIndex) { return table.getRegion(regionIndex - table.tableRegionOrigin); }
};

TEST_F(WorldIndexatorTest, RegionIndicesUseFloor) {
  EXPECT_EQ(Int3(-1, 0, 1), table.regionIndexOf(Float3(-0.5f, 3.f, 31.9f)) + table.tableRegionOrigin);
  EXPECT_EQ(Int3(1, -2, 0), table.regionIndexOf(Float3(16.f, -16.5f, 0.f)) + table.tableRegionOrigin);
}

TEST_F(WorldIndexatorTest, AFreshTableCoversRegionsMinusOneAndZero) {
  EXPECT_EQ(Int3(-1, -1, -1), table.tableRegionOrigin);
  EXPECT_EQ(Int3(2, 2, 2), table.tableRegionSize);
  EXPECT_EQ(8u, table.tableRegions.size());
}

TEST_F(WorldIndexatorTest, TheTableGrowsInAnyDirectionAndKeepsRegionsAtTheirIndex) {
  ASSERT_TRUE(table.addCubeZone(unitZone(5 * 16 + 3, 2, 2)));
  EXPECT_EQ(Int3(-1, -1, -1), table.tableRegionOrigin);
  EXPECT_EQ(Int3(7, 2, 2), table.tableRegionSize);
  ASSERT_TRUE(table.addCubeZone(unitZone(-4 * 16 + 1, 2, 2)));
  EXPECT_EQ(Int3(-4, -1, -1), table.tableRegionOrigin);
  EXPECT_EQ(Int3(10, 2, 2), table.tableRegionSize);
  ASSERT_EQ(1u, regionAt(Int3(5, 0, 0)).cubeZones.size());
  EXPECT_EQ(Float3(83.5f, 2.5f, 2.5f), regionAt(Int3(5, 0, 0)).cubeZones[0].position);
  EXPECT_EQ(1u, regionAt(Int3(-4, 0, 0)).cubeZones.size());

  // Growth on several axes at once, both ends.
  ASSERT_TRUE(table.addObject(CustomObject(Float3(-40.f, 100.f, 70.f), 3)));
  EXPECT_EQ(Int3(-4, -1, -1), table.tableRegionOrigin);
  EXPECT_EQ(Int3(10, 8, 6), table.tableRegionSize);
  EXPECT_EQ(3, regionAt(Int3(-3, 6, 4)).objects.at(0)->type);
  EXPECT_EQ(1u, regionAt(Int3(5, 0, 0)).cubeZones.size());
}

TEST_F(WorldIndexatorTest, ACornerMayPokeOneHundredthIntoTheNextRegion) {
  // A unit zone across x = 16 (and across y = 16, z = -16 on the other
  // axes): the corner that pokes over is `beyond` past the border.
  struct Case {
    float beyond;
    bool upper;            // the upper corner pokes into region 1, else the lower into region 0
    int axis;
    const char* expected;  // "0", "1" or "refused"
  } cases[] = {
      {0.009f, true, 0, "0"},  {0.011f, true, 0, "refused"},  {0.005f, true, 0, "0"},
      {0.009f, false, 0, "1"}, {0.011f, false, 0, "refused"}, {0.5f, true, 0, "refused"},
      {0.009f, true, 1, "0"},  {0.011f, true, 1, "refused"},  {0.009f, false, 2, "1"},
      {0.011f, false, 2, "refused"},
  };
  for (const Case& c : cases) {
    WorldIndexator fresh(types, 16.f, 1.f);
    float border = c.axis == 2 ? -16.f : 16.f;
    Float3 centre(0.5f, 0.5f, 0.5f);
    centre[c.axis] = c.upper ? border + c.beyond - 0.5f : border - c.beyond + 0.5f;
    Int3 home;
    bool placed = fresh.findRegionForBox(centre, Float3(1.f, 1.f, 1.f), home);
    std::string where = !placed ? "refused" : home[c.axis] + fresh.tableRegionOrigin[c.axis] == (c.axis == 2 ? -2 : 0) ? "0" : "1";
    EXPECT_EQ(c.expected, where) << "axis " << c.axis << ", " << (c.upper ? "upper" : "lower") << " corner "
                                 << c.beyond << " beyond the border";
  }
  // A refused zone stores nothing and grows nothing.
  Int3 size = table.tableRegionSize;
  EXPECT_FALSE(table.addCubeZone(CubeZone(0, Float3(16.f, 0.5f, 0.5f), Float3(1.f, 1.f, 1.f))));
  EXPECT_EQ(size, table.tableRegionSize);
  for (const std::unique_ptr<WorldRegion>& region : table.tableRegions) EXPECT_TRUE(region->isEmpty());
}

TEST_F(WorldIndexatorTest, ZonesAndObjectsAWorldFileCouldNotHoldAreRefusedWithOneLine) {
  struct Case {
    std::function<bool()> add;
    std::string line;
  } cases[] = {
      {[&] { return table.addCubeZone(unitZone(1, 1, 1, 2)); },
       "Placement refused: zone at (1.5, 1.5, 1.5): cube type id 2 is out of range (the world has 2 cube types)\n"},
      {[&] { return table.addCubeZone(unitZone(1, 1, 1, -1)); },
       "Placement refused: zone at (1.5, 1.5, 1.5): cube type id -1 is out of range (the world has 2 cube types)\n"},
      {[&] { return table.addCubeZone(CubeZone(0, Float3(1.f, 1.f, 1.f), Float3(1.f, INFINITY, 1.f))); },
       "Placement refused: zone at (1, 1, 1) of size (1, inf, 1) is not a finite box\n"},
      {[&] { return table.addCubeZone(CubeZone(0, Float3(1.f, 1.f, 1.f), Float3(1.f, 1.f, 0.f))); },
       "Placement refused: zone at (1, 1, 1) of size (1, 1, 0) has a side of zero or less\n"},
      {[&] { return table.addCubeZone(CubeZone(0, Float3(1.f, 1.f, 1.f), Float3(-2.f, 1.f, 1.f))); },
       "Placement refused: zone at (1, 1, 1) of size (-2, 1, 1) has a side of zero or less\n"},
      {[&] { return table.addObject(CustomObject(Float3(1.f, 2.f, 3.f), maxCustomObjectTypes)); },
       "Placement refused: object at (1, 2, 3): object type 65536 is out of range (0 to 65535)\n"},
      {[&] { return table.addObject(CustomObject(Float3(1.f, 2.f, 3.f), -4)); },
       "Placement refused: object at (1, 2, 3): object type -4 is out of range (0 to 65535)\n"},
  };
  for (const Case& c : cases) {
    bool added = true;
    EXPECT_EQ(c.line, printed([&] { added = c.add(); }));
    EXPECT_FALSE(added) << c.line;
  }
  for (const std::unique_ptr<WorldRegion>& region : table.tableRegions) EXPECT_TRUE(region->isEmpty());
  EXPECT_TRUE(table.addObject(CustomObject(Float3(1.f, 2.f, 3.f), maxCustomObjectTypes - 1)));
}

// Only the reader and the editing operations file zones, so this takes a
// zone put where it does not belong by hand: the writer refuses what the
// reader would.
TEST_F(WorldIndexatorTest, AZoneOutsideTheRegionThatHoldsItKeepsTheTableOutOfAWorldFile) {
  EXPECT_EQ("", table.worldFileProblem());
  table.getRegion(Int3(1, 1, 1)).cubeZones.push_back(unitZone(40, 0, 0));
  EXPECT_EQ("zone at (40.5, 0.5, 0.5) of size (1, 1, 1) does not fit in region (0, 0, 0), which holds it",
            table.worldFileProblem());
}

TEST_F(WorldIndexatorTest, PlacementsBeyondTheTableLimitsAreRefusedWithOneLine) {
  struct Case {
    const char* name;
    Float3 position;
    const char* refusal;  // how both lines start
  } cases[] = {
      {"beyond 4096 regions on x", Float3(4095 * 16.f + 1.f, 0.f, 0.f), "Placement refused: region ("},
      {"far below", Float3(0.f, -1e9f, 0.f), "Placement refused: region ("},
      {"huge", Float3(3e38f, 0.f, 0.f), "Placement refused: region ("},
      // A world file could not hold these.
      {"infinite", Float3(0.f, 0.f, -std::numeric_limits<float>::infinity()), "Placement refused: "},
      {"not a number", Float3(std::numeric_limits<float>::quiet_NaN(), 0.f, 0.f), "Placement refused: "},
  };
  for (const Case& c : cases) {
    std::string out = printed([&] {
      EXPECT_FALSE(table.addObject(CustomObject(c.position, 0))) << c.name;
      EXPECT_FALSE(table.addCubeZone(CubeZone(0, c.position + Float3(0.5f, 0.5f, 0.5f), Float3(1.f, 1.f, 1.f))))
          << c.name;
    });
    size_t second = out.find('\n') + 1;
    EXPECT_EQ(0u, out.find(c.refusal)) << c.name << ": " << out;
    EXPECT_EQ(second, out.find(c.refusal, second)) << c.name << ": " << out;
    EXPECT_EQ(2, std::count(out.begin(), out.end(), '\n')) << out;  // one line per refusal
    EXPECT_EQ(Int3(2, 2, 2), table.tableRegionSize) << c.name;
  }
  // The largest table on one axis still fits; the number of cells is bounded too.
  testing::internal::CaptureStdout();
  EXPECT_TRUE(table.addObject(CustomObject(Float3(4094 * 16.f + 1.f, 0.f, 0.f), 0)));
  EXPECT_EQ(Int3(4096, 2, 2), table.tableRegionSize);
  EXPECT_TRUE(table.addObject(CustomObject(Float3(0.f, 0.f, 126 * 16.f), 0)));  // 4096 x 2 x 128 = 2^20
  EXPECT_FALSE(table.addObject(CustomObject(Float3(0.f, 16.f, 0.f), 0)));      // 4096 x 3 x 128 > 2^20
  EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("Placement refused: region (0, 1, 0)"));
  EXPECT_EQ(Int3(4096, 2, 128), table.tableRegionSize);
}

TEST_F(WorldIndexatorTest, FitToContentCoversTheContentAndRegionsMinusOneAndZero) {
  ASSERT_TRUE(table.addCubeZone(unitZone(3 * 16 + 1, 1, 2 * 16 + 1)));
  ASSERT_TRUE(table.addObject(CustomObject(Float3(-100.f, 0.f, 0.f), 0)));  // region (-7, 0, 0)
  ASSERT_TRUE(table.removeAt(Float3(-100.f, 0.f, 0.f)));
  table.fitToContent();
  EXPECT_EQ(Int3(-1, -1, -1), table.tableRegionOrigin);
  EXPECT_EQ(Int3(5, 2, 4), table.tableRegionSize);
  EXPECT_EQ(1u, regionAt(Int3(3, 0, 2)).cubeZones.size());

  // Content below the origin: fitting grows the low end too.
  table.resetTable();
  ASSERT_TRUE(table.addCubeZone(unitZone(-40, -40, 1)));
  ASSERT_TRUE(table.addObject(CustomObject(Float3(20.f, 1.f, 1.f), 0)));
  table.fitToContent();
  EXPECT_EQ(Int3(-3, -3, -1), table.tableRegionOrigin);
  EXPECT_EQ(Int3(5, 4, 2), table.tableRegionSize);
  EXPECT_EQ(1u, regionAt(Int3(-3, -3, 0)).cubeZones.size());
  EXPECT_EQ(1u, regionAt(Int3(1, 0, 0)).objects.size());
}

TEST_F(WorldIndexatorTest, RemoveAtTakesTheZoneAtExactlyThatPositionThenAnObject) {
  ASSERT_TRUE(table.addObject(CustomObject(Float3(2.5f, 2.5f, 2.5f), 4)));
  ASSERT_TRUE(table.addCubeZone(unitZone(2, 2, 2)));
  ASSERT_TRUE(table.addCubeZone(unitZone(2, 2, 2, 1)));
  EXPECT_FALSE(table.removeAt(Float3(2.5f, 2.5f, 2.50001f)));
  EXPECT_TRUE(table.removeAt(Float3(2.5f, 2.5f, 2.5f)));
  WorldRegion& region = regionAt(Int3(0, 0, 0));
  ASSERT_EQ(1u, region.cubeZones.size());
  EXPECT_EQ(1, region.cubeZones[0].id);  // the first one went
  EXPECT_TRUE(table.removeAt(Float3(2.5f, 2.5f, 2.5f)));
  EXPECT_TRUE(table.removeAt(Float3(2.5f, 2.5f, 2.5f)));
  EXPECT_TRUE(region.objects.empty());
  EXPECT_FALSE(table.removeAt(Float3(2.5f, 2.5f, 2.5f)));
  EXPECT_FALSE(table.removeAt(Float3(500.f, 0.f, 0.f)));  // outside the table
}

TEST_F(WorldIndexatorTest, RemoveNearestPrefersZonesAndGivesTiesToTheLaterOne) {
  ASSERT_TRUE(table.addObject(CustomObject(Float3(5.f, 5.f, 5.f), 0)));
  ASSERT_TRUE(table.addCubeZone(unitZone(0, 5, 5)));      // centre 4.5 from x = 5
  ASSERT_TRUE(table.addCubeZone(unitZone(9, 5, 5, 1)));   // the same distance on the other side
  ASSERT_TRUE(table.addCubeZone(unitZone(14, 14, 14)));   // farther
  WorldRegion& region = regionAt(Int3(0, 0, 0));
  Float3 probe(5.f, 5.5f, 5.5f);
  EXPECT_TRUE(table.removeNearest(probe));
  ASSERT_EQ(2u, region.cubeZones.size());
  EXPECT_EQ(Float3(0.5f, 5.5f, 5.5f), region.cubeZones[0].position);  // the later of the tie went
  EXPECT_TRUE(table.removeNearest(probe));
  EXPECT_TRUE(table.removeNearest(probe));
  EXPECT_EQ(1u, region.objects.size());  // the object, although nearer, waits for the zones
  EXPECT_TRUE(table.removeNearest(probe));
  EXPECT_TRUE(region.isEmpty());
  EXPECT_FALSE(table.removeNearest(probe));
  EXPECT_FALSE(table.removeNearest(Float3(0.f, 900.f, 0.f)));
}

TEST_F(WorldIndexatorTest, ClearRegionAtEmptiesOnlyThatRegion) {
  ASSERT_TRUE(table.addCubeZone(unitZone(1, 1, 1)));
  ASSERT_TRUE(table.addObject(CustomObject(Float3(3.f, 3.f, 3.f), 0)));
  ASSERT_TRUE(table.addCubeZone(unitZone(-5, 1, 1)));
  table.clearRegionAt(Float3(8.f, 8.f, 8.f));
  EXPECT_TRUE(regionAt(Int3(0, 0, 0)).isEmpty());
  EXPECT_EQ(1u, regionAt(Int3(-1, 0, 0)).cubeZones.size());
  table.clearRegionAt(Float3(1000.f, 0.f, 0.f));  // outside: nothing happens
  EXPECT_EQ(Int3(2, 2, 2), table.tableRegionSize);
}

TEST_F(WorldIndexatorTest, CollisionLooksOnlyAtThePointsOwnRegion) {
  ASSERT_TRUE(table.addCubeZone(unitZone(15, 0, 0)));  // touches x = 16 from region 0
  ASSERT_TRUE(table.addCubeZone(unitZone(20, 0, 0)));  // region 1 is in the table
  ASSERT_TRUE(table.addCubeZone(unitZone(3, 0, 0, 1)));  // not collidable
  EXPECT_TRUE(table.isCollidingPoint(Float3(15.99f, 0.5f, 0.5f)));
  EXPECT_FALSE(table.isCollidingPoint(Float3(16.f, 0.5f, 0.5f)));  // on the border: region 1
  EXPECT_FALSE(table.isCollidingPoint(Float3(3.5f, 0.5f, 0.5f)));
  EXPECT_FALSE(table.isCollidingPoint(Float3(5000.f, 0.5f, 0.5f)));
}

TEST_F(WorldIndexatorTest, GroundHeightTakesTheHighestTopOfTheHighestRegionRow) {
  const float lowest = -3.4028235e38f;
  EXPECT_EQ(lowest, table.groundHeight(4.5f, 4.5f));
  ASSERT_TRUE(table.addCubeZone(CubeZone(0, Float3(4.5f, 2.f, 4.5f), Float3(1.f, 4.f, 1.f))));
  ASSERT_TRUE(table.addCubeZone(unitZone(4, 9, 4, 1)));  // higher, any type
  ASSERT_TRUE(table.addCubeZone(unitZone(4, -10, 4)));   // lower region row
  EXPECT_EQ(10.f, table.groundHeight(4.5f, 4.5f));
  EXPECT_EQ(lowest, table.groundHeight(5.f, 4.5f));  // on the zones' edge
  ASSERT_TRUE(table.addCubeZone(unitZone(-3, -10, -3)));
  EXPECT_EQ(-9.f, table.groundHeight(-2.5f, -2.5f));
  EXPECT_EQ(lowest, table.groundHeight(900.f, 4.5f));  // column outside the table
}

// The mesh lives with whoever draws regions; it is out of date once the
// region's revision moved.
TEST_F(WorldIndexatorTest, EveryChangeOrAttemptedChangeMovesTheRegionsRevision) {
  WorldRegion& region = regionAt(Int3(0, 0, 0));
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"adding a zone", [&] { ASSERT_TRUE(table.addCubeZone(unitZone(1, 1, 1))); }},
      {"adding an object", [&] { ASSERT_TRUE(table.addObject(CustomObject(Float3(2.f, 2.f, 2.f), 0))); }},
      {"removing nothing", [&] { EXPECT_FALSE(table.removeAt(Float3(9.f, 9.f, 9.f))); }},
      {"removing the nearest", [&] { EXPECT_TRUE(table.removeNearest(Float3(9.f, 9.f, 9.f))); }},
      {"clearing", [&] { table.clearRegionAt(Float3(9.f, 9.f, 9.f)); }},
      {"dropping every mesh", [&] { table.dropAllMeshes(); }},
      {"growing the table", [&] { ASSERT_TRUE(table.addCubeZone(unitZone(-40, 1, 1))); }},
  };
  for (const Case& c : cases) {
    uint64_t before = region.revision;
    c.change();
    EXPECT_NE(before, region.revision) << c.what;
  }
  uint64_t other = regionAt(Int3(-1, -1, -1)).revision;
  table.dropAllMeshes();
  EXPECT_NE(other, regionAt(Int3(-1, -1, -1)).revision);
  uint64_t untouched = regionAt(Int3(-1, -1, -1)).revision;
  ASSERT_TRUE(table.addCubeZone(unitZone(1, 1, 1)));
  EXPECT_EQ(untouched, regionAt(Int3(-1, -1, -1)).revision) << "a change elsewhere leaves it alone";
}

// What a frame hands out (a region being maintained, the current object)
// stays valid while a script grows the table and objects move.
TEST_F(WorldIndexatorTest, RegionsAndObjectsKeepTheirIdentityWhileTheTableGrowsAndObjectsMove) {
  std::shared_ptr<CustomObject> object = std::make_shared<CustomObject>(Float3(2.f, 2.f, 2.f), 4);
  ASSERT_TRUE(table.addObject(object));
  ASSERT_TRUE(table.addObject(CustomObject(Float3(3.f, 3.f, 3.f), 5)));
  WorldRegion& home = regionAt(Int3(0, 0, 0));
  ASSERT_EQ(object, home.objects.front());
  std::weak_ptr<CustomObject> current = object;
  object.reset();

  // Zones far away grow the table at both ends; the region is still the same one.
  ASSERT_TRUE(table.addCubeZone(unitZone(200, 1, 1)));
  ASSERT_TRUE(table.addCubeZone(unitZone(-200, -200, 1)));
  EXPECT_EQ(&home, &regionAt(Int3(0, 0, 0)));

  // Moved within its region: to the end of the list, the same instance.
  std::shared_ptr<CustomObject> moving = current.lock();
  moving->position = Float3(2.5f, 2.f, 2.f);
  ASSERT_TRUE(table.refileObject(home, moving));
  ASSERT_EQ(2u, home.objects.size());
  EXPECT_EQ(moving, home.objects.back());
  // Moved into a region beyond the table: the table grows, the instance moves.
  moving->position = Float3(-500.f, 2.f, 2.f);
  uint64_t revision = home.revision;
  ASSERT_TRUE(table.refileObject(home, moving));
  EXPECT_EQ(1u, home.objects.size());
  EXPECT_NE(revision, home.revision);
  WorldRegion& far = regionAt(Int3(-32, 0, 0));
  ASSERT_EQ(1u, far.objects.size());
  EXPECT_EQ(moving, far.objects.front());
  EXPECT_EQ(4, far.objects.front()->type);
  // Refused: it stays where it was.
  moving->position = Float3(1e30f, 0.f, 0.f);
  printed([&] { EXPECT_FALSE(table.refileObject(far, moving)); });
  EXPECT_EQ(moving, far.objects.front());

  // Removed: a reference kept from the frame expires.
  moving->position = Float3(-500.f, 2.f, 2.f);
  moving.reset();
  ASSERT_TRUE(table.removeAt(Float3(-500.f, 2.f, 2.f)));
  EXPECT_TRUE(current.expired());
}

// An object the script moved is found in the region of the point where the
// table last filed it, even where older builds saved it outside the region
// that holds it (they did not file moves made outside lua_manage).
TEST_F(WorldIndexatorTest, AnObjectIsRefiledFromTheRegionOfItsFiledPoint) {
  auto object = std::make_shared<CustomObject>(Float3(2.f, 2.f, 2.f), 0);
  ASSERT_TRUE(table.addObject(object));
  object->position = Float3(20.f, 2.f, 2.f);
  ASSERT_TRUE(table.refileObject(object));
  EXPECT_TRUE(regionAt(Int3(0, 0, 0)).objects.empty());
  EXPECT_EQ(object, regionAt(Int3(1, 0, 0)).objects.at(0));
  EXPECT_EQ(object->position, object->filedPosition);

  object->position = Float3(40.f, 2.f, 2.f);  // saved there without being filed again
  CubeTypeManager readTypes;
  WorldIndexator read(readTypes, 16.f, 1.f);
  ASSERT_EQ("", readWorldBytes(worldBytes(table), read));
  WorldRegion& holder = read.getRegion(Int3(1, 0, 0) - read.tableRegionOrigin);
  ASSERT_EQ(1u, holder.objects.size());
  const std::shared_ptr<CustomObject> loaded = holder.objects[0];
  EXPECT_EQ(Float3(40.f, 2.f, 2.f), loaded->position) << "read where the file holds it";
  loaded->position = Float3(41.f, 2.f, 2.f);
  ASSERT_TRUE(read.refileObject(loaded));
  EXPECT_TRUE(holder.objects.empty());
  EXPECT_EQ(loaded, read.getRegion(Int3(2, 0, 0) - read.tableRegionOrigin).objects.at(0));
}

TEST_F(WorldIndexatorTest, ReadingAndFreeingTheTableReportEveryCellInFileOrder) {
  ASSERT_TRUE(table.addCubeZone(unitZone(20, 1, 1)));  // 3 x 2 x 2 regions
  std::string bytes = worldBytes(table);
  std::vector<std::string> calls;
  auto record = [&calls](TableWork work, size_t done, size_t count) {
    calls.push_back((work == TableWork::Loading ? "load " : "free ") + std::to_string(done) + "/" +
                    std::to_string(count));
  };
  {
    CubeTypeManager otherTypes;
    WorldIndexator other(otherTypes, 16.f, 1.f);
    other.progress = record;
    ASSERT_EQ("", readWorldBytes(bytes, other));
    ASSERT_EQ(8u + 12u, calls.size()) << "the fresh table is freed before the file's is read";
    EXPECT_EQ("free 1/8", calls[0]);
    EXPECT_EQ("free 8/8", calls[7]);
    EXPECT_EQ("load 1/12", calls[8]);
    EXPECT_EQ("load 12/12", calls[19]);
    calls.clear();
    other.resetTable();
    EXPECT_EQ(12u + 0u, calls.size());
    EXPECT_EQ("free 12/12", calls.back());
    calls.clear();
  }
  ASSERT_EQ(8u, calls.size()) << "destroying the table frees its cells too";
  EXPECT_EQ("free 8/8", calls.back());
}

TEST_F(WorldIndexatorTest, ResetTableEmptiesEverything) {
  ASSERT_TRUE(table.addCubeZone(unitZone(100, 1, 1)));
  table.resetTable();
  EXPECT_EQ(Int3(-1, -1, -1), table.tableRegionOrigin);
  EXPECT_EQ(Int3(2, 2, 2), table.tableRegionSize);
  for (const std::unique_ptr<WorldRegion>& region : table.tableRegions) EXPECT_TRUE(region->isEmpty());
}

// Static shadows over the table: a floor in region (0, 0, 0), table index
// (1, 1, 1), and a tall wall beside it, whose shadow reaches the floor.
class RegionShadowsTest : public WorldIndexatorTest {
 protected:
  static CubeZone box(int type, const Float3& low, const Float3& high) {
    return CubeZone(type, (low + high) * 0.5f, high - low);
  }
  const CubeZone floor = box(0, Float3(1.f, 0.f, 1.f), Float3(15.f, 1.f, 15.f));
  // In the column at -x, standing on the floor's level (a caster through
  // the floor's plane would cast nothing on it); and the same wall in the
  // column at -x -z.
  const CubeZone wall = box(0, Float3(-4.f, 1.f, 1.f), Float3(-1.f, 15.f, 15.f));
  const CubeZone diagonalWall = box(0, Float3(-4.f, 1.f, -15.f), Float3(-1.f, 15.f, -1.f));
  const CubeZone& floorInTable() { return regionAt(Int3(0, 0, 0)).cubeZones.at(0); }
  std::vector<uint64_t> revisions() const {
    std::vector<uint64_t> all;
    for (const std::unique_ptr<WorldRegion>& region : table.tableRegions) all.push_back(region->revision);
    return all;
  }
};

TEST_F(RegionShadowsTest, EveryRegionIsComputedAgainstItsColumnAndTheColumnsAtMinusXAndMinusZ) {
  ASSERT_TRUE(table.addCubeZone(floor));
  ASSERT_TRUE(table.addCubeZone(wall));
  std::vector<uint64_t> before = revisions();
  EXPECT_EQ(
      "Calculating shadows ... please wait ... (size=BasicVector<3,?(sizeof=4)> (2;2;2;))\n"
      "Region 0x0x0 \nRegion 0x1x0 \nRegion 0x0x1 \nRegion 0x1x1 =\n"
      "Region 1x0x0 \nRegion 1x1x0 \nRegion 1x0x1 \nRegion 1x1x1 =\n"
      "... calculating shadows done.\n",
      printed([&] { table.computeAllShadows(); }));
  std::vector<uint64_t> after = revisions();
  for (size_t i = 0; i < after.size(); ++i) EXPECT_GT(after[i], before[i]) << "every region's mesh is dropped";
  // Lit from -x, +y, -z: the wall shadows the floor's top; the floor's +x,
  // -y and +z faces look away from the light.
  const CubeZone& shaded = floorInTable();
  EXPECT_GT(shaded.shadowTriangles(SHADOW_FACE_TOP).size(), 0u);
  EXPECT_TRUE(shaded.faceFullyShadowed[SHADOW_FACE_RIGHT] && shaded.faceFullyShadowed[SHADOW_FACE_BOTTOM] &&
              shaded.faceFullyShadowed[SHADOW_FACE_FRONT]);

  // A caster in the diagonal column is not asked.
  table.resetTable();
  ASSERT_TRUE(table.addCubeZone(floor));
  ASSERT_TRUE(table.addCubeZone(diagonalWall));
  printed([&] { table.computeAllShadows(); });
  EXPECT_EQ(0u, floorInTable().shadowPointCount());
}

TEST_F(RegionShadowsTest, EachRegionHasItsLightAboveItAtMinusXAndMinusZ) {
  EXPECT_EQ(Float3(-2992.f, 10008.f, -2992.f), table.shadowLightOf(Int3(1, 1, 1)));  // region (0, 0, 0)
  EXPECT_EQ(Float3(-3008.f, 9992.f, -3008.f), table.shadowLightOf(Int3(0, 0, 0)));   // region (-1, -1, -1)
  ASSERT_TRUE(table.addCubeZone(unitZone(-60.f, 0.f, 0.f)));  // the origin moves to x = -4
  EXPECT_EQ(Float3(-2992.f, 10008.f, -2992.f), table.shadowLightOf(Int3(4, 1, 1)));
}

TEST_F(RegionShadowsTest, OneRegionIsComputedAsTheWholeTableComputesIt) {
  ASSERT_TRUE(table.addCubeZone(floor));
  ASSERT_TRUE(table.addCubeZone(wall));
  std::vector<uint64_t> before = revisions();
  EXPECT_EQ("Calculating shadows for region 1x1x1:\n=\nCalculating shadows done.\n",
            printed([&] { EXPECT_TRUE(table.computeShadowsAt(Float3(8.f, 8.f, 8.f))); }));
  std::vector<uint64_t> after = revisions();
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(i == 7, before[i] != after[i]) << "region " << i;
  BinaryWriter one, all;
  floorInTable().write(one);
  EXPECT_GT(floorInTable().shadowPointCount(), 0u);
  printed([&] { table.computeAllShadows(); });
  floorInTable().write(all);
  EXPECT_EQ(one.data, all.data);
}

// The editor's shadow command with its cursor beyond the table: one line,
// and nothing changes.
TEST_F(RegionShadowsTest, APositionOutsideTheTableIsRefusedWithALine) {
  ASSERT_TRUE(table.addCubeZone(floor));
  std::string world = worldBytes(table);
  std::vector<uint64_t> before = revisions();
  for (Float3 position : {Float3(100.f, 0.f, 0.f), Float3(8.f, -17.f, 8.f), Float3(NAN, 0.f, 0.f)}) {
    std::string lines = printed([&] { EXPECT_FALSE(table.computeShadowsAt(position)); });
    EXPECT_EQ(0u, lines.find("Shadows not calculated: (")) << lines;
    EXPECT_NE(std::string::npos, lines.find(") lies outside the region table\n")) << lines;
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), '\n'));
  }
  EXPECT_EQ(before, revisions());
  EXPECT_EQ(world, worldBytes(table));
}

TEST_F(RegionShadowsTest, ShadowsSurviveSavingAndLoadingByteForByte) {
  ASSERT_TRUE(table.addCubeZone(floor));
  ASSERT_TRUE(table.addCubeZone(wall));
  printed([&] { table.computeAllShadows(); });
  std::string saved = worldBytes(table);
  CubeTypeManager otherTypes;
  WorldIndexator other(otherTypes, 16.f, 1.f);
  ASSERT_EQ("", readWorldBytes(saved, other));
  EXPECT_TRUE(saved == worldBytes(other));
  const CubeZone& loaded = other.getRegion(Int3(1, 1, 1)).cubeZones.at(0);
  EXPECT_EQ(floorInTable().shadowTriangles(SHADOW_FACE_TOP).toVector(),
            loaded.shadowTriangles(SHADOW_FACE_TOP).toVector());
}

}  // namespace
