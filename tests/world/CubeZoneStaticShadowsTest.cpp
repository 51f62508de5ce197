#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "PlainStaticShadows.h"
#include "WorldTestHelpers.h"
#include "src/world/CubeZoneStaticShadows.h"

namespace {

// Type 0 is collidable, type 1 is not (WithCubeTypes).
class CubeZoneStaticShadowsTest : public WithCubeTypes {
 protected:
  // Computes the receiver's shadows against the casters; the receiver is
  // not among them.
  CubeZone shadowed(const CubeZone& receiver, const std::vector<CubeZone>& casters, const Float3& light) {
    CubeZone result = receiver;
    computeStaticShadows(result, pointersTo(casters), types, light);
    return result;
  }
  static std::vector<const CubeZone*> pointersTo(const std::vector<CubeZone>& zones) {
    std::vector<const CubeZone*> pointers;
    for (const CubeZone& zone : zones) pointers.push_back(&zone);
    return pointers;
  }
};

std::string recordOf(const CubeZone& zone) {
  BinaryWriter out;
  zone.write(out);
  return std::string(out.data.begin(), out.data.end());
}

// A box from its low and high corners.
CubeZone box(int type, const Float3& low, const Float3& high) {
  return CubeZone(type, (low + high) * 0.5f, high - low);
}

// Whether (h, v), relative to the centre, lies in a shadow triangle of the
// face (borders included), by a test of our own.
bool covered(const CubeZone& zone, int face, float h, float v) {
  const ShadowFaceFrame& frame = shadowFaceFrames[face];
  ShadowPoints points = zone.shadowTriangles(face);
  for (size_t t = 0; t + 3 <= points.size(); t += 3) {
    double side[3];
    for (int i = 0; i < 3; ++i) {
      const Float3& a = points[t + i];
      const Float3& b = points[t + (i + 1) % 3];
      side[i] = (double(b[frame.hAxis]) - a[frame.hAxis]) * (double(v) - a[frame.vAxis]) -
                (double(b[frame.vAxis]) - a[frame.vAxis]) * (double(h) - a[frame.hAxis]);
    }
    if ((side[0] >= 0 && side[1] >= 0 && side[2] >= 0) || (side[0] <= 0 && side[1] <= 0 && side[2] <= 0)) return true;
  }
  return false;
}

TEST_F(CubeZoneStaticShadowsTest, AFaceIsFullyShadowedUnlessTheLightIsStrictlyInFrontOfIt) {
  // The receiver spans (-1, -2, -3) to (1, 2, 3).
  CubeZone receiver(0, Float3(0.f, 0.f, 0.f), Float3(2.f, 4.f, 6.f));
  struct Case {
    Float3 light;
    const char* flags;  // -x +x -y +y -z +z
  } cases[] = {
      {Float3(-2.f, 0.f, 0.f), "011111"}, {Float3(-1.f, 0.f, 0.f), "111111"}, {Float3(0.f, 0.f, 0.f), "111111"},
      {Float3(1.f, 0.f, 0.f), "111111"},  {Float3(2.f, 0.f, 0.f), "101111"},  {Float3(0.f, -3.f, 0.f), "110111"},
      {Float3(0.f, -2.f, 0.f), "111111"}, {Float3(0.f, 2.f, 0.f), "111111"},  {Float3(0.f, 3.f, 0.f), "111011"},
      {Float3(0.f, 0.f, -4.f), "111101"}, {Float3(0.f, 0.f, -3.f), "111111"}, {Float3(0.f, 0.f, 3.f), "111111"},
      {Float3(0.f, 0.f, 4.f), "111110"},  {Float3(-2.f, 3.f, -4.f), "011001"}, {Float3(2.f, -3.f, 4.f), "100110"},
      // As the drivers light a region: from -x, +y, -z.
      {Float3(-3000.f, 10000.f, -3000.f), "011001"},
  };
  for (const Case& c : cases) {
    CubeZone result = shadowed(receiver, {}, c.light);
    std::string flags;
    for (bool flag : result.faceFullyShadowed) flags += flag ? "1" : "0";
    EXPECT_EQ(c.flags, flags) << "light " << c.light;
    EXPECT_EQ(0u, result.shadowPointCount());
  }
}

// A light straight above, far enough that shadows are nearly the casters'
// footprints; points are (h, v) on the face, relative to the receiver's centre.
TEST_F(CubeZoneStaticShadowsTest, ShadowsOfCastersUnderALightFromAbove) {
  const Float3 above(0.f, 10000.f, 0.f);
  const CubeZone slab = box(0, Float3(-15.f, -1.f, -10.f), Float3(15.f, 0.f, 10.f));  // top face 30 x 20
  const CubeZone wall = box(0, Float3(-15.f, -20.f, -10.f), Float3(15.f, 0.f, 10.f));
  const CubeZone roof = box(1, Float3(-50.f, 1.f, -50.f), Float3(50.f, 2.f, 50.f));  // over everything
  auto floorOf = [](float x, float z) { return box(0, Float3(-x / 2, -1.f, -z / 2), Float3(x / 2, 0.f, z / 2)); };
  struct Point {
    float h, v;
    bool inShadow;
  };
  struct Case {
    const char* name;
    CubeZone receiver;
    std::vector<CubeZone> casters;
    Float3 light;
    int face;
    int triangles;  // -1: some
    std::vector<Point> points;
  } cases[] = {
      // It covers the cell [-5, 5] x [0, 10] exactly: one quad.
      {"caster on top, not collidable", slab, {box(1, Float3(-5.f, 0.f, 0.f), Float3(5.f, 1.f, 10.f))}, above,
       SHADOW_FACE_TOP, 2, {{0.f, 5.f, true}, {-10.f, 5.f, false}, {0.f, -5.f, false}, {10.f, 5.f, false}}},
      // The quad lies where the caster stands.
      {"caster on top, collidable", slab, {box(0, Float3(-5.f, 0.f, 0.f), Float3(5.f, 1.f, 10.f))}, above,
       SHADOW_FACE_TOP, 0, {{0.f, 5.f, false}}},
      {"caster beside at the same height", slab, {box(0, Float3(15.f, -1.f, -10.f), Float3(25.f, 0.f, 10.f))},
       Float3(30.f, 10000.f, 0.f), SHADOW_FACE_TOP, 0, {{14.f, 0.f, false}}},
      {"caster beside, through the top plane", slab, {box(0, Float3(15.f, -1.f, -10.f), Float3(25.f, 5.f, 10.f))},
       Float3(30.f, 10000.f, 0.f), SHADOW_FACE_TOP, 0, {{14.f, 0.f, false}}},
      // Its corners inside the wall are pulled onto the -x plane: its
      // footprint (h -5 to 5, v -5 to 5) is in shadow, and so is the face
      // below it, away from the light.
      {"caster through the -x plane", wall, {box(1, Float3(-20.f, -15.f, -5.f), Float3(-10.f, -5.f, 5.f))},
       Float3(-100.f, 10000.f, 0.f), SHADOW_FACE_LEFT, -1,
       {{-2.5f, 2.5f, true}, {2.5f, -2.5f, true}, {-7.5f, 2.5f, true}, {7.5f, 2.5f, false}, {2.5f, 7.5f, false}}},
      // Corner A of the one cell: split into 5 x 5 cells, the one holding A
      // gives one border triangle (twice); the real shadow reaches farther.
      {"one-corner cell", floorOf(10.f, 10.f), {box(1, Float3(-8.f, 0.f, -8.f), Float3(-3.f, 0.5f, -3.f))}, above,
       SHADOW_FACE_TOP, 2, {{-4.5f, -4.5f, true}, {-3.5f, -4.9f, true}, {-3.2f, -3.2f, false}, {0.f, 0.f, false}}},
      // Corners A and D of a small cell: the whole cell.
      {"diagonal cell", floorOf(5.f, 5.f),
       {box(1, Float3(-4.f, 0.f, -4.f), Float3(-2.f, 0.5f, -2.f)),
        box(1, Float3(2.f, 0.f, 2.f), Float3(4.f, 0.5f, 4.f))},
       above, SHADOW_FACE_TOP, 2, {{0.f, 0.f, true}, {2.4f, -2.4f, true}}},
      // Under a roof over everything, one quad per cell.
      {"face 30 x 20", slab, {roof}, above, SHADOW_FACE_TOP, 12, {{14.9f, 9.9f, true}, {-14.9f, -9.9f, true}}},
      {"face 26", floorOf(26.f, 10.f), {roof}, above, SHADOW_FACE_TOP, 6, {{12.9f, 0.f, true}, {-12.9f, 4.9f, true}}},
      {"face 25", floorOf(25.f, 10.f), {roof}, above, SHADOW_FACE_TOP, 6, {{12.4f, 0.f, true}}},
      {"face 5", floorOf(5.f, 5.f), {roof}, above, SHADOW_FACE_TOP, 2, {{2.4f, 2.4f, true}}},
      {"face 1", floorOf(1.f, 1.f), {roof}, above, SHADOW_FACE_TOP, 2, {{0.4f, -0.4f, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CubeZone result = shadowed(c.receiver, c.casters, c.light);
    size_t triangles = result.shadowTriangles(c.face).size() / 3;
    if (c.triangles >= 0) {
      EXPECT_EQ(size_t(c.triangles), triangles);
    } else {
      EXPECT_GT(triangles, 0u);
    }
    for (const Point& p : c.points) EXPECT_EQ(p.inShadow, covered(result, c.face, p.h, p.v)) << p.h << ", " << p.v;
    for (int face = 0; face < 6; ++face)
      EXPECT_TRUE(face == c.face || result.shadowTriangles(face).empty()) << "face " << face;
    // Every point lies on the face's plane.
    const ShadowFaceFrame& frame = shadowFaceFrames[c.face];
    float plane = (frame.positive ? 0.5f : -0.5f) * c.receiver.size[frame.normalAxis];
    for (const Float3& point : result.shadowTriangles(c.face)) ASSERT_EQ(plane, point[frame.normalAxis]);
  }
}

TEST_F(CubeZoneStaticShadowsTest, AOneCornerTriangleComesInBothWindingsWithItsCornersOnTheBorder) {
  CubeZone floor = box(0, Float3(-5.f, -1.f, -5.f), Float3(5.f, 0.f, 5.f));
  CubeZone result = shadowed(floor, {box(1, Float3(-8.f, 0.f, -8.f), Float3(-3.f, 0.5f, -3.f))},
                             Float3(0.f, 10000.f, 0.f));
  std::vector<Float3> points = result.shadowTriangles(SHADOW_FACE_TOP).toVector();
  ASSERT_EQ(6u, points.size());
  EXPECT_EQ(Float3(-4.999f, 0.5f, -4.999f), points[0]);  // the corner in shadow
  for (int i = 0; i < 3; ++i) EXPECT_EQ(points[i], points[5 - i]);
  // The shadow's edges lie at -3 (a hair farther out, the caster being 0.5 high).
  EXPECT_NEAR(-3.f, points[1].z(), shadowBorderTolerance);
  EXPECT_EQ(-4.999f, points[1].x());
  EXPECT_NEAR(-3.f, points[2].x(), shadowBorderTolerance);
  EXPECT_EQ(-4.999f, points[2].z());
}

TEST_F(CubeZoneStaticShadowsTest, TheReceiverAmongItsCastersIsKnownByIdentity) {
  // A block with a tower at -x, -z that shadows its lit faces, lit as a region is.
  std::vector<CubeZone> zones = {box(0, Float3(0.f, 0.f, 0.f), Float3(20.f, 20.f, 20.f)),
                                 box(0, Float3(-12.f, 0.f, -12.f), Float3(-2.f, 40.f, -2.f))};
  Float3 light(-2990.f, 10010.f, -2990.f);
  CubeZone alone = shadowed(zones[0], {zones[1]}, light);
  ASSERT_GT(alone.shadowPointCount(), 0u);
  CubeZone& receiver = zones[0];
  computeStaticShadows(receiver, pointersTo(zones), types, light);
  EXPECT_EQ(recordOf(alone), recordOf(receiver));
  // An equal zone that is not the receiver is a caster like any other: its
  // corners are pulled onto the receiver's x and z planes, shadowing them whole.
  CubeZone twin = shadowed(zones[0], zones, light);
  EXPECT_TRUE(covered(twin, SHADOW_FACE_LEFT, 5.f, 5.f));
  EXPECT_FALSE(covered(alone, SHADOW_FACE_LEFT, 5.f, 5.f));
}

TEST_F(CubeZoneStaticShadowsTest, ComputingAgainReplacesEverythingWithTheSameResult) {
  std::vector<CubeZone> casters = {box(1, Float3(-5.f, 1.f, -5.f), Float3(3.f, 4.f, 2.f))};
  CubeZone floor = box(0, Float3(-10.f, -1.f, -10.f), Float3(10.f, 0.f, 10.f));
  Float3 light(-2990.f, 10000.f, -2990.f);
  CubeZone once = shadowed(floor, casters, light);
  ASSERT_GT(once.shadowTriangles(SHADOW_FACE_TOP).size(), 0u);
  EXPECT_EQ(recordOf(once), recordOf(shadowed(once, casters, light)));
  // Whatever the zone held before is gone, and without shadow triangles it
  // holds no point list at all.
  CubeZone stale = floor;
  for (int face = 0; face < 6; ++face) {
    stale.faceFullyShadowed[face] = true;
    stale.setShadowTriangles(face, {Float3(1.f, 2.f, 3.f), Float3(4.f, 5.f, 6.f), Float3(7.f, 8.f, 9.f)});
  }
  EXPECT_EQ(recordOf(once), recordOf(shadowed(stale, casters, light)));
  CubeZone unshadowed = shadowed(stale, {}, light);
  EXPECT_EQ(0u, unshadowed.shadowPointCount());
  EXPECT_EQ(recordOf(shadowed(floor, {}, light)), recordOf(unshadowed));
}

// A corner level with the light would project to infinity: the caster casts
// nothing on that face, as if it were not there.
TEST_F(CubeZoneStaticShadowsTest, ACornerLevelWithTheLightCastsNothing) {
  CubeZone floor = box(0, Float3(-5.f, -1.f, -5.f), Float3(5.f, 0.f, 5.f));
  CubeZone wall = box(0, Float3(0.f, -5.f, -5.f), Float3(10.f, 5.f, 5.f));
  struct Case {
    CubeZone receiver;
    int face;
    Float3 light;
    CubeZone level, nearer;  // a caster with a corner level with the light, and one just short of it
  } cases[] = {
      {floor, SHADOW_FACE_TOP, Float3(0.f, 10.f, 0.f), box(1, Float3(-2.f, 5.f, -2.f), Float3(2.f, 10.f, 2.f)),
       box(1, Float3(-2.f, 5.f, -2.f), Float3(2.f, 9.5f, 2.f))},
      {wall, SHADOW_FACE_LEFT, Float3(-10.f, 0.f, 0.f), box(1, Float3(-10.f, -2.f, -2.f), Float3(-5.f, 2.f, 2.f)),
       box(1, Float3(-9.5f, -2.f, -2.f), Float3(-5.f, 2.f, 2.f))},
  };
  for (const Case& c : cases) {
    CubeZone level = shadowed(c.receiver, {c.level}, c.light);
    EXPECT_EQ(recordOf(shadowed(c.receiver, {}, c.light)), recordOf(level));
    EXPECT_GT(shadowed(c.receiver, {c.nearer}, c.light).shadowTriangles(c.face).size(), 0u);
    CubeZone plain = c.receiver;
    std::vector<CubeZone> casters = {c.level};
    plainStaticShadows(plain, pointersTo(casters), types, c.light);
    EXPECT_EQ(recordOf(plain), recordOf(level));
  }
}

// Seeded random scenes: boxes on a half-unit lattice with a few large ones,
// some not collidable, lit from far away as the editor lights a region, from
// straight above, or from close by, where casters reach towards the light.
TEST_F(CubeZoneStaticShadowsTest, TheEngineGivesThePlainComputationsBytes) {
  std::mt19937 random(1234);
  auto pick = [&](int n) { return static_cast<int>(random() % n); };
  size_t triangles = 0;
  for (int round = 0; round < 60; ++round) {
    std::vector<CubeZone> zones;
    int count = 2 + pick(40);
    for (int i = 0; i < count; ++i) {
      Float3 size(0.5f + pick(8) * 0.5f, 0.5f + pick(8) * 0.5f, 0.5f + pick(8) * 0.5f);
      if (pick(6) == 0) size = Float3(5.f + pick(30), 1.f + pick(12), 5.f + pick(30));
      Float3 low(pick(40) * 0.5f, pick(24) * 0.5f, pick(40) * 0.5f);
      zones.emplace_back(pick(5) == 0 ? 1 : 0, low + size * 0.5f, size);
    }
    Float3 centre(10.f, 6.f, 10.f);
    Float3 lights[3] = {centre + Float3(-3000.f, 10000.f, -3000.f), centre + Float3(0.5f, 1000.f, 0.25f),
                        centre + Float3(-20.f + pick(40), 15.f + pick(20), -20.f + pick(40))};
    for (const Float3& light : lights) {
      // Each computation works on zones of its own, as the driver does:
      // every receiver is one of the casters.
      std::vector<CubeZone> expected = zones, actual = zones;
      std::vector<const CubeZone*> plainCasters = pointersTo(expected);
      ShadowCasterGrid grid(pointersTo(actual), types);
      CubeZoneStaticShadows engine(grid, light);
      for (size_t i = 0; i < zones.size(); ++i) {
        plainStaticShadows(expected[i], plainCasters, types, light);
        engine.computeStaticShadows(actual[i]);
        ASSERT_EQ(recordOf(expected[i]), recordOf(actual[i]))
            << "round " << round << ", zone at " << zones[i].position << ", light " << light;
        triangles += expected[i].shadowPointCount() / 3;
      }
    }
  }
  EXPECT_GT(triangles, 10000u);  // the scenes do cast shadows
}

}  // namespace
