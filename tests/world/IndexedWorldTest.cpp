/*
 * Tests the world file and the IndexedWorld that loads, edits and saves it. Constructing an
 * IndexedWorld reads the file and sets the process-wide cubeTypeManager, worldIndexator and cotm
 * pointers, and destroying it unsets them. A test therefore holds one world at a time, and cases
 * that end the process run in a child. The file holds "WORLD", a version, the cube types and a
 * region table origin and size, then for each table cell a zones record and an objects record,
 * each opening with an item count and an extension byte count. A failed save must leave the old
 * file and no partial file.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "WorldTestHelpers.h"
#include "src/world/IndexedWorld.h"
#include "support/FileManager.h"
#include "support/SafeFileWriter.h"
#include "support/XMLSimple.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TempDir.h"

namespace {

// Sets only the two settings the world needs: the cube size in world units and the region size in
// cubes.
XMLSimple config(double sizeOneCube = 1.0, int sizeOneRegion = 16) {
  XMLSimple values;
  values.doubles["size_one_cube"] = sizeOneCube;
  values.ints["size_one_region"] = sizeOneRegion;
  return values;
}

// The 165 bytes of a world without cube types and with a fresh table.
std::string emptyWorld() {
  // The header is 5 + 4 + 4 bytes with version 1 and no types, then 24 bytes give a 2×2×2 table
  // from (-1, -1, -1), then 8 cells × two empty 8-byte records add 128, for 165 in all.
  std::string bytes = "WORLD" + int32Bytes(1) + int32Bytes(0);
  for (int v : {-1, -1, -1, 2, 2, 2}) bytes += int32Bytes(v);
  for (int record = 0; record < 16; ++record) bytes += int32Bytes(0) + int32Bytes(0);
  return bytes;
}

// Zones are filed by region, so a world is read with the region size it was made with.
std::string smallWorld(float sizeOneRegion = 16.f) {
  // The cube size stays 1, so a region spans sizeOneRegion world units.
  CubeTypeManager types;
  WorldIndexator table(types, sizeOneRegion, 1.f);
  buildSmallWorld(table);
  return worldBytes(table);
}

// Runs `body` with an IndexedWorld loaded from `path`; the world is
// destroyed afterwards, leaving the process-wide pointers unset.
template <typename Body>
void withWorld(const std::string& path, Body body, XMLSimple settings = config()) {
  std::unique_ptr<IndexedWorld> world;
  // Construction and destruction may print progress lines; printed keeps them out of the test
  // output.
  printed([&] { world.reset(new IndexedWorld(settings, nullptr, path, nullptr)); });
  body(*world);
  printed([&] { world.reset(); });
}

TEST(WorldFile, AnEmptyWorldIs165Bytes) {
  CubeTypeManager types;
  WorldIndexator table(types, 16.f, 1.f);
  std::string bytes = worldBytes(table);
  EXPECT_EQ(165u, bytes.size());
  EXPECT_EQ(emptyWorld(), bytes);
}

TEST(WorldFile, LoadingAndSavingGivesIdenticalBytes) {
  TempDir dir;
  // Both worlds must come back byte for byte, so every field, including reserved values and shadow
  // data, is written as it was read.
  for (const std::string& original : {emptyWorld(), smallWorld()}) {
    std::string path = dir.write("world.dat", original);
    std::string out;
    withWorld(path, [&](IndexedWorld& world) { out = printed([&] { EXPECT_TRUE(world.saveWorld(dir.file("again.dat"))); }); });
    EXPECT_EQ("==== Saving world to file '" + dir.file("again.dat") + "'\n==== World saved to file\n", out);
    EXPECT_EQ(original, readFile(dir.file("again.dat")));
  }
}

TEST(WorldFile, LoadingReplacesTheWorldAndPrintsItsLines) {
  TempDir dir;
  std::string path = dir.write("world.dat", smallWorld());
  testing::internal::CaptureStdout();
  {
    XMLSimple settings = config();
    IndexedWorld world(settings, nullptr, path, nullptr);
    EXPECT_EQ(2, cubeTypeManager->count());
    EXPECT_EQ("glass.png", (*cubeTypeManager)[1].textureName[0]);
    // The small world's table runs from region (-2, -1, -1) over 3 × 2 × 2 regions; getRegion
    // takes indices into that table, not region coordinates.
    EXPECT_EQ(Int3(-2, -1, -1), worldIndexator->tableRegionOrigin);
    EXPECT_EQ(Int3(3, 2, 2), worldIndexator->tableRegionSize);
    const WorldRegion& home = worldIndexator->getRegion(Int3(2, 1, 1));
    ASSERT_EQ(1u, home.cubeZones.size());
    EXPECT_EQ(5, home.cubeZones[0].reserved);
    EXPECT_TRUE(home.cubeZones[0].faceFullyShadowed[SHADOW_FACE_RIGHT]);
    EXPECT_EQ(3u, home.cubeZones[0].shadowTriangles(SHADOW_FACE_TOP).size());
    ASSERT_EQ(1u, home.objects.size());
    EXPECT_EQ(2, home.objects[0]->type);
    EXPECT_EQ(0.f, home.objects[0]->localVariable1);
    EXPECT_EQ(1u, worldIndexator->getRegion(Int3(0, 1, 1)).cubeZones.size());

    // Loading again replaces everything.
    dir.write("empty.dat", emptyWorld());
    // loadWorld on a live world replaces the types and the table instead of adding to them.
    world.loadWorld(dir.file("empty.dat"));
    EXPECT_EQ(0, cubeTypeManager->count());
    EXPECT_EQ(Int3(2, 2, 2), worldIndexator->tableRegionSize);
  }
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ("==== Loading world from file '" + path + "'\n==== Loading world done\n==== Loading world from file '" +
                dir.file("empty.dat") + "'\n==== Loading world done\n",
            out);
  // Leaving the scope destroyed the world, which unset all three pointers.
  EXPECT_EQ(nullptr, cubeTypeManager);
  EXPECT_EQ(nullptr, worldIndexator);
  EXPECT_EQ(nullptr, cotm);
}

// The cell order of the file, from bytes laid out here by hand: k innermost,
// then j, then i; in each cell its zones record, then its objects record.
TEST(WorldFile, CellsFollowOneAnotherWithTheirZAxisInnermost) {
  // Builds a zone record with size 1, type 0, reserved 0 and six empty shadow faces: 56 bytes.
  auto zoneRecord = [](float x, float y, float z) {
    std::string bytes;
    for (float v : {x, y, z, 1.f, 1.f, 1.f}) bytes += floatBytes(v);
    bytes += int32Bytes(0) + int32Bytes(0);  // type id, reserved
    for (int face = 0; face < 6; ++face) bytes += int32Bytes(0);
    return bytes;
  };
  // One cube type follows the header, given as six one-character texture names, each a length and
  // its text, and then four more bytes.
  std::string file = "WORLD" + int32Bytes(1) + int32Bytes(1);
  for (int face = 0; face < 6; ++face) file += int32Bytes(1) + "a";
  file += std::string("\1\1\1\1", 4);
  for (int v : {-1, -1, -1, 2, 2, 2}) file += int32Bytes(v);
  // One zone in cell (0, 0, 1), i.e. region (-1, -1, 0); one in cell (1, 0, 0),
  // region (0, -1, -1); an object in cell (0, 1, 0), region (-1, 0, -1).
  const std::string none = int32Bytes(0) + int32Bytes(0);
  // With k innermost in this 2×2×2 table, the entry index is i × 4 + j × 2 + k, so (0, 0, 1) is
  // entry 1, (0, 1, 0) entry 2 and (1, 0, 0) entry 4; an object is three floats and an int type.
  const std::string cells[8] = {
      none + none,                                                            // (0, 0, 0)
      int32Bytes(1) + int32Bytes(0) + zoneRecord(-8.f, -8.f, 8.f) + none,     // (0, 0, 1)
      none + int32Bytes(1) + int32Bytes(0) + floatBytes(-3.f) + floatBytes(5.f) + floatBytes(-3.f) + int32Bytes(9),
      none + none,                                                            // (0, 1, 1)
      int32Bytes(1) + int32Bytes(0) + zoneRecord(8.f, -8.f, -8.f) + none,     // (1, 0, 0)
      none + none, none + none, none + none};
  for (const std::string& cell : cells) file += cell;

  CubeTypeManager types;
  WorldIndexator table(types, 16.f, 1.f);
  // readWorldBytes returns an empty string when the bytes load without error.
  ASSERT_EQ("", readWorldBytes(file, table));
  EXPECT_EQ(Float3(-8.f, -8.f, 8.f), table.getRegion(Int3(0, 0, 1)).cubeZones.at(0).position);
  EXPECT_EQ(Float3(8.f, -8.f, -8.f), table.getRegion(Int3(1, 0, 0)).cubeZones.at(0).position);
  EXPECT_EQ(9, table.getRegion(Int3(0, 1, 0)).objects.at(0)->type);
  // Each lies in the region of its own position, and the writer lays the cells out the same way.
  EXPECT_EQ(Int3(0, 0, 1), table.regionIndexOf(Float3(-8.f, -8.f, 8.f)));
  EXPECT_EQ(Int3(0, 1, 0), table.regionIndexOf(Float3(-3.f, 5.f, -3.f)));
  // The writer must reproduce the hand-made layout exactly.
  EXPECT_TRUE(worldBytes(table) == file);
}

TEST(WorldFile, ExtensionDataIsSkippedWhenReadAndDroppedWhenSaved) {
  // The first cell's zones record and the last cell's objects record carry extension data.
  std::string bytes = emptyWorld();
  // Byte 41 (37 + 4) is the extension count of the first cell's zones record, and byte 161, the
  // final 4 bytes, is that of the last cell's objects record; each gets a count and that many
  // bytes.
  std::string withExtension =
      bytes.substr(0, 41) + int32Bytes(8) + "12345678" + bytes.substr(45, 161 - 45) + int32Bytes(3) + "abc";
  TempDir dir;
  std::string path = dir.write("world.dat", withExtension);
  withWorld(path, [&](IndexedWorld& world) {
    for (const std::unique_ptr<WorldRegion>& region : worldIndexator->tableRegions) EXPECT_TRUE(region->isEmpty());
    EXPECT_TRUE(world.saveWorld(path));
  });
  // Saving writes zero extension counts, which gives back the plain empty world.
  EXPECT_EQ(bytes, readFile(path));
}

TEST(WorldFile, TheEnginesLoadEndsWithTheReportNamingFileByteAndProblem) {
  TempDir dir;
  // For the 160-byte cut, the table size sits at bytes 25 to 36, and 160 − 37 = 123 bytes remain
  // for 8 cells of 16 bytes each.
  struct Case {
    std::string content;
    std::string condition;  // empty: no condition line
    std::string message;
  } cases[] = {
      {"WORLD" + int32Bytes(2), "versionFile == 1", "world.dat: byte 5: version 2 is not 1"},
      {"WORLF" + int32Bytes(1), "std::string(buf) == std::string(\"WORLD\")",
       "world.dat: byte 0: the file does not start with \"WORLD\""},
      {"WORLD", "versionFile == 1", "world.dat: byte 5: file ends early: version needs 4 bytes, 0 left"},
      {emptyWorld().substr(0, 160), "", "world.dat: byte 25: region table of 8 regions exceeds the 123 bytes left"},
  };
  // Each case loads in a child, because a refused file ends the process with an ERROR report on
  // stderr that has a Message line and, for asserted checks, a Condition line.
  for (const Case& c : cases) {
    dir.write("world.dat", c.content);
    ChildResult result = runInChild([&] {
      if (chdir(dir.path().c_str()) != 0) std::exit(5);  // the report names the file as the engine was given it
      XMLSimple settings = config();
      IndexedWorld world(settings, nullptr, "world.dat", nullptr);
    });
    SCOPED_TRACE(c.message);
    EXPECT_EQ(1, result.exitCode) << describe(result);
    EXPECT_EQ(0u, result.err.find("ERROR : ")) << result.err;
    EXPECT_NE(std::string::npos, result.err.find("\nMessage: " + c.message + "\n")) << result.err;
    if (!c.condition.empty()) {
      EXPECT_NE(std::string::npos, result.err.find("\nCondition: " + c.condition + "\n")) << result.err;
    }
  }
}

TEST(WorldFile, AMissingFileAndASecondWorldEndWithTheReport) {
  // A missing path and a directory both fail when the file is opened, and the report quotes the
  // path.
  ChildResult missing = runInChild([] {
    XMLSimple settings = config();
    IndexedWorld world(settings, nullptr, "/nonexistent/world.dat", nullptr);
  });
  EXPECT_EQ(1, missing.exitCode);
  EXPECT_NE(std::string::npos, missing.err.find("Condition: fd != NULL")) << missing.err;
  EXPECT_NE(std::string::npos, missing.err.find("'/nonexistent/world.dat'"));
  ChildResult directory = runInChild([] {
    XMLSimple settings = config();
    IndexedWorld world(settings, nullptr, "/tmp", nullptr);
  });
  EXPECT_EQ(1, directory.exitCode);
  EXPECT_NE(std::string::npos, directory.err.find("Condition: fd != NULL")) << directory.err;

  TempDir dir;
  std::string path = dir.write("world.dat", emptyWorld());
  // Creating a second world while the first still lives trips the check that the process-wide
  // pointers are unset.
  ChildResult twice = runInChild([&] {
    XMLSimple settings = config();
    IndexedWorld first(settings, nullptr, path, nullptr);
    IndexedWorld second(settings, nullptr, path, nullptr);
  });
  EXPECT_EQ(1, twice.exitCode);
  EXPECT_NE(std::string::npos,
            twice.err.find("Condition: cotm == NULL && cubeTypeManager == NULL && worldIndexator == NULL"));
}

TEST(WorldFile, AFailedSaveKeepsTheOldFileAndTheWorld) {
  TempDir dir;
  std::string path = dir.write("world.dat", emptyWorld());
  mkdir(dir.file("directory").c_str(), 0700);
  withWorld(path, [&](IndexedWorld& world) {
    // A path in a missing folder and an existing directory both refuse the save; each prints the
    // error, leaves the target as it was and leaves no partial file.
    for (const std::string& target : {dir.file("missing/world.dat"), dir.file("directory")}) {
      std::string out = printed([&] { EXPECT_FALSE(world.saveWorld(target)) << target; });
      EXPECT_NE(std::string::npos, out.find("!!! ERROR !!! the world was not saved (")) << out;
      EXPECT_NE(std::string::npos, out.find("'" + target + "' is unchanged\n")) << out;
      EXPECT_FALSE(FileManager::fileExists(SafeFileWriter::partialFileName(target)));
    }
  });
  // The directory target is still a directory after the refused save.
  struct stat info;
  EXPECT_EQ(0, stat(dir.file("directory").c_str(), &info));
  EXPECT_TRUE(S_ISDIR(info.st_mode));

  // A write that fails half way (the file size limit stands in for a full disk).
  std::string before = smallWorld();
  dir.write("world.dat", before);
  ChildResult full = runInChild([&] {
    XMLSimple settings = config();
    IndexedWorld world(settings, nullptr, path, nullptr);
    // Sixteen more zones of at least 56 bytes each push the saved file past the 1000-byte limit
    // set below.
    for (int x = 0; x < 16; ++x) world.addCubeZone(Float3(x + 0.5f, 0.5f, 0.5f), Float3(1.f, 1.f, 1.f), 0);
    // With SIGXFSZ ignored, a write over the size limit fails with an error instead of killing the
    // child, so saveWorld can report it.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = {1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    // Status 0 means saveWorld returned false; 3 would mean it claimed success.
    std::exit(world.saveWorld(path) ? 3 : 0);
  });
  EXPECT_EQ(0, full.exitCode) << describe(full);
  EXPECT_NE(std::string::npos, full.out.find("!!! ERROR !!! the world was not saved (cannot write")) << full.out;
  // The interrupted save left the old bytes in place.
  EXPECT_EQ(before, readFile(path));
  EXPECT_FALSE(FileManager::fileExists(SafeFileWriter::partialFileName(path)));
}

// The editor may remove the last cube type while zones still use it. Such a
// world would be refused by its own reader: saving refuses it and keeps the
// old file, until a type of that id exists again.
TEST(WorldFile, AWorldItsReaderWouldRefuseIsNotSaved) {
  TempDir dir;
  std::string before = smallWorld();
  std::string path = dir.write("world.dat", before);
  withWorld(path, [&](IndexedWorld& world) {
    cubeTypeManager->removeLastCubeType();  // the glass zone at (-20.5, 0.5, 0.5) keeps type 1
    // Saving checks each zone's type id against the type count, the same rule the reader applies,
    // and the message names the zone's position.
    std::string out = printed([&] { EXPECT_FALSE(world.saveWorld(path)); });
    EXPECT_EQ("==== Saving world to file '" + path +
                  "'\n!!! ERROR !!! the world was not saved (zone at (-20.5, 0.5, 0.5): cube type id 1 is out of "
                  "range (the world has 1 cube types)); '" + path + "' is unchanged\n",
              out);
    EXPECT_EQ(before, readFile(path));
    EXPECT_FALSE(FileManager::fileExists(SafeFileWriter::partialFileName(path)));

    // Adding a type again makes id 1 valid, so the save succeeds and writes the original bytes
    // back.
    printed([&] { world.addCubeType({"glass.png", "", "", "", "", ""}, 0, 1, 0, false); });
    printed([&] { EXPECT_TRUE(world.saveWorld(path)); });
  });
  EXPECT_EQ(before, readFile(path));
}

TEST(IndexedWorld, PlacesZonesAndObjectsAndClearsRegionsButNotTypes) {
  TempDir dir;
  std::string path = dir.write("world.dat", smallWorld(8.f));
  // config(0.5, 16) makes a region 16 cubes of 0.5 units, so 8 units wide, which matches the
  // 8-unit regions the file was made with.
  withWorld(path, [&](IndexedWorld& world) {
    EXPECT_EQ(16, world.cubesPerRegion());
    EXPECT_EQ(8.f, world.sizeOneRegion);
    EXPECT_TRUE(world.addCubeZone(Float3(1.f, 1.f, 1.f), Float3(1.f, 1.f, 1.f), 1));
    EXPECT_FALSE(world.addCubeZone(Float3(8.f, 1.f, 1.f), Float3(1.f, 1.f, 1.f), 1));  // spans two regions
    // A missing type and a negative object type are each refused with one printed line, hence two
    // newlines.
    std::string refused = printed([&] {
      EXPECT_FALSE(world.addCubeZone(Float3(1.f, 1.f, 1.f), Float3(1.f, 1.f, 1.f), 2));  // no such type
      EXPECT_FALSE(world.addObject(Float3(4.f, 4.f, 4.f), -1));
    });
    EXPECT_EQ(2, std::count(refused.begin(), refused.end(), '\n')) << refused;
    EXPECT_TRUE(world.addObject(Float3(4.f, 4.f, 4.f), 7));
    const WorldRegion& region = worldIndexator->getRegion(worldIndexator->regionIndexOf(Float3(1.f, 1.f, 1.f)));
    EXPECT_EQ(1, region.cubeZones.back().id);
    EXPECT_EQ(0, region.cubeZones.back().reserved);
    EXPECT_EQ(7, region.objects.back()->type);
    // clearRegions resets the table to the fresh 2×2×2 size but keeps both cube types.
    world.clearRegions();
    EXPECT_EQ(Int3(2, 2, 2), worldIndexator->tableRegionSize);
    EXPECT_EQ(2, cubeTypeManager->count());

    // Saving looks every type up, which marks it used.
    cubeTypeManager->markAllUnused();
    printed([&] { EXPECT_TRUE(world.saveWorld(dir.file("saved.dat"))); });
    EXPECT_TRUE((*cubeTypeManager)[0].used && (*cubeTypeManager)[1].used);
  }, config(0.5, 16));
}

}  // namespace
