/*
 * Tests the world tool by running it as a child process in temporary directories and checking its
 * exit code, standard output and standard error. Worlds are built in memory with the shared
 * helpers and turned into bytes. Some are then damaged by overwriting four-byte fields at fixed
 * offsets before being written to disk. The tests cover the check, info, shadows and make-demo
 * commands, and the region size the tool takes from a world.xml beside the file or named on the
 * command line. They also cover refusal of files that are not regular, and whether the committed
 * demo world is exactly what make-demo followed by shadows writes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "WorldTestHelpers.h"
#include "support/FileManager.h"
#include "support/XMLSimple.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TempDir.h"

namespace {

// Puts the tool binary named by CUBEWRIGHT_WORLD_TOOL in front of `args` and runs it in `workDir`;
// the tests pass file names relative to that directory.
ChildResult runTool(const std::vector<std::string>& args, const std::string& workDir) {
  std::vector<std::string> command = {CUBEWRIGHT_WORLD_TOOL};
  command.insert(command.end(), args.begin(), args.end());
  return runProgram(command, workDir);
}

// Overwrites the four bytes at `offset` with the encoding BinaryWriter gives `value`, so the
// length stays the same when `offset + 4` is within the string; an offset past the end makes
// replace throw.
std::string patched(std::string bytes, size_t offset, int32_t value) {
  return bytes.replace(offset, 4, int32Bytes(value));
}

// The float counterpart of patched, used to damage zone positions and sizes in place.
std::string patchedFloat(std::string bytes, size_t offset, float value) {
  return bytes.replace(offset, 4, floatBytes(value));
}

// The bytes with the shadow point count at `offset` set to the number of
// `points`, which follow it.
std::string withShadowPoints(std::string bytes, size_t offset, const std::vector<Float3>& points) {
  // The new count and three floats per point replace only the old four-byte count. Any points the
  // old count described stay after the new ones, and the file grows by 12 bytes per point.
  std::string record = int32Bytes(int32_t(points.size()));
  for (const Float3& point : points)
    for (int axis = 0; axis < 3; ++axis) record += floatBytes(point[axis]);
  return bytes.replace(offset, 4, record);
}

// The 165 bytes of an empty world.
std::string emptyWorld() {
  // Its eight regions (a 2×2×2 table) take 16 empty bytes each: zone count, zone extension length,
  // object count and object extension length from byte 37, so 37 + 8 × 16 = 165.
  CubeTypeManager types;
  WorldIndexator table(types, 16.f, 1.f);
  return worldBytes(table);
}

// One cube type named "a" on every face (bytes 13 to 46), the table at 47,
// and in the first cell a unit zone at (-0.5, -0.5, -0.5) (record at 79,
// size at 91, type id at 103, +y shadow point count at 123) and an object
// (record at 143, type at 155).
std::string oneZoneWorld() {
  // Six one-letter names take 5 bytes each, and four flag bytes follow, filling bytes 13 to 46.
  // The zone spans -1 to 0 on each axis, so it is filed in region (-1, -1, -1), the region the
  // misfit messages name.
  CubeTypeManager types;
  WorldIndexator table(types, 16.f, 1.f);
  printed([&] { types.addCubeType({"a", "a", "a", "a", "a", "a"}, 1, 1, 1, true); });
  EXPECT_TRUE(table.addCubeZone(CubeZone(0, Float3(-0.5f, -0.5f, -0.5f), Float3(1.f, 1.f, 1.f))));
  EXPECT_TRUE(table.addObject(CustomObject(Float3(-1.f, -1.f, -1.f), 3)));
  return worldBytes(table);
}

// Two zones, one at x -21 to -20 and one at x 2 to 3, so with regions of 16 the table spans
// regions -2 to 0 on x; InfoDescribesTypesTableAndCounts depends on this.
std::string smallWorld() {
  CubeTypeManager types;
  WorldIndexator table(types, 16.f, 1.f);
  buildSmallWorld(table);
  return worldBytes(table);
}

// Every truncation is refused by the reader with a message naming a byte;
// a few go through the tool to see the message reach its user.
TEST(WorldTool, EveryTruncationOfASmallWorldIsRefusedWithAMessage) {
  // Every proper prefix, from the empty string up to one byte short, must fail. find returning 0
  // means the message starts with the file name and "byte ", not just that it contains it.
  std::string world = smallWorld();
  for (size_t length = 0; length < world.size(); ++length) {
    CubeTypeManager types;
    WorldIndexator table(types, 16.f, 1.f);
    EXPECT_EQ(0u, readWorldBytes(world.substr(0, length), table).find("world.dat: byte "))
        << "truncated to " << length << " bytes";
  }
  TempDir dir;
  // Length 3 cuts inside the five-byte "WORLD" mark, the half cuts inside the data, and size - 1
  // drops only the last byte. Each must give exit code 1 and exactly one line on standard error.
  for (size_t length : {size_t(3), world.size() / 2, world.size() - 1}) {
    dir.write("world.dat", world.substr(0, length));
    ChildResult result = runTool({"check", "world.dat"}, dir.path());
    SCOPED_TRACE("truncated to " + std::to_string(length) + " bytes");
    EXPECT_EQ(1, result.exitCode) << describe(result);
    EXPECT_EQ(0u, result.err.find("world.dat: byte ")) << result.err;
    EXPECT_EQ(1, std::count(result.err.begin(), result.err.end(), '\n')) << result.err;
  }
  // The undamaged file passes, so the failures above come from the truncation alone.
  dir.write("world.dat", world);
  ChildResult whole = runTool({"check", "world.dat"}, dir.path());
  EXPECT_EQ(0, whole.exitCode) << describe(whole);
  EXPECT_EQ("world.dat: a valid world file\n", whole.out);
}

// The offsets follow the layouts of emptyWorld and oneZoneWorld. In the empty world the mark is at
// 0, the version at 5, the type count at 9, the table origin at 13, the size at 25 and the first
// region's four counts at 37. Sizes past the limits are refused at byte 25, but a size that no
// longer covers regions -1 and 0 is reported at the origin's byte 13. Byte counts left are the
// file size minus the end of the field: 165 - 13 = 152. A size of (3, 2, 2) is 12 regions × 16
// bytes = 192, more than the 128 left.
TEST(WorldTool, DamagedFilesAreRefusedWithFileByteAndProblem) {
  const std::string empty = emptyWorld(), one = oneZoneWorld();
  const std::string limits = "exceeds the limits of 4096 regions on an axis and 1048576 in all";
  const std::string misfit = "does not fit in region (-1, -1, -1), which holds it";
  struct Case {
    std::string content;
    std::string message;
  } cases[] = {
      {"", "byte 0: the file does not start with \"WORLD\""},
      {"world" + empty.substr(5), "byte 0: the file does not start with \"WORLD\""},
      {patched(empty, 5, 2), "byte 5: version 2 is not 1"},
      {patched(empty, 9, 2147483647), "byte 9: cube type count 2147483647 exceeds the 152 bytes left"},
      {patched(empty, 9, -1), "byte 9: cube type count -1 is negative"},
      {patched(empty, 13, 0), "byte 13: region table at origin (0, -1, -1) with size (2, 2, 2) does not cover "
                              "regions -1 and 0 on every axis"},
      {patched(empty, 25, -5), "byte 13: region table at origin (-1, -1, -1) with size (-5, 2, 2) does not cover "
                               "regions -1 and 0 on every axis"},
      {patched(empty, 25, 4097), "byte 25: region table size (4097, 2, 2) " + limits},
      {patched(patched(empty, 25, 1024), 29, 1024), "byte 25: region table size (1024, 1024, 2) " + limits},
      {patched(patched(patched(empty, 25, 2147483647), 29, 2147483647), 33, 2147483647),
       "byte 25: region table size (2147483647, 2147483647, 2147483647) " + limits},
      {patched(empty, 25, 3), "byte 25: region table of 12 regions exceeds the 128 bytes left"},
      {patched(empty, 37, 2147483647), "byte 37: zone count 2147483647 exceeds the 124 bytes left"},
      {patched(empty, 37, -7), "byte 37: zone count -7 is negative"},
      {patched(empty, 41, 1000), "byte 41: zone record extension length 1000 exceeds the 120 bytes left"},
      {patched(empty, 41, -1), "byte 41: zone record extension length -1 is negative"},
      {patched(empty, 45, 100), "byte 45: object count 100 exceeds the 116 bytes left"},
      {patched(empty, 49, -2147483647 - 1), "byte 49: object record extension length -2147483648 is negative"},
      {patched(one, 13, 2147483647), "byte 13: top face name length 2147483647 exceeds the " +
                                         std::to_string(one.size() - 17) + " bytes left"},
      {patched(one, 103, 1), "byte 103: cube type id 1 is out of range (the world has 1 cube types)"},
      {patched(one, 103, -1), "byte 103: cube type id -1 is out of range (the world has 1 cube types)"},
      {patched(one, 115, 1000000), "byte 115: +x shadow point count 1000000 exceeds the " +
                                       std::to_string(one.size() - 119) + " bytes left"},
      {patched(one, 155, -1), "byte 155: object type -1 is out of range (0 to 65535)"},
      {patched(one, 155, 70000), "byte 155: object type 70000 is out of range (0 to 65535)"},
      // Geometry no zone can have.
      {patchedFloat(one, 95, 0.f), "byte 91: zone at (-0.5, -0.5, -0.5) of size (1, 0, 1) has a side of zero or less"},
      {patchedFloat(one, 91, -1.f),
       "byte 91: zone at (-0.5, -0.5, -0.5) of size (-1, 1, 1) has a side of zero or less"},
      {patchedFloat(one, 79, 3e38f), "byte 79: zone at (3e+38, -0.5, -0.5) of size (1, 1, 1) " + misfit},
      {patchedFloat(one, 87, -3e38f), "byte 79: zone at (-0.5, -0.5, -3e+38) of size (1, 1, 1) " + misfit},
      // Filed in region -1 but lying in region 0, or poking 0.05 into it.
      {patchedFloat(one, 83, 0.5f), "byte 79: zone at (-0.5, 0.5, -0.5) of size (1, 1, 1) " + misfit},
      {patchedFloat(one, 79, -0.45f), "byte 79: zone at (-0.45, -0.5, -0.5) of size (1, 1, 1) " + misfit},
      {patchedFloat(patchedFloat(one, 91, 20.f), 79, -10.f),
       "byte 79: zone at (-10, -0.5, -0.5) of size (20, 1, 1) " + misfit},
      {withShadowPoints(one, 123, {Float3(0.f, 0.5f, 0.f), Float3(NAN, 0.5f, 0.f), Float3(0.f, 0.5f, 0.5f)}),
       "byte 139: +y shadow point (nan, 0.5, 0) is not finite"},
      {withShadowPoints(one, 111, {Float3(-0.5f, 0.f, -INFINITY)}), "byte 115: -x shadow point (-0.5, 0, -inf) is not finite"},
  };
  // If the fixture's layout moves, these fail first instead of every case failing with a confusing
  // message.
  ASSERT_EQ(int32Bytes(3), one.substr(155, 4));  // the offsets above fit the fixture
  ASSERT_EQ(int32Bytes(0), one.substr(103, 4));
  TempDir dir;
  // Each damaged file must give exit code 1 and exactly "world.dat: ", the message and a newline
  // on standard error.
  for (const Case& c : cases) {
    dir.write("world.dat", c.content);
    ChildResult result = runTool({"check", "world.dat"}, dir.path());
    EXPECT_EQ(1, result.exitCode) << describe(result);
    EXPECT_EQ("world.dat: " + c.message + "\n", result.err);
  }
}

// Zones are filed by region, so a world is read with the region size it was
// made with: the tool takes it from the world.xml beside the file, as the
// game does, and uses regions of 16 without one.
TEST(WorldTool, AWorldIsReadWithTheSizesOfItsGame) {
  // The world is made with regions of 32. The zone at x 20 to 21 is filed in region 0, but with
  // regions of 16 it lies in region 1, so the default size must refuse it.
  CubeTypeManager types;
  WorldIndexator table(types, 32.f, 1.f);
  printed([&] { types.addCubeType({"a", "a", "a", "a", "a", "a"}, 1, 1, 1, true); });
  ASSERT_TRUE(table.addCubeZone(CubeZone(0, Float3(20.5f, 0.5f, 0.5f), Float3(1.f, 1.f, 1.f))));
  // Its upper corner pokes 0.005 into region 1, within the tolerance.
  ASSERT_TRUE(table.addCubeZone(CubeZone(0, Float3(31.505f, 0.5f, 0.5f), Float3(1.f, 1.f, 1.f))));
  TempDir dir;
  dir.write("game/world.dat", worldBytes(table));
  // A configuration with cubes of 1 and `cubes` cubes per region, the form the tool reads from
  // world.xml.
  const auto withRegions = [](const char* cubes) {
    return std::string("<config><double><size_one_cube>1.0</size_one_cube></double><int><size_one_region>") +
           cubes + "</size_one_region></int></config>";
  };
  // No world.xml is present yet, so the tool uses regions of 16 and refuses the file.
  ChildResult sixteen = runTool({"check", "game/world.dat"}, dir.path());
  EXPECT_EQ(1, sixteen.exitCode) << describe(sixteen);
  EXPECT_NE(std::string::npos,
            sixteen.err.find(": zone at (20.5, 0.5, 0.5) of size (1, 1, 1) does not fit in region (0, 0, 0)"))
      << sixteen.err;
  // With regions of 32 both zones fit, including the one poking 0.005 past x 32. With the 0.05
  // case above, this puts the tolerance between 0.005 and 0.05 for cubes of 1.
  dir.write("game/world.xml", withRegions("32"));
  ChildResult thirtyTwo = runTool({"check", "game/world.dat"}, dir.path());
  EXPECT_EQ(0, thirtyTwo.exitCode) << describe(thirtyTwo);
  // A region of 0 cubes is refused with the configuration's name instead of being used to read the
  // world.
  dir.write("game/world.xml", withRegions("0"));
  ChildResult none = runTool({"check", "game/world.dat"}, dir.path());
  EXPECT_EQ(1, none.exitCode) << describe(none);
  EXPECT_EQ("game/world.xml: size_one_cube 1 and size_one_region 0 give no region size above 0\n", none.err);
}

// Three bytes are appended: the size shown includes them and they are reported as ignored. The
// type flags are inverted "no" fields, so type 0's noStretch 1 and noDivide 0 print as stretch=no
// divide=yes.
TEST(WorldTool, InfoDescribesTypesTableAndCounts) {
  TempDir dir;
  std::string world = smallWorld();
  dir.write("small.dat", world + "xyz");
  ChildResult result = runTool({"info", "small.dat"}, dir.path());
  EXPECT_EQ(0, result.exitCode) << describe(result);
  EXPECT_EQ("file: small.dat (" + std::to_string(world.size() + 3) +
                " bytes)\n"
                "version: 1\n"
                "cube types: 2\n"
                "  0: top=grass.png bottom=dirt.png front=s.png back=s.png left=s.png right=s.png | stretch=no "
                "divide=yes random_offset=no collidable=yes\n"
                "  1: top=glass.png bottom= front= back= left= right= | stretch=yes divide=no random_offset=yes "
                "collidable=no\n"
                "region table: origin (-2, -1, -1), size (3, 2, 2), 12 regions, 2 not empty\n"
                "zones: 2\n"
                "objects: 1 (type 2: 1)\n"
                "shadows: 1 faces fully shadowed, 1 shadow triangles\n"
                "trailing bytes (ignored): 3\n",
            result.out);
}

// Usage errors exit with 2 and file errors with 1. A missing file reports the system's error text.
// A directory or FIFO is refused as not a regular file before any read.
TEST(WorldTool, UsageAndMissingFiles) {
  TempDir dir;
  ChildResult noArguments = runTool({}, dir.path());
  EXPECT_EQ(2, noArguments.exitCode);
  EXPECT_EQ(0u, noArguments.err.find("usage: cubewright-world info FILE\n"));
  EXPECT_EQ(2, runTool({"frobnicate", "x"}, dir.path()).exitCode);
  ChildResult missing = runTool({"check", "none.dat"}, dir.path());
  EXPECT_EQ(1, missing.exitCode);
  EXPECT_EQ("none.dat: cannot open: No such file or directory\n", missing.err);
  ChildResult directory = runTool({"check", "."}, dir.path());
  EXPECT_EQ(1, directory.exitCode);
  EXPECT_EQ(".: cannot open: not a regular file\n", directory.err);
  // Nothing writes to the FIFO: the tool must not wait for a writer.
  ASSERT_EQ(0, mkfifo(dir.file("fifo.dat").c_str(), 0600));
  ChildResult fifo = runTool({"check", "fifo.dat"}, dir.path());
  EXPECT_EQ(1, fifo.exitCode) << describe(fifo);
  EXPECT_EQ("fifo.dat: cannot open: not a regular file\n", fifo.err);
}

// The tool first creates the output under its name plus ".partial", as the message shows. A
// symbolic link planted there must not be followed, and a device as the target is refused.
TEST(WorldTool, MakeDemoReplacesNothingButARegularFile) {
  TempDir dir, outside;
  const std::string target = outside.write("target.dat", "outside");
  ASSERT_EQ(0, symlink(target.c_str(), dir.file("out.dat.partial").c_str()));
  ChildResult throughLink = runTool({"make-demo", "out.dat"}, dir.path());
  EXPECT_EQ(1, throughLink.exitCode) << describe(throughLink);
  EXPECT_EQ("cannot create 'out.dat.partial': something that is not a regular file is in the way\n",
            throughLink.err);
  ChildResult device = runTool({"make-demo", "/dev/full"}, dir.path());
  EXPECT_EQ(1, device.exitCode) << describe(device);
  EXPECT_EQ("cannot replace '/dev/full': it is not a regular file\n", device.err);
  // Neither refusal may touch the link's target or leave a finished output behind.
  EXPECT_EQ("outside", readFile(target));
  EXPECT_FALSE(FileManager::fileExists(dir.file("out.dat")));
}

// Cubes of 1 and regions of 16 cubes, the sizes smallWorld was built with.
const char* const regionsOf16 =
    "<config><double><size_one_cube>1.0</size_one_cube></double>"
    "<int><size_one_region>16</size_one_region></int></config>";

// Without a configuration named on the command line, shadows needs world.xml beside the world. On
// failure the file must be left byte for byte as it was.
TEST(WorldTool, ShadowsAreComputedWithTheGamesSizesAndSaved) {
  TempDir dir;
  std::string world = smallWorld();
  dir.write("game/small.dat", world);
  ChildResult noConfig = runTool({"shadows", "game/small.dat"}, dir.path());
  EXPECT_EQ(1, noConfig.exitCode) << describe(noConfig);
  EXPECT_EQ("game/world.xml: cannot open the configuration (size_one_cube, size_one_region)\n", noConfig.err);
  EXPECT_TRUE(readFile(dir.file("game/small.dat")) == world);

  dir.write("game/world.xml", regionsOf16);
  ChildResult result = runTool({"shadows", "game/small.dat"}, dir.path());
  ASSERT_EQ(0, result.exitCode) << describe(result);
  // The first line shows the table size (3, 2, 2) of smallWorld with regions of 16.
  EXPECT_EQ(0u, result.out.find("Calculating shadows ... please wait ... (size=BasicVector<3,?(sizeof=4)> (3;2;2;))\n"))
      << result.out;
  EXPECT_NE(std::string::npos, result.out.find("... calculating shadows done.\nwrote game/small.dat (")) << result.out;
  // Both zones now have three faces turned away from the light.
  ChildResult info = runTool({"info", "game/small.dat"}, dir.path());
  // The saved shadows replace what smallWorld held: one fully shadowed face and one triangle
  // become six faces and no triangles.
  EXPECT_NE(std::string::npos, info.out.find("shadows: 6 faces fully shadowed, 0 shadow triangles\n")) << info.out;

  // A configuration named on the command line; sizes that make no region.
  dir.write("zero.xml", "<config><int><size_one_region>0</size_one_region></int></config>");
  // This file has no size_one_cube, and the message shows it read as 0.
  ChildResult zero = runTool({"shadows", "game/small.dat", "zero.xml"}, dir.path());
  EXPECT_EQ(1, zero.exitCode) << describe(zero);
  EXPECT_EQ("zero.xml: size_one_cube 0 and size_one_region 0 do not make a region\n", zero.err);
}

// The demo game's world is ours: made by the tool with its shadows computed,
// valid, laid out for the game's configuration, and every texture it names
// is there.
TEST(WorldTool, TheDemoWorldIsTheToolsLandscapeAndFitsTheGame) {
  // Every path into the game directory is built from this prefix, which ends in a slash.
  const std::string game = std::string(CUBEWRIGHT_SOURCE_DIR) + "/game/";
  TempDir dir;
  ChildResult made = runTool({"make-demo", "demo.dat"}, dir.path());
  ASSERT_EQ(0, made.exitCode) << describe(made);
  // The shadows are computed with the game's own configuration, so the result can be compared byte
  // for byte with the committed world.
  ChildResult shadows = runTool({"shadows", "demo.dat", game + "world.xml"}, dir.path());
  ASSERT_EQ(0, shadows.exitCode) << describe(shadows);
  std::string committed = readFile(game + "world.dat");
  EXPECT_TRUE(readFile(dir.file("demo.dat")) == committed)
      << "game/world.dat is not what make-demo and shadows write";

  XMLSimple config(game + "world.xml");
  float sizeOneCube = static_cast<float>(config.getDouble("size_one_cube"));
  CubeTypeManager types;
  // The region size in world units is the cube size times the cubes per region from the
  // configuration.
  WorldIndexator table(types, sizeOneCube * config.getInt("size_one_region"), sizeOneCube);
  ASSERT_EQ("", readWorldBytes(committed, table));
  EXPECT_GE(types.count(), 4);
  // Reading then writing must reproduce the file exactly, so nothing in it is lost or reordered by
  // a load.
  EXPECT_TRUE(committed == worldBytes(table)) << "loading and saving changes game/world.dat";

  // Every zone lies in the region that holds it, with the game's sizes.
  size_t zones = 0;
  // The loops run over table indices from 0, and findRegionForBox returns an index in the same
  // terms. A zone filed in any region other than its own fails here.
  for (int i = 0; i < table.tableRegionSize.x(); ++i)
    for (int j = 0; j < table.tableRegionSize.y(); ++j)
      for (int k = 0; k < table.tableRegionSize.z(); ++k)
        for (const CubeZone& zone : table.getRegion(Int3(i, j, k)).cubeZones) {
          Int3 home;
          ASSERT_TRUE(table.findRegionForBox(zone.position, zone.size, home));
          EXPECT_EQ(Int3(i, j, k), home);
          ++zones;
        }
  EXPECT_GT(zones, 1000u);

  // Each name of each type must exist both as a plain texture and as a shadowed one.
  for (int id = 0; id < types.count(); ++id)
    for (const std::string& name : types[id].textureName) {
      EXPECT_TRUE(FileManager::fileExists(game + "cube_textures/" + name)) << name;
      EXPECT_TRUE(FileManager::fileExists(game + "cube_shadowed_textures/" + name)) << name;
    }
}

}  // namespace
