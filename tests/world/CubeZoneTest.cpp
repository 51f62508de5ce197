/*
 * Checks CubeZone on its own: whether it contains a point, its top height over its ground plan,
 * its per-face shadow triangles and its binary record. A zone is built from a centre position and
 * a full size, and the fixture's cube types decide whether it collides; looking a type up marks
 * that type used. recordOf and readZone pass a zone through the binary writer and reader. The
 * reader is named world.dat, so every refusal message starts with that name and a byte offset. A
 * record is 56 bytes: six floats, the type id at byte 24, reserved at 28 and six shadow point
 * counts from byte 32, and each shadow point adds 12 bytes.
 */
#include <gtest/gtest.h>

#include "WorldTestHelpers.h"
#include "src/world/CubeZone.h"
#include "tests/common/ChildProcess.h"

namespace {

class CubeZoneTest : public WithCubeTypes {};

// Returns exactly the bytes write produced, so the sizes and offsets in the tests are those of the
// record itself.
std::string recordOf(const CubeZone& zone) {
  BinaryWriter out;
  zone.write(out);
  return std::string(out.data.begin(), out.data.end());
}

// Reads one record and also fails the current test if any byte is left over, so a record must be
// read to its last byte; read reports a refusal by throwing, which skips that check.
CubeZone readZone(const std::string& bytes, int typeCount) {
  BinaryReader in("world.dat", reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  CubeZone zone;
  zone.read(in, typeCount);
  EXPECT_EQ(0u, in.bytesLeft());
  return zone;
}

TEST_F(CubeZoneTest, ContainsPointIncludesTheBordersOfCollidableZonesOnly) {
  CubeZone zone(0, Float3(1.f, 2.f, 3.f), Float3(2.f, 4.f, 6.f));  // spans (0,0,0) to (2,4,6)
  // Both opposite corners count as inside, so borders are inclusive on every axis, while 0.0001
  // past the top or the left face is outside.
  EXPECT_TRUE(zone.containsPoint(Float3(0.f, 0.f, 0.f), types));
  EXPECT_TRUE(zone.containsPoint(Float3(2.f, 4.f, 6.f), types));
  EXPECT_TRUE(zone.containsPoint(Float3(1.f, 4.f, 3.f), types));
  EXPECT_FALSE(zone.containsPoint(Float3(1.f, 4.0001f, 3.f), types));
  EXPECT_FALSE(zone.containsPoint(Float3(-0.0001f, 2.f, 3.f), types));
  EXPECT_TRUE(types[0].used);  // the lookup marks the type

  // Type 1 of the fixture gives a zone that contains nothing, not even its own centre, yet the
  // lookup still marks the type used.
  CubeZone ghost(1, Float3(1.f, 2.f, 3.f), Float3(2.f, 4.f, 6.f));
  EXPECT_FALSE(ghost.containsPoint(Float3(1.f, 2.f, 3.f), types));
  EXPECT_TRUE(types[1].used);
  // The editor may remove the last type while zones still use it: they
  // contain nothing until a type of that id is back.
  CubeZone orphan(2, Float3(1.f, 2.f, 3.f), Float3(2.f, 4.f, 6.f));
  EXPECT_FALSE(orphan.containsPoint(Float3(1.f, 2.f, 3.f), types));
  // Id 2 had no type before this call, so the added type takes id 2 and the orphan zone starts
  // containing its centre.
  addType(1, 1, 1, true);
  EXPECT_TRUE(orphan.containsPoint(Float3(1.f, 2.f, 3.f), types));
}

TEST_F(CubeZoneTest, ANegativeTypeIdEndsWithTheReport) {
  // A negative id is not treated as out of range: it ends the process with an assertion report, so
  // it runs in a child, and the test checks exit status 1 and the condition text.
  ChildResult result = runInChild([&] { CubeZone(-1, Float3(), Float3(1.f, 1.f, 1.f)).containsPoint(Float3(), types); });
  EXPECT_EQ(1, result.exitCode);
  EXPECT_NE(std::string::npos, result.err.find("Condition: id >= 0")) << result.err;
}

TEST_F(CubeZoneTest, TopAtNeedsAPointStrictlyInsideTheGroundPlan) {
  // Position is the centre and size the full extent, so the top is 5 + 3 / 2 = 6.5 and the ground
  // plan spans x and z strictly between -1 and 1.
  CubeZone zone(1, Float3(0.f, 5.f, 0.f), Float3(2.f, 3.f, 2.f));  // the type's collision plays no part
  EXPECT_EQ(6.5f, zone.topAt(0.5f, -0.5f).value());
  EXPECT_FALSE(zone.topAt(1.f, 0.f).has_value());  // exact x edge
  EXPECT_FALSE(zone.topAt(0.f, -1.f).has_value());
  EXPECT_FALSE(zone.topAt(3.f, 0.f).has_value());
}

TEST_F(CubeZoneTest, RecordIs56BytesWithoutShadowPointsAndKeepsTheShadowFaceOrder) {
  CubeZone plain(0, Float3(0.5f, 0.5f, 0.5f), Float3(1.f, 1.f, 1.f));
  EXPECT_EQ(56u, recordOf(plain).size());
  CubeZone dark = plain;
  // Marking all six faces fully shadowed writes -1 for each count but adds no bytes, since a fully
  // shadowed face stores no points.
  for (bool& flag : dark.faceFullyShadowed) flag = true;
  std::string darkBytes = recordOf(dark);
  EXPECT_EQ(56u, darkBytes.size());
  EXPECT_EQ(int32Bytes(-1), darkBytes.substr(32, 4));

  CubeZone shaded = plain;
  shaded.id = 1;
  shaded.reserved = 77;
  shaded.faceFullyShadowed[SHADOW_FACE_RIGHT] = true;
  // Three points on the top face add 3 × 12 = 36 bytes after the fixed 56.
  shaded.setShadowTriangles(SHADOW_FACE_TOP, {Float3(0.f, 0.5f, 0.f), Float3(0.5f, 0.5f, 0.f), Float3(0.f, 0.5f, 0.5f)});
  std::string bytes = recordOf(shaded);
  ASSERT_EQ(56u + 36u, bytes.size());
  // -x: 0 points; +x: fully shadowed; -y: 0; +y: 3 points.
  EXPECT_EQ(int32Bytes(0) + int32Bytes(-1) + int32Bytes(0) + int32Bytes(3), bytes.substr(32, 16));

  // Reading uses two types so that id 1 is in range; readZone also checks that all 92 bytes are
  // used, and writing the result again must give the same bytes.
  CubeZone back = readZone(bytes, 2);
  EXPECT_EQ(shaded.position, back.position);
  EXPECT_EQ(shaded.size, back.size);
  EXPECT_EQ(1, back.id);
  EXPECT_EQ(77, back.reserved);
  for (int face = 0; face < 6; ++face) {
    EXPECT_EQ(shaded.faceFullyShadowed[face], back.faceFullyShadowed[face]) << face;
    EXPECT_EQ(shaded.shadowTriangles(face).toVector(), back.shadowTriangles(face).toVector()) << face;
  }
  EXPECT_EQ(bytes, recordOf(back));
}

TEST_F(CubeZoneTest, ShadowTrianglesOfEachFaceAreSetAloneAndCopiedWithTheZone) {
  CubeZone zone = unitZone(0, 0, 0);
  const std::vector<Float3> left = {Float3(-0.5f, 0.f, 0.f), Float3(-0.5f, 0.5f, 0.f), Float3(-0.5f, 0.f, 0.5f)};
  const std::vector<Float3> front = {Float3(0.f, 0.f, 0.5f), Float3(0.5f, 0.f, 0.5f), Float3(0.f, 0.5f, 0.5f),
                                     Float3(0.1f, 0.f, 0.5f), Float3(0.2f, 0.f, 0.5f), Float3(0.3f, 0.5f, 0.5f)};
  zone.setShadowTriangles(SHADOW_FACE_FRONT, front);
  zone.setShadowTriangles(SHADOW_FACE_LEFT, left);
  CubeZone copy = zone;
  // An empty list clears one face only, and the copy made just before keeps its points, so a zone
  // and its copies hold separate storage.
  zone.setShadowTriangles(SHADOW_FACE_FRONT, {});
  EXPECT_EQ(left, zone.shadowTriangles(SHADOW_FACE_LEFT).toVector());
  EXPECT_TRUE(zone.shadowTriangles(SHADOW_FACE_FRONT).empty());
  EXPECT_EQ(front, copy.shadowTriangles(SHADOW_FACE_FRONT).toVector()) << "the copy keeps its own points";
  EXPECT_EQ(left, copy.shadowTriangles(SHADOW_FACE_LEFT).toVector());
  for (int face : {SHADOW_FACE_RIGHT, SHADOW_FACE_BOTTOM, SHADOW_FACE_TOP, SHADOW_FACE_BACK})
    EXPECT_TRUE(copy.shadowTriangles(face).empty()) << face;
  // clearShadowTriangles empties the faces in one call; the front face is checked here.
  copy.clearShadowTriangles();
  EXPECT_TRUE(copy.shadowTriangles(SHADOW_FACE_FRONT).empty());
}

TEST_F(CubeZoneTest, DamagedRecordsAreRefusedWithTheirOffset) {
  CubeZone zone(1, Float3(0.5f, 0.5f, 0.5f), Float3(1.f, 1.f, 1.f));
  std::string good = recordOf(zone);
  // Returns the message of the FileFormatError that reading throws, or an empty string when the
  // record is accepted.
  auto problem = [](const std::string& bytes, int typeCount) {
    try {
      readZone(bytes, typeCount);
    } catch (const FileFormatError& error) {
      return std::string(error.what());
    }
    return std::string();
  };
  // A type id must lie below the type count: the good record has id 1, so a world with one type
  // refuses it at the id's offset, 24.
  EXPECT_EQ("world.dat: byte 24: cube type id 1 is out of range (the world has 1 cube types)", problem(good, 1));
  std::string negativeId = good.substr(0, 24) + int32Bytes(-3) + good.substr(28);
  EXPECT_EQ("world.dat: byte 24: cube type id -3 is out of range (the world has 2 cube types)",
            problem(negativeId, 2));
  // Offset 36 holds the +x count; after reading it, 56 − 40 = 16 bytes remain, far fewer than the
  // points the count claims.
  std::string hugeCount = good.substr(0, 36) + int32Bytes(2000000000) + good.substr(40);
  EXPECT_EQ("world.dat: byte 36: +x shadow point count 2000000000 exceeds the 16 bytes left",
            problem(hugeCount, 2));
  std::string negativeCount = good.substr(0, 36) + int32Bytes(-2) + good.substr(40);
  EXPECT_EQ("world.dat: byte 36: +x shadow point count -2 is negative", problem(negativeCount, 2));
  // These four bytes replace the first size float, and only the start of the message is pinned.
  std::string nanSize = good.substr(0, 12) + std::string("\0\0\xc0\x7f", 4) + good.substr(16);
  EXPECT_NE(std::string::npos, problem(nanSize, 2).find("world.dat: byte 0: zone at (0.5, 0.5, 0.5) of size (nan"));
  // Cut to 54 bytes, the last count at byte 52 finds only 2 of its 4 bytes.
  EXPECT_EQ("world.dat: byte 52: file ends early: +z shadow point count needs 4 bytes, 2 left",
            problem(good.substr(0, 54), 2));
}

}  // namespace
