#pragma once
// Small fixtures shared by the world tests: a cube type list with a region
// table over it, zones laid out on the lattice, and world files made in
// memory.

#include <gtest/gtest.h>

#include <string>

#include "src/world/CubeTypeManager.h"
#include "src/world/IndexedWorld.h"
#include "src/world/WorldIndexator.h"
#include "support/BinaryReader.h"
#include "support/BinaryWriter.h"

// What `body` prints on standard output.
template <typename Body>
std::string printed(Body body) {
  testing::internal::CaptureStdout();
  body();
  return testing::internal::GetCapturedStdout();
}

// A cube type list with type 0 collidable and type 1 not, and a table of
// regions of 16 world units (cubes of 1) over it. Type n shows the
// pictures tn.png, bn.png, fn.png, kn.png, ln.png and rn.png on its top,
// bottom, front, back, left and right faces.
class WithCubeTypes : public ::testing::Test {
 protected:
  WithCubeTypes() {
    addType(1, 1, 1, true);
    addType(1, 1, 1, false);
  }

  int addType(unsigned char noStretch, unsigned char noDivide, unsigned char noRandomOffset, bool collidable) {
    std::string n = std::to_string(types.count());
    CubeFaceNames names = {"t" + n + ".png", "b" + n + ".png", "f" + n + ".png",
                           "k" + n + ".png", "l" + n + ".png", "r" + n + ".png"};
    int id = -1;
    printed([&] { id = types.addCubeType(names, noStretch, noDivide, noRandomOffset, collidable); });
    return id;
  }
  // A unit cube of type `type` with its low corner at (x, y, z).
  static CubeZone unitZone(float x, float y, float z, int type = 0) {
    return CubeZone(type, Float3(x + 0.5f, y + 0.5f, z + 0.5f), Float3(1.f, 1.f, 1.f));
  }

  CubeTypeManager types;
  WorldIndexator table{types, 16.f, 1.f};
};

// The bytes of a world written from a table and its type list.
inline std::string worldBytes(const WorldIndexator& table) {
  BinaryWriter out;
  std::string problem;
  EXPECT_TRUE(IndexedWorld::writeWorld(out, table, problem)) << problem;
  return std::string(out.data.begin(), out.data.end());
}

// Reads `bytes` as a world file named "world.dat" into the table and its
// type list; returns the reader's message, or "" when the file loads.
inline std::string readWorldBytes(const std::string& bytes, WorldIndexator& table) {
  BinaryReader in("world.dat", reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  try {
    IndexedWorld::readWorld(in, table);
  } catch (const FileFormatError& error) {
    return error.what();
  }
  return "";
}

inline std::string int32Bytes(int32_t value) {
  BinaryWriter out;
  out.writeInt32(value);
  return std::string(out.data.begin(), out.data.end());
}

inline std::string floatBytes(float value) {
  BinaryWriter out;
  out.writeFloat(value);
  return std::string(out.data.begin(), out.data.end());
}

// A small world that uses every part of the format, in an empty table with
// an empty type list: two cube types, zones with shadow data in regions on
// both sides of the origin, script objects.
inline void buildSmallWorld(WorldIndexator& table) {
  printed([&] {
    table.cubeTypes.addCubeType({"grass.png", "dirt.png", "s.png", "s.png", "s.png", "s.png"}, 1, 0, 1, true);
    table.cubeTypes.addCubeType({"glass.png", "", "", "", "", ""}, 0, 1, 0, false);
  });
  CubeZone shaded(0, Float3(2.5f, 1.f, 2.5f), Float3(1.f, 2.f, 1.f));
  shaded.faceFullyShadowed[SHADOW_FACE_RIGHT] = true;
  shaded.setShadowTriangles(SHADOW_FACE_TOP,
                            {Float3(-0.5f, 1.f, -0.5f), Float3(0.5f, 1.f, -0.5f), Float3(-0.5f, 1.f, 0.5f)});
  shaded.reserved = 5;
  EXPECT_TRUE(table.addCubeZone(shaded));
  EXPECT_TRUE(table.addCubeZone(CubeZone(1, Float3(-20.5f, 0.5f, 0.5f), Float3(1.f, 1.f, 1.f))));
  EXPECT_TRUE(table.addObject(CustomObject(Float3(3.f, 2.f, 1.f), 2)));
}
