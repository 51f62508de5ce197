// The water's arithmetic without a window: the triangle wave of its height,
// the grid under the camera, the wave pattern and its settings. The pictures
// it draws are in WaterWindowTest.

#include <gtest/gtest.h>

#include <climits>

#include "src/world/Water.h"
#include "support/XMLSimple.h"

namespace {

TEST(Water, HeightIsATriangleWaveOfFourSeconds) {
  const struct {
    int64_t time;
    float height;
  } cases[] = {
      {0, -1}, {1000, 0}, {2000, 1}, {3000, 0}, {3999, -0.999f}, {4000, -1}, {9000, 0}, {500, -0.5f}, {2500, 0.5f},
      // Readings below 0 (a 32-bit clock that wrapped, a wall clock that
      // stepped back) fold into the same period instead of going below -1.
      {-1, -0.999f}, {-1000, 0}, {-2000, 1}, {-4000, -1},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.height, Water::heightAt(c.time), 1e-6f) << c.time << " ms";
}

TEST(Water, HeightStaysInsideMinusOneToOneAcrossAClockWrap) {
  // The millisecond clock is 32 bits: it goes from INT_MAX to INT_MIN.
  for (int64_t time : {int64_t(INT_MAX) - 1, int64_t(INT_MAX), int64_t(INT_MIN), int64_t(INT_MIN) + 1,
                       int64_t(UINT32_MAX), INT64_MIN, INT64_MAX}) {
    const float height = Water::heightAt(time);
    EXPECT_TRUE(-1.f <= height && height <= 1.f) << time << " ms gives " << height;
  }
  // One millisecond on, either side of the wrap, the height moves by 1/1000.
  EXPECT_NEAR(0.001f, Water::heightAt(int64_t(INT_MIN) + 1) - Water::heightAt(INT_MIN), 1e-5f);
}

TEST(Water, TheSquareIsCentredOnAFiftyUnitGridTowardsZero) {
  const struct {
    float coordinate, snapped;
  } cases[] = {{-74, -50}, {74, 50}, {-25, 0}, {49.9f, 0}, {50, 50}, {149.9f, 100}, {-150, -150}, {1234, 1200}};
  for (const auto& c : cases) EXPECT_EQ(c.snapped, Water::snapToGrid(c.coordinate)) << c.coordinate;

  Water water(1.f, WaterSettings(), nullptr);
  water.update(Float3(-74.f, 3.f, 1234.f), 3000);
  EXPECT_EQ(-50.f, water.centreX);
  EXPECT_EQ(1200.f, water.centreZ);
  EXPECT_EQ(0.f, water.heightCurrent);
}

// Corners where both counts are even are crests, where both are odd
// troughs, mixed ones stay level; every corner on the patch's edge is level.
TEST(Water, WaveCornersAlternateAndTheEdgeStaysLevel) {
  const struct {
    int i, j;
    bool plusX, plusZ;
    float share;
  } cases[] = {
      {0, 0, false, false, 1},  {0, 0, true, true, -1},   {0, 0, true, false, 0},   {0, 0, false, true, 0},
      {1, 1, false, false, -1}, {1, 1, true, true, 1},    {-1, -1, false, false, -1}, {-2, 1, true, false, -1},
      {-3, 0, false, false, 0}, {-3, 0, true, false, 1},  {3, 0, true, false, 0},   {2, 2, true, true, -1},
      {0, 3, false, true, 0},   {0, -3, false, false, 0}, {0, -3, false, true, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.share, Water::waveCornerShare(c.i, c.j, c.plusX, c.plusZ))
        << "square " << c.i << "," << c.j << (c.plusX ? " +x" : " -x") << (c.plusZ ? " +z" : " -z");
  // Neighbouring squares agree on the corners they share: the patch has no seams.
  for (int i = -3; i < 3; ++i)
    for (int j = -3; j <= 3; ++j)
      for (bool plusZ : {false, true})
        EXPECT_EQ(Water::waveCornerShare(i, j, true, plusZ), Water::waveCornerShare(i + 1, j, false, plusZ))
            << i << "," << j;
}

TEST(Water, SettingsComeFromTheConfigurationWithZeroDefaults) {
  XMLSimple config;
  WaterSettings none = WaterSettings::fromConfig(config);
  EXPECT_EQ(0.f, none.deepAmplitude);
  EXPECT_FALSE(none.multiLayered || none.waves);
  EXPECT_EQ(0.f, none.wavesAmplitude);
  config.doubles["water_deep_amplitude"] = 2.5;
  config.bools["enable_multi_layered_water"] = true;
  config.bools["enable_water_waves"] = true;
  config.doubles["water_waves_amplitude"] = 4;
  WaterSettings all = WaterSettings::fromConfig(config);
  EXPECT_EQ(2.5f, all.deepAmplitude);
  EXPECT_TRUE(all.multiLayered && all.waves);
  EXPECT_EQ(4.f, all.wavesAmplitude);
}

}  // namespace
