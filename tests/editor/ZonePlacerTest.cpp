// Placing zones and objects on the lattice: the conversions, boxes cut at
// region borders, refusals that leave the world as it was, and the script's
// cube creation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "EditorTestHelpers.h"
#include "tests/common/ChildProcess.h"

namespace {

// NaN and infinity feed createCube corners that must be refused.
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

TEST(ZonePlacer, LatticePointsLieAtTruncatedMultiplesOfTheCubeSize) {
  EditorWorld wholeCubes(1, 8, 2.f);
  EXPECT_EQ(Float3(6.f, -6.f, 0.f), wholeCubes.placer.worldPosition(Int3(3, -3, 0)));
  EXPECT_EQ(Int3(1, -1, 0), wholeCubes.placer.latticePoint(Float3(3.9f, -3.9f, 1.9f)));  // toward zero

  EditorWorld smallCubes(1, 16, 0.3f);
  EXPECT_EQ(Float3(0.f, 1.f, -1.f), smallCubes.placer.worldPosition(Int3(3, 4, -4)));
  // 1 / 0.3 truncates to 3, and 1e30 saturates at the int maximum instead of wrapping.
  EXPECT_EQ(Int3(3, -3, std::numeric_limits<int>::max()), smallCubes.placer.latticePoint(Float3(1.f, -1.f, 1e30f)));
  // A NaN coordinate maps to 0.
  EXPECT_EQ(Int3(0, 0, 0), smallCubes.placer.latticePoint(Float3(NAN, 0.f, 0.f)));
  // Far lattice points do not overflow on the way.
  EXPECT_EQ(2147483648.f * 2.f, wholeCubes.placer.worldPosition(Int3(std::numeric_limits<int>::max(), 0, 0)).x());
}

// A zone's position is its box's centre and its size is the box's extent: at cube size 2, the box
// from (0, 0, 0) to (3, 2, 1) centres at (3, 2, 1) with size (6, 4, 2).
TEST(ZonePlacer, AZoneOfThreeByTwoByOneCubesIsCentredOnItsBox) {
  for (float s : {1.f, 2.f}) {
    EditorWorld world(1, 16, s);
    EXPECT_TRUE(world.placer.placeZones(Int3(3, 2, 1), Int3(0, 0, 0), 0));  // corners in either order
    const CubeZone& zone = world.table.getRegion(Int3(1, 1, 1)).cubeZones.at(0);
    EXPECT_EQ(Float3(1.5f * s, s, 0.5f * s), zone.position) << "cube size " << s;
    EXPECT_EQ(Float3(3 * s, 2 * s, s), zone.size) << "cube size " << s;
  }
}

TEST(ZonePlacer, BoxesAreCutAtRegionBordersWithoutEmptyPieces) {
  const int r = 16;
  struct Case {
    const char* name;
    Int3 a, b;
    std::vector<LatticeZone> zones;  // in file order (region x outermost, z innermost)
  };
  // With regions of 16 cubes, x from -2 to 18 is cut at 0 and 16 into three pieces; a box ending
  // exactly on 16 gives one piece and no zero-width piece in the next region; the box around the
  // origin yields 2 x 2 x 2 = 8 unit pieces, listed with x outermost.
  const Case cases[] = {
      {"across two borders on x", Int3(-2, 0, 0), Int3(r + 2, 1, 1),
       {{Int3(-2, 0, 0), Int3(0, 1, 1), 0}, {Int3(0, 0, 0), Int3(r, 1, 1), 0}, {Int3(r, 0, 0), Int3(r + 2, 1, 1), 0}}},
      {"ending on a border", Int3(3, 0, 0), Int3(r, 2, 2), {{Int3(3, 0, 0), Int3(r, 2, 2), 0}}},
      {"from one border to the next but one", Int3(-r, 0, 0), Int3(r, 1, 1),
       {{Int3(-r, 0, 0), Int3(0, 1, 1), 0}, {Int3(0, 0, 0), Int3(r, 1, 1), 0}}},
      {"around the origin on every axis", Int3(-1, -1, -1), Int3(1, 1, 1),
       {{Int3(-1, -1, -1), Int3(0, 0, 0), 0},
        {Int3(-1, -1, 0), Int3(0, 0, 1), 0},
        {Int3(-1, 0, -1), Int3(0, 1, 0), 0},
        {Int3(-1, 0, 0), Int3(0, 1, 1), 0},
        {Int3(0, -1, -1), Int3(1, 0, 0), 0},
        {Int3(0, -1, 0), Int3(1, 0, 1), 0},
        {Int3(0, 0, -1), Int3(1, 1, 0), 0},
        {Int3(0, 0, 0), Int3(1, 1, 1), 0}}},
  };
  for (const Case& c : cases) {
    EditorWorld world(1, r);
    EXPECT_TRUE(world.placer.placeZones(c.a, c.b, 0)) << c.name;
    EXPECT_EQ(c.zones, world.zones()) << c.name;
  }
}

TEST(ZonePlacer, ABoxBeyondTheLimitsIsRefusedWithOneLineAndChangesNothing) {
  struct Case {
    const char* name;
    Int3 a, b;
    const char* line;
  };
  const int r = 16;
  // One cube past the per-axis limit, so only that check refuses the first case.
  const int tooLong = int(ZonePlacer::maxCubesPerAxis) + 1;
  const Case cases[] = {
      {"longer than 2^20 cubes", Int3(0, 0, 0), Int3(1, tooLong, 1),
       "Placement refused: the box from (0, 0, 0) to (1, 1048577, 1) is not placed: it is 1048577 cubes long on y, "
       "more than 1048576\n"},
      {"more regions on an axis than the table may have", Int3(0, 0, 0), Int3(4096 * r, 1, 1),
       "Placement refused: the box from (0, 0, 0) to (65536, 1, 1) is not placed: its regions (0, 0, 0) to (4095, 0, "
       "0) lie beyond the region table's limits (4096 regions on an axis, 1048576 in all)\n"},
      {"more regions in all than the table may have", Int3(-1000 * r, -1000 * r, 0), Int3(0, 0, 2 * r),
       "Placement refused: the box from (-16000, -16000, 0) to (0, 0, 32) is not placed: its regions (-1000, -1000, "
       "0) to (-1, -1, 1) lie beyond the region table's limits (4096 regions on an axis, 1048576 in all)\n"},
  };
  for (const Case& c : cases) {
    EditorWorld world(1, r);
    // A zone is placed first so the byte comparison proves a refusal leaves existing content
    // untouched, not just an empty table.
    world.placer.placeZones(Int3(0, 0, 0), Int3(1, 1, 1), 0);
    // A byte snapshot of the whole table, compared after each refused call.
    const std::string before = worldBytes(world.table);
    bool placed = true;
    EXPECT_EQ(c.line, printed([&] { placed = world.placer.placeZones(c.a, c.b, 0); })) << c.name;
    EXPECT_FALSE(placed) << c.name;
    EXPECT_EQ(before, worldBytes(world.table)) << c.name;
  }
  // Just inside the limits: 4095 regions of the box and region -1 of the table.
  EditorWorld world(1, r);
  EXPECT_TRUE(world.placer.placeZones(Int3(0, 0, 0), Int3(4095 * r, 1, 1), 0));
  // 4095 * 16 cubes on x cover regions 0 to 4094, one piece each.
  EXPECT_EQ(4095u, world.zones().size());
}

TEST(ZonePlacer, ObjectsNeedAnExistingTypeAndAPlaceInTheTable) {
  EditorWorld world(1, 16);
  struct Case {
    const char* name;
    Int3 point;
    int type, typeCount;
    const char* line;
  };
  // A type is accepted only in the range 0 to typeCount - 1; a point whose region lies past the
  // table's limits is refused even with a valid type.
  const Case refused[] = {
      {"no object types", Int3(1, 2, 3), 0, 0, "Placement refused: script object type 0 does not exist (the game has 0)\n"},
      {"a type beyond the count", Int3(1, 2, 3), 2, 2,
       "Placement refused: script object type 2 does not exist (the game has 2)\n"},
      {"a negative type", Int3(1, 2, 3), -1, 2,
       "Placement refused: script object type -1 does not exist (the game has 2)\n"},
      {"beyond the table's limits", Int3(5000 * 16, 0, 0), 1, 2,
       "Placement refused: region (5000, 0, 0) lies beyond the region table's limits (4096 regions on an axis, "
       "1048576 in all)\n"},
  };
  const std::string before = worldBytes(world.table);
  for (const Case& c : refused) {
    bool placed = true;
    EXPECT_EQ(c.line, printed([&] { placed = world.placer.placeObject(c.point, c.type, c.typeCount); })) << c.name;
    EXPECT_FALSE(placed) << c.name;
  }
  // All four refusals together left the table byte-for-byte as it was.
  EXPECT_EQ(before, worldBytes(world.table));
  EXPECT_TRUE(world.placer.placeObject(Int3(1, 2, 3), 1, 2));
  // Here a lattice point maps to the same world coordinates, so the object sits at (1, 2, 3).
  EXPECT_EQ(std::vector<Float3>{Float3(1.f, 2.f, 3.f)}, world.objectPositions());
}

// A lattice column is a corner of cubes, on the edge of every zone around
// it: its ground is the highest top of the four cubes that meet there.
TEST(ZonePlacer, ObjectsOnTheGroundStandOnTheHighestOfTheFourCubesAroundTheirColumn) {
  EditorWorld world(1, 16, 2.f);
  // A slab with tops at height 3, then a block overlapping it with tops at 5; overlapping zones
  // are allowed.
  world.placer.placeZones(Int3(0, 0, 0), Int3(4, 3, 4), 0);
  world.placer.placeZones(Int3(1, 0, 1), Int3(4, 5, 4), 0);  // a block on it
  // Ground of cubes in columns of one, as terrain is built: tops 1, 2, 3 along x.
  for (int x = 10; x < 13; ++x) world.placer.placeZones(Int3(x, 0, 0), Int3(x + 1, x - 9, 1), 0);
  const struct {
    const char* name;
    int x, z;
    Int3 point;  // where the object goes; y -1 for none
  } cases[] = {
      {"inside the block", 2, 2, Int3(2, 5, 2)},
      {"on the block's edge: on the block", 1, 1, Int3(1, 5, 1)},
      {"on the ground's outer corner", 0, 0, Int3(0, 3, 0)},
      {"on the ground's far edge", 4, 2, Int3(4, 5, 2)},
      {"between columns of height 1 and 2", 11, 0, Int3(11, 2, 0)},
      {"between columns of height 2 and 3", 12, 1, Int3(12, 3, 1)},
      {"one cube beyond the ground", 5, 2, Int3(0, -1, 0)},
      {"far from any ground", 9, 1, Int3(0, -1, 0)},
  };
  std::vector<Float3> expected;
  for (const auto& c : cases) {
    const bool ground = c.point.y() >= 0;
    // Seeded with 7s so the test would see whether groundPoint writes it.
    Int3 point(7, 7, 7);
    EXPECT_EQ(ground, world.placer.groundPoint(c.x, c.z, point)) << c.name;
    // The object call must succeed or fail exactly as groundPoint does for the same column.
    EXPECT_EQ(ground, world.placer.placeObjectOnGround(c.x, c.z, 0, 1)) << c.name;
    if (!ground) continue;
    EXPECT_EQ(c.point, point) << c.name;
    expected.push_back(world.placer.worldPosition(c.point));
  }
  // Objects are listed region by region; all of these lie in one region, in placing order.
  EXPECT_EQ(expected, world.objectPositions());
}

TEST(ZonePlacer, CreateCubeRoundsTheScriptsCornersToTheLattice) {
  EditorWorld world(2, 16);
  // Rounding half to even: 0.5 gives 0, -0.5 gives 0, 3.5 gives 4, 2.5 gives 2, 1.4 gives 1, 2.6
  // gives 3; the corners (0, 0, 4) and (2, 1, 3) are then ordered into the box from (0, 0, 3) to
  // (2, 1, 4).
  const double a[3] = {0.5, -0.5, 3.5}, b[3] = {2.5, 1.4, 2.6};  // halves to even
  EXPECT_TRUE(world.placer.createCube(a, b, 1));
  EXPECT_EQ((std::vector<LatticeZone>{{Int3(0, 0, 3), Int3(2, 1, 4), 1}}), world.zones());

  const double flatA[3] = {0, 0, 0}, flatB[3] = {5, 0, 5};
  // A box of zero height is refused silently: false, with no printed line.
  EXPECT_EQ("", printed([&] { EXPECT_FALSE(world.placer.createCube(flatA, flatB, 1)); }));
  EXPECT_EQ(1u, world.zones().size());
}

TEST(ZonePlacer, CreateCubeRefusesCornersThatAreNotLatticePointsWithOneLine) {
  EditorWorld world(1, 16);
  const std::string before = worldBytes(world.table);
  struct Case {
    double x1, y2;
    const char* line;
  };
  // NaN, infinity and 3e9 (beyond int) are refused by createCube's own check; -2e6 converts, but
  // the box is then 2000001 cubes long on x and the placement limit refuses it.
  const Case cases[] = {
      {nan, 1, "createCube: corner x nan is not a finite lattice coordinate; no cube is created\n"},
      {0, -inf, "createCube: corner y -inf is not a finite lattice coordinate; no cube is created\n"},
      {3e9, 1, "createCube: corner x 3000000000 is not a finite lattice coordinate; no cube is created\n"},
      {-2e6, 1,
       "Placement refused: the box from (-2000000, 0, 0) to (1, 1, 1) is not placed: it is 2000001 cubes long on x, "
       "more than 1048576\n"},
  };
  for (const Case& c : cases) {
    // Only the x of the first corner and the y of the second vary.
    const double a[3] = {c.x1, 0, 0}, b[3] = {1, c.y2, 1};
    EXPECT_EQ(c.line, printed([&] { EXPECT_FALSE(world.placer.createCube(a, b, 0)); }));
  }
  EXPECT_EQ(before, worldBytes(world.table));
}

TEST(ZonePlacer, CreateCubeWithAMissingCubeTypeEndsWithTheReport) {
  EditorWorld world(2, 16);
  const double a[3] = {0, 0, 0}, b[3] = {1, 1, 1};
  // Types 2 and -1 both fall outside the two cube types, and the report ends the process with exit
  // code 1, so each run happens in a child process.
  for (int type : {2, -1}) {
    ChildResult result = runInChild([&] { world.placer.createCube(a, b, type); });
    EXPECT_EQ(1, result.exitCode) << describe(result);
    EXPECT_NE(std::string::npos,
              result.err.find("createCube: cube type " + std::to_string(type) + " does not exist (there are 2)"))
        << result.err;
  }
}

}  // namespace
