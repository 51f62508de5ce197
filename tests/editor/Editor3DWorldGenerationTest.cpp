// The terrain generator without a window: ground from slabs, hillsides and
// heightmaps, random cubes and objects from a scripted random source, and
// the refusals that leave the world as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <limits>

#include "EditorTestHelpers.h"
#include "src/editor/Editor3DWorldGeneration.h"
#include "support/PixelBlock.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/ImageWriters.h"
#include "tests/common/TempDir.h"

namespace {

// The value the tests expect groundAt to give over a column where no cube stands, such as one step
// past a bar's end or a region's edge; it is the lowest float.
const float noGround = std::numeric_limits<float>::lowest();

// A world whose generator draws the numbers a test gives it, in order; a draw
// beyond them fails the test. Cube type 0 is the body, 1 the top layer, and
// the game has one script object type.
class GeneratorWorld : public EditorWorld {
 public:
  // EditorWorld takes the type count first and the region size second, the reverse of this
  // constructor. The default of 2 types gives the body type 0 and the top type 1 that the
  // generator needs.
  explicit GeneratorWorld(int cubesPerRegion, int typeCount = 2) : EditorWorld(typeCount, cubesPerRegion) {}

  // Hands out `numbers` in order from index `next`. Past the end it records a non-fatal failure
  // and returns 0, so the generator goes on and the test still reports the extra draw. Tests
  // compare `next` with numbers.size() to catch numbers that were never drawn.
  int nextNumber() {
    if (next < numbers.size()) return numbers[next++];
    ADD_FAILURE() << "a draw beyond the " << numbers.size() << " numbers given";
    return 0;
  }
  // Samples the middle of lattice column (x, z), so column x covers [x, x + 1). For example
  // groundAt(-1, 5) reads the height at (-0.5, 5.5).
  float groundAt(int x, int z) const { return table.groundHeight(float(x) + 0.5f, float(z) + 0.5f); }

  // The scripted draws. Tests fill them before generating, and nextNumber consumes them from
  // `next` onward.
  std::vector<int> numbers;
  size_t next = 0;
  // The generator places through the world's placer and draws every random number through
  // nextNumber, so each test controls all randomness through `numbers`.
  Editor3DWorldGeneration generator{placer, [this] { return nextNumber(); }};
  // Tests change cubeType or objectTypeCount on this copy before they generate.
  GenerationTypes types{0, 0, 1};
};

// Cell (x, z) is argument c<x><z>, listed with x fastest. For example, twoByTwo(1, 2, 1, 2) has
// height 1 in the low-x half and 2 in the high-x half.
RegionHeightmap twoByTwo(int c00, int c10, int c01, int c11) { return {2, 2, {c00, c10, c01, c11}}; }

// A picture of `width` x `height` grey pixels.
PixelBlock greyPicture(int width, int height, const std::function<int(int x, int y)>& greyAt) {
  // The loop below writes three bytes a pixel, R, G and B, all set to greyAt's value cast to a
  // byte.
  PixelBlock picture;
  picture.allocate(width, height, false);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int channel = 0; channel < 3; ++channel) picture.row(y)[x * 3 + channel] = (unsigned char)greyAt(x, y);
  return picture;
}

TEST(Editor3DWorldGeneration, OneRegionIsASlabOrAStaircaseOfBarsOneLongerThanTheRegion) {
  // A region of 16 centred on (8, 0, 8) spans 0 to 16 on x and z. Variant 0 lays one cube layer of
  // the top type 1 over all of it.
  GeneratorWorld slab(16);
  EXPECT_EQ("Generate random at BasicVector<3,?(sizeof=4)> (8;0;8;) (type 0)=\n",
            printed([&] { slab.generator.generateRandomAt(Int3(8, 0, 8), slab.types, 0); }));
  EXPECT_EQ((std::vector<LatticeZone>{{Int3(0, 0, 0), Int3(16, 1, 16), 1}}), slab.zones());

  // Hillside 1 of a region of 32: bar i from (i, i, -16) to (i + 1, i + 1, 17).
  GeneratorWorld big(32);
  // Hillside 1 with the cursor at the origin. The 32 bars, i from -16 to 15, lie on both sides of
  // it.
  printed([&] { big.generator.generateRandomAt(Int3(0, 0, 0), big.types, 1); });
  // Sums the zones' volumes, whatever way the placer splits them. 32 bars of 1 x 1 x 33 cubes make
  // 32 * 33 = 1056.
  int cubes = 0;
  for (const LatticeZone& zone : big.zones()) {
    // Each bar is a single cube high, so every zone it becomes is top layer.
    EXPECT_EQ(1, zone.type) << zone;
    const Int3 size = zone.hi - zone.lo;
    cubes += size.x() * size.y() * size.z();
  }
  EXPECT_EQ(32 * 33, cubes);
  // On bar i the top is at i + 1 all along z from -16 to 16. Columns z = -17 and z = 17 lie one
  // step beyond each end of the 33-long bar, so they have no ground.
  for (int i = -16; i < 16; ++i) {
    for (int z : {-16, 0, 16}) EXPECT_EQ(float(i + 1), big.groundAt(i, z)) << "bar " << i << " at z " << z;
    EXPECT_EQ(noGround, big.groundAt(i, -17)) << "bar " << i;
    EXPECT_EQ(noGround, big.groundAt(i, 17)) << "bar " << i;
  }

  // The slope of each variant, as the top of the ground along the bars' axis.
  const int h = 2;
  // The expected top of bar i for each variant; index 0 is unused. Variants 1 and 3 rise with i,
  // and 2 and 4 fall: in variant 2, bar -2 tops out at 2 and bar 1 at -1.
  const std::function<int(int along)> tops[5] = {nullptr, [](int i) { return i + 1; }, [](int i) { return -i; },
                                                 [](int i) { return i + 1; }, [](int i) { return -i; }};
  // In a region of 4 at the origin the bars are i = -2 to 1. Variants 1 and 2 run along x and are
  // read as groundAt(i, across); 3 and 4 run along z. The range of `across`, -2 to 2, spans the
  // bar's length of one more than the region.
  for (int variant = 1; variant <= 4; ++variant) {
    // Each variant gets a fresh world, so one slope's ground never mixes with the next.
    GeneratorWorld small(2 * h);
    printed([&] { small.generator.generateRandomAt(Int3(0, 0, 0), small.types, variant); });
    for (int i = -h; i < h; ++i)
      for (int across = -h; across <= h; ++across) {
        const bool alongX = variant <= 2;
        EXPECT_EQ(float(tops[variant](i)), alongX ? small.groundAt(i, across) : small.groundAt(across, i))
            << "variant " << variant << " bar " << i;
      }
  }
}

TEST(Editor3DWorldGeneration, HeightmapGroundTakesTheColumnsOrTheRowsWithFewerRuns) {
  struct Case {
    const char* name;
    int r;
    Int3 centre;
    RegionHeightmap map;
    std::vector<LatticeZone> zones;  // in the order placed
  };
  // Each map cell covers half a region. In the first case the rows read (1, 2) and (1, 2), four
  // runs in all, while the columns read (1, 1) and (2, 2), two runs. So the columns win: x 0 to 8
  // is one top layer, and x 8 to 16 is body with top above. In the case at cursor height 4,
  // heights count up from y 4, and rows and columns tie at 3 runs each, so the rows are taken. A
  // region of 15 splits into cells 7 and 8 wide.
  const Case cases[] = {
      {"fewer column runs", 16, Int3(8, 0, 8), twoByTwo(1, 2, 1, 2),
       {{Int3(0, 0, 0), Int3(8, 1, 16), 1}, {Int3(8, 0, 0), Int3(16, 1, 16), 0}, {Int3(8, 1, 0), Int3(16, 2, 16), 1}}},
      {"fewer row runs", 16, Int3(8, 0, 8), twoByTwo(1, 1, 2, 2),
       {{Int3(0, 0, 0), Int3(16, 1, 8), 1}, {Int3(0, 0, 8), Int3(16, 1, 16), 0}, {Int3(0, 1, 8), Int3(16, 2, 16), 1}}},
      {"a tie takes the rows", 16, Int3(8, 0, 8), twoByTwo(1, 2, 2, 1),
       {{Int3(0, 0, 0), Int3(8, 1, 8), 1},
        {Int3(8, 0, 0), Int3(16, 1, 8), 0},
        {Int3(8, 1, 0), Int3(16, 2, 8), 1},
        {Int3(0, 0, 8), Int3(8, 1, 16), 0},
        {Int3(0, 1, 8), Int3(8, 2, 16), 1},
        {Int3(8, 0, 8), Int3(16, 1, 16), 1}}},
      {"runs start at the first cell whatever the cursor's height", 16, Int3(8, 4, 8), twoByTwo(4, 4, 4, 1),
       {{Int3(0, 4, 0), Int3(16, 7, 8), 0},
        {Int3(0, 7, 0), Int3(16, 8, 8), 1},
        {Int3(0, 4, 8), Int3(8, 7, 16), 0},
        {Int3(0, 7, 8), Int3(8, 8, 16), 1},
        {Int3(8, 4, 8), Int3(16, 5, 16), 1}}},
      {"one height: one box with its top layer", 16, Int3(8, 0, 8), twoByTwo(3, 3, 3, 3),
       {{Int3(0, 0, 0), Int3(16, 2, 16), 0}, {Int3(0, 2, 0), Int3(16, 3, 16), 1}}},
      {"one height of one cube: all top", 16, Int3(8, 0, 8), twoByTwo(1, 1, 1, 1), {{Int3(0, 0, 0), Int3(16, 1, 16), 1}}},
      {"an odd region edge, flat", 15, Int3(7, 0, 7), twoByTwo(1, 1, 1, 1), {{Int3(0, 0, 0), Int3(15, 1, 15), 1}}},
      {"an odd region edge, in runs", 15, Int3(7, 0, 7), twoByTwo(1, 2, 1, 2),
       {{Int3(0, 0, 0), Int3(7, 1, 15), 1}, {Int3(7, 0, 0), Int3(15, 1, 15), 0}, {Int3(7, 1, 0), Int3(15, 2, 15), 1}}},
  };
  // Each case gets an empty `numbers` list, so any draw fails through nextNumber.
  for (const Case& c : cases) {
    GeneratorWorld world(c.r);  // both bounds 0: no number may be drawn
    EXPECT_EQ("=", printed([&] { world.generator.generateRegion(c.centre, 0, &c.map, world.types); })) << c.name;
    EXPECT_EQ(c.zones, world.zones()) << c.name;
  }
}

TEST(Editor3DWorldGeneration, GreyLevelsGiveHeightsByTheFactor) {
  struct Case {
    int grey, factor, height;
  };
  // The height is grey * factor / 10 + 1 in whole numbers. 255 gives 25 + 1 = 26 at factor 1, 51 +
  // 1 = 52 at factor 2 and 102 + 1 = 103 at factor 4; 0 gives 1 at every factor.
  for (const Case& c : {Case{0, 1, 1}, Case{0, 2, 1}, Case{0, 4, 1}, Case{255, 1, 26}, Case{255, 2, 52},
                        Case{255, 4, 103}}) {
    GeneratorWorld world(16);
    world.generator.settings.heightmapHeightFactor = c.factor;
    // A 2 x 2 of regions prints four marks, where one region alone printed one.
    EXPECT_EQ("====", printed([&] {
                world.generator.generateFromHeightmap(greyPicture(2, 2, [&](int, int) { return c.grey; }), Int3(0, 0, 0),
                                                      2, world.types);
              }));
    // From -16 to 15 along the diagonal spans both regions of 16 on each side of the origin.
    for (int x : {-16, -1, 0, 15})
      EXPECT_EQ(float(c.height), world.groundAt(x, x)) << "grey " << c.grey << " factor " << c.factor << " at " << x;
  }
}

TEST(Editor3DWorldGeneration, EachRegionSamplesItsRectangleOfThePicture) {
  struct Case {
    const char* name;
    PixelBlock picture;
    int regionsPerSide, r, subdivision;
    std::function<int(int x, int z)> height;  // of the lattice column (x, z), the cursor at the origin
  };
  // First case: 32 cubes across with subdivision 8 take 4 samples in x, but the picture is only 2
  // high, so z takes cells of 16. The grey 10 * (px + 4 * py) at factor 1 gives px + 4 * py + 1.
  // Column (-16, -16) gets 1 and (15, 15) gets 3 + 4 + 1 = 8.
  Case cases[] = {
      {"a picture wider than high, two samples a region", greyPicture(4, 2, [](int x, int y) { return 10 * (x + 4 * y); }),
       2, 16, 8, [](int x, int z) { return (x + 16) / 8 + 4 * ((z + 16) / 16) + 1; }},
      {"a tiny picture spread over many regions", greyPicture(2, 2, [](int x, int y) { return 10 * (x + 2 * y); }), 8,
       16, 2, [](int x, int z) { return (x + 64) / 64 + 2 * ((z + 64) / 64) + 1; }},
      {"regions smaller than the subdivision take one sample",
       greyPicture(4, 4, [](int x, int y) { return 10 * (x + 4 * y); }), 2, 4, 8,
       [](int x, int z) { return 2 * ((x + 4) / 4) + 8 * ((z + 4) / 4) + 1; }},
  };
  for (const Case& c : cases) {
    GeneratorWorld world(c.r);
    world.generator.settings.heightmapSubdivision = c.subdivision;
    world.generator.settings.heightmapHeightFactor = 1;
    printed([&] { world.generator.generateFromHeightmap(c.picture, Int3(0, 0, 0), c.regionsPerSide, world.types); });
    // The generated lattice spans -half to half - 1 on x and z around the origin. For example 2
    // regions of 16 give half = 16.
    const int half = c.regionsPerSide * c.r / 2;
    // Only the first three wrong columns are reported, so a wrong case does not flood the output.
    int wrong = 0;
    for (int x = -half; x < half; ++x)
      for (int z = -half; z < half; ++z)
        if (world.groundAt(x, z) != float(c.height(x, z)) && ++wrong <= 3)
          ADD_FAILURE() << c.name << ": ground " << world.groundAt(x, z) << " at (" << x << ", " << z << "), expected "
                        << c.height(x, z);
    // One column past the last region there is no ground.
    EXPECT_EQ(noGround, world.groundAt(half, 0)) << c.name;
  }
}

TEST(Editor3DWorldGeneration, RandomCubesStackOnWhatIsThereAndStayInTheirRegion) {
  struct Case {
    const char* name;
    int r;
    int bound;
    std::vector<int> numbers;
    std::vector<LatticeZone> cubes;  // after the slab
  };
  // The slab's region is centred on (8, 0, 8), or (7, 0, 7) for 15 cubes; a
  // draw of 8 (7) puts a cube at its centre.
  const Case cases[] = {
      {"none out of 0 to 20", 16, 20, {20}, {}},
      {"a medium box draws z, y, x for each corner and rests on the slab", 16, 2, {1, 10, 8, 8, 0, 1, 2, 0, 1, 2},
       {{Int3(5, 1, 7), Int3(11, 4, 9), 0}, {Int3(5, 4, 7), Int3(11, 5, 9), 1}}},
      {"a single cube on another", 16, 3, {2, 70, 80, 8, 8, 8, 8},
       {{Int3(8, 1, 8), Int3(9, 2, 9), 1}, {Int3(8, 2, 8), Int3(9, 3, 9), 1}}},
      {"a cube touching another's low x face climbs on it", 16, 3, {2, 70, 80, 8, 8, 7, 8},
       {{Int3(8, 1, 8), Int3(9, 2, 9), 1}, {Int3(7, 2, 8), Int3(8, 3, 9), 1}}},
      {"a cube touching another's high x face stays beside it", 16, 3, {2, 70, 80, 8, 8, 9, 8},
       {{Int3(8, 1, 8), Int3(9, 2, 9), 1}, {Int3(9, 1, 8), Int3(10, 2, 9), 1}}},
      {"a big box clamped to the region", 16, 2, {1, 0, 15, 8, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 2, 2},
       {{Int3(6, 1, 7), Int3(16, 2, 9), 0}, {Int3(6, 2, 7), Int3(16, 3, 9), 1}}},
      {"a cube clamped to nothing is dropped", 15, 2, {1, 99, 14, 7}, {}},
  };
  for (const Case& c : cases) {
    GeneratorWorld world(c.r);
    // The scripted draws feed the whole case. The check on `next` below makes sure each case uses
    // all of them.
    world.numbers = c.numbers;
    world.generator.settings.nbAdditionalRandomCubes = c.bound;
    // h is half the region, so the cursor sits at the region's centre and variant 0's slab spans 0
    // to 2h.
    const int h = c.r / 2;
    printed([&] { world.generator.generateRandomAt(Int3(h, 0, h), world.types, 0); });
    // The slab is placed first, and the random cubes' zones follow it in placement order.
    std::vector<LatticeZone> expected = {{Int3(0, 0, 0), Int3(2 * h, 1, 2 * h), 1}};
    expected.insert(expected.end(), c.cubes.begin(), c.cubes.end());
    EXPECT_EQ(expected, world.zones()) << c.name;
    EXPECT_EQ(c.numbers.size(), world.next) << c.name << ": numbers left undrawn";
  }
}

TEST(Editor3DWorldGeneration, RandomObjectsStandOnTheFirstListedBoxOrAHigherOneAroundThem) {
  struct Case {
    const char* name;
    RegionHeightmap map;
    std::vector<int> numbers;
    std::vector<Float3> objects;
  };
  const Case cases[] = {
      {"inside a higher box, on its edge, on the first box", twoByTwo(1, 2, 1, 2), {3, 12, 4, 8, 4, 4, 4},
       {Float3(12, 2, 4), Float3(8, 1, 4), Float3(4, 1, 4)}},
      // The first listed box is a run of height 3 over column 0.
      {"above lower ground", twoByTwo(3, 1, 3, 1), {1, 12, 4}, {Float3(12, 3, 4)}},
  };
  for (const Case& c : cases) {
    GeneratorWorld world(16);
    world.numbers = c.numbers;
    // The bound of the object count for these regions; the scripted draws pick the count and the
    // places.
    world.generator.settings.nbCustomObjects = 5;
    printed([&] { world.generator.generateRegion(Int3(8, 0, 8), 0, &c.map, world.types); });
    EXPECT_EQ(c.objects, world.objectPositions()) << c.name;
    EXPECT_EQ(c.numbers.size(), world.next) << c.name << ": numbers left undrawn";
  }
}

TEST(Editor3DWorldGeneration, RandomObjectsOnSquaresStandOnTheGroundTheWorldHolds) {
  GeneratorWorld world(16);
  // One slab of body type under the square centred on (8, 8) only, its top at y 1.
  world.placer.placeZones(Int3(0, 0, 0), Int3(16, 1, 16), 0);
  world.generator.settings.nbCustomObjects = 2;
  // Squares centred on (-8, -8), (-8, 8), (8, -8), (8, 8): one object over
  // nothing, one on the slab.
  world.numbers = {1, 3, 3, 0, 0, 1, 4, 10};
  // One line per square, with x in the outer loop: (-8, -8), (-8, 8), (8, -8), (8, 8). The square
  // at (-8, -8) draws one object, but there is no ground there, so only the object on the slab is
  // placed.
  EXPECT_EQ(
      "Generate 1 random objects on -8 x -8\nGenerate 0 random objects on -8 x 8\n"
      "Generate 0 random objects on 8 x -8\nGenerate 1 random objects on 8 x 8\n",
      printed([&] { world.generator.addRandomObjects(2, world.types, 8, 8); }));
  // The one object stands at y 1, the slab's top.
  EXPECT_EQ(std::vector<Float3>{Float3(12, 1, 6)}, world.objectPositions());
  EXPECT_EQ(world.numbers.size(), world.next);

  // Without script object types nothing is drawn or placed.
  GeneratorWorld noTypes(16);
  // With objectTypeCount 0 and an empty `numbers` list, any draw would also fail through
  // nextNumber.
  noTypes.generator.settings.nbCustomObjects = 2;
  noTypes.types.objectTypeCount = 0;
  EXPECT_EQ("No random objects: script object type 0 does not exist (the game has 0)\n",
            printed([&] { noTypes.generator.addRandomObjects(2, noTypes.types, 8, 8); }));
  // Generating a region with random objects enabled still places none when no object type exists.
  printed([&] { noTypes.generator.generateRandomAt(Int3(8, 0, 8), noTypes.types, 0); });
  EXPECT_TRUE(noTypes.objectPositions().empty());
}

TEST(Editor3DWorldGeneration, RefusedGenerationsLeaveTheWorldAsItWas) {
  struct Case {
    const char* name;
    int r, typeCount;
    std::function<void(GeneratorWorld&)> run;
    const char* output;
  };
  const char* noTopType =
      "Generation refused: the ground takes cube type 2 and, for its top layer, the next one, 3; there are 2 cube "
      "types\n";
  const Case cases[] = {
      {"no top type", 16, 2,
       [](GeneratorWorld& w) {
         w.types.cubeType = 1;
         w.generator.generateRandomAt(Int3(0, 0, 0), w.types, 0);
       },
       noTopType},
      {"no top type for the heightmap", 16, 2,
       [](GeneratorWorld& w) {
         w.types.cubeType = 1;
         // When refused for its type, generateFullWorld still returns true. Only the missing file
         // in the last case returns false.
         EXPECT_TRUE(w.generator.generateFullWorld(Int3(0, 0, 0), 8, w.types));
       },
       noTopType},
      {"regions of one cube", 1, 2,
       [](GeneratorWorld& w) { w.generator.generateRandomAt(Int3(0, 0, 0), w.types, 3); },
       "Generation refused: regions of 1 cube are too small, the generator needs at least 2 cubes along a region "
       "edge\n"},
      {"no heightmap", 16, 2,
       [](GeneratorWorld& w) {
         w.generator.heightmapFileName = "no/such/world_heightmap.png";
         EXPECT_FALSE(w.generator.generateFullWorld(Int3(0, 0, 0), 8, w.types));
       },
       "Generate random full world ...\n"},
  };
  for (const Case& c : cases) {
    GeneratorWorld world(c.r, c.typeCount);
    world.generator.settings.nbAdditionalRandomCubes = 20;  // no number may be drawn all the same
    // One cube is placed first, so that a refusal that cleared or changed the world would show in
    // the bytes compared below.
    world.placer.placeZones(Int3(0, 0, 0), Int3(1, 1, 1), 0);
    const std::string before = worldBytes(world.table);
    EXPECT_EQ(c.output, printed([&] { c.run(world); })) << c.name;
    EXPECT_EQ(before, worldBytes(world.table)) << c.name;
  }
}

TEST(Editor3DWorldGeneration, TheHeightmapFileGoesThroughTheImageLoader) {
  TempDir dir;
  const std::string file = dir.file("world_heightmap.png");
  // A 4 x 4 picture of grey 100, read back through the image loader from the file name the
  // generator is given.
  ASSERT_TRUE(writePicture(file, 4, 4, false, [](int, int) { return Color(100, 100, 100, 255); }));
  GeneratorWorld world(16);
  world.generator.heightmapFileName = file;
  bool done = false;
  // The loader's log line sits between the generator's start and end lines. The four marks are the
  // 2 x 2 regions.
  EXPECT_EQ("Generate random full world ...\nLoading image '" + file +
                "' ...(png)... done (width=4 height=4 isAlpha=0)\n====... Generate random full world done.\n",
            printed([&] { done = world.generator.generateFullWorld(Int3(0, 0, 0), 2, world.types); }));
  EXPECT_TRUE(done);
  EXPECT_EQ(21.f, world.groundAt(-3, 5));  // 100 x 2 / 10 + 1

  dir.write("world_heightmap.png", "not a picture");
  // A file that is not a picture ends the process, so the call runs in a child process. The test
  // expects exit code 1 and the file's name on its error output.
  ChildResult result = runInChild([&] { world.generator.generateFullWorld(Int3(0, 0, 0), 2, world.types); });
  EXPECT_EQ(1, result.exitCode) << describe(result);
  EXPECT_NE(std::string::npos, result.err.find(file)) << result.err;
}

// What a user makes with the editor: a landscape with random cubes and
// objects, its shadows computed, saved; the world read back from those bytes
// saves the very same bytes.
TEST(Editor3DWorldGeneration, AShadowedLandscapeReadBackSavesTheSameBytes) {
  EditorWorld world(3, 16);
  // A fixed seed makes the landscape the same on every run. The mask keeps each draw a
  // non-negative int.
  std::minstd_rand numbers(7);
  Editor3DWorldGeneration generator(world.placer, [&] { return int(numbers() & 0x7fffffff); });
  generator.settings = {20, 4, 2, 5};  // random cubes, subdivision, height factor, objects
  const PixelBlock island =
      greyPicture(32, 32, [](int x, int y) { return std::max(0, 200 - 12 * (std::abs(x - 16) + std::abs(y - 16))); });
  printed([&] {
    generator.generateFromHeightmap(island, Int3(3, 0, -2), 8, {1, 0, 1});
    world.table.computeAllShadows();
  });
  size_t zones = 0, shadowed = 0;
  for (const auto& region : world.table.tableRegions)
    for (const CubeZone& zone : region->cubeZones) {
      ++zones;
      // Counts the zones that got at least one shadow point.
      shadowed += zone.shadowPointCount() > 0;
    }
  // Stops the test unless shadows and objects exist, so that the round trip below covers them.
  ASSERT_GT(shadowed, 0u) << zones << " zones";
  ASSERT_FALSE(world.objectPositions().empty());
  const std::string saved = worldBytes(world.table);

  // Reading the bytes must bring back the cube types as well, so the world starts with none.
  EditorWorld reloaded(0, 16);
  std::string problem = "not read";
  printed([&] { problem = readWorldBytes(saved, reloaded.table); });
  // readWorldBytes returns an empty string on success and a problem text otherwise. It starts as
  // "not read" so that a call that never ran fails too.
  ASSERT_EQ("", problem);
  EXPECT_EQ(zones, reloaded.zones().size());
  EXPECT_TRUE(saved == worldBytes(reloaded.table)) << "the second save differs";
}

}  // namespace
