#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "PlainStaticShadows.h"
#include "WorldTestHelpers.h"
#include "src/world/CubeZoneStaticShadows.h"

namespace {

class CubeZoneStaticShadowsTest : public WithCubeTypes {};

std::string recordOf(const CubeZone& zone) {
  BinaryWriter out;
  zone.write(out);
  return std::string(out.data.begin(), out.data.end());
}

std::vector<const CubeZone*> pointersTo(const std::vector<CubeZone>& zones) {
  std::vector<const CubeZone*> pointers;
  for (const CubeZone& zone : zones) pointers.push_back(&zone);
  return pointers;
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
  std::cout << "triangles " << triangles << std::endl;
}

}  // namespace
