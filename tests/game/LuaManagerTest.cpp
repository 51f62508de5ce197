/*
 * Tests the free helpers declared in LuaManager.h: stepping the view distance, hit-testing a menu
 * region, and reading the multisampling switch and the script limits from an XML configuration.
 * Each configuration case writes its own world.xml into the temporary directory and parses it with
 * XMLSimple, so no case sees another's entries.
 */
#include <gtest/gtest.h>

#include "src/game/LuaManager.h"
#include "tests/common/TempDir.h"

TEST(LuaManager, ViewDistanceSteps) {
  // Only the part above 400 scales by 1.2: (1500 - 400) * 1.2 + 400 = 1720, and going smaller
  // divides it back: (1720 - 400) / 1.2 + 400 = 1500.
  EXPECT_FLOAT_EQ(1720.0f, changedViewDistance(1500, true));
  EXPECT_FLOAT_EQ(1500.0f, changedViewDistance(1720, false));
  // Smaller stops changing once the distance is at or below 410.
  float distance = 1500;
  // Each smaller step divides the excess over 400 by 1.2, so 100 steps are enough to bring 1500
  // down to the floor below.
  for (int i = 0; i < 100; ++i) distance = changedViewDistance(distance, false);
  EXPECT_LE(distance, 410.0f);
  EXPECT_GT(distance, 400.0f);
  // Exact equality: at the floor, a smaller step returns the distance unchanged.
  EXPECT_EQ(distance, changedViewDistance(distance, false));
  EXPECT_FLOAT_EQ(410.0f, changedViewDistance(410, false));
  // Larger has no upper bound.
  EXPECT_FLOAT_EQ(400.0f + 1e6f * 1.2f, changedViewDistance(400 + 1e6f, true));
}

TEST(LuaManager, MenuRegionsAreStrict) {
  // The cases below place the region between x 50 and 150 and y 150 and 215.
  const MenuRegion button = {50, 150, 150, 215};
  struct Case {
    int x, y;
    bool inside;
  };
  // Points on any of the four edges are outside; only points strictly between both pairs of bounds
  // count.
  const Case cases[] = {{51, 151, true}, {149, 214, true}, {50, 180, false}, {150, 180, false},
                        {100, 150, false}, {100, 215, false}, {100, 180, true}};
  for (const Case& c : cases) EXPECT_EQ(c.inside, button.contains(c.x, c.y)) << c.x << "," << c.y;
}

TEST(LuaManager, MultisamplingIsOnUnlessTheConfigurationTurnsItOff) {
  TempDir dir;
  const struct {
    const char* bools;
    bool wanted;
  } cases[] = {{"", true},
               {"<disable_multisampling>false</disable_multisampling>", true},
               {"<disable_multisampling>true</disable_multisampling>", false},
               {"<multisampling>false</multisampling>", true}};
  for (const auto& c : cases) {
    // The entries sit in the bool group; only disable_multisampling set to true turns it off, and
    // a key named multisampling is ignored.
    XMLSimple config(dir.write("world.xml", std::string("<config><bool>") + c.bools + "</bool></config>"));
    EXPECT_EQ(c.wanted, multisamplingWanted(config)) << c.bools;
  }
}

TEST(LuaManager, ScriptBoundsComeFromTheConfigurationOrTheirDefaults) {
  TempDir dir;
  const struct {
    const char* entries;
    double seconds;
    size_t megabytes;
  } cases[] = {{"", 10, 1024},
               {"<double><script_time_limit>0.5</script_time_limit></double>"
                "<int><script_memory_limit>16</script_memory_limit></int>",
                0.5, 16},
               {"<double><script_time_limit>0</script_time_limit></double>"
                "<int><script_memory_limit>-3</script_memory_limit></int>",
                10, 1024},
               {"<double><script_time_limit>-1</script_time_limit></double>"
                "<int><script_memory_limit>4096</script_memory_limit></int>",
                10, 4096},
               {"<int><script_time_limit>3</script_time_limit></int>", 10, 1024}};  // the wrong group
  // Zero or negative values fall back to the defaults of 10 seconds and 1024 megabytes, and each
  // bound falls back separately.
  for (const auto& c : cases) {
    XMLSimple config(dir.write("world.xml", std::string("<config>") + c.entries + "</config>"));
    ScriptLimits limits = scriptLimitsWanted(config);
    EXPECT_EQ(c.seconds, limits.seconds) << c.entries;
    // The limit is given in megabytes and stored in bytes: 16 << 20 = 16777216.
    EXPECT_EQ(c.megabytes << 20, limits.memoryBytes) << c.entries;
  }
}
