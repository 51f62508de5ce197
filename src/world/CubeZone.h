#pragma once
// A box filled with cubes of one type: a wall, a floor or a block of terrain
// in one record. It lies in exactly one region and carries the static shadow
// data of its six faces.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/BasicVector.h"

class BinaryReader;
class BinaryWriter;
class CubeTypeManager;

// Face order of the shadow data, which differs from the cube face order.
enum ShadowFace {
  SHADOW_FACE_LEFT,    // -x
  SHADOW_FACE_RIGHT,   // +x
  SHADOW_FACE_BOTTOM,  // -y
  SHADOW_FACE_TOP,     // +y
  SHADOW_FACE_BACK,    // -z
  SHADOW_FACE_FRONT    // +z
};

// The partial-shadow points of one face, read only: three per triangle,
// relative to the zone's centre.
class ShadowPoints {
 public:
  ShadowPoints(const Float3* firstPoint, size_t pointCount) : first(firstPoint), count(pointCount) {}
  const Float3* begin() const { return first; }
  const Float3* end() const { return first + count; }
  size_t size() const { return count; }
  bool empty() const { return count == 0; }
  const Float3& operator[](size_t i) const { return first[i]; }
  std::vector<Float3> toVector() const { return std::vector<Float3>(begin(), end()); }

 private:
  const Float3* first;
  size_t count;
};

class CubeZone {
 public:
  CubeZone() = default;
  // A zone without shadow data.
  CubeZone(int typeId, const Float3& zonePosition, const Float3& zoneSize);
  CubeZone(const CubeZone& other);
  CubeZone& operator=(const CubeZone& other);
  CubeZone(CubeZone&&) = default;
  CubeZone& operator=(CubeZone&&) = default;

  // Reads a zone record; `cubeTypeCount` bounds the type id.
  void read(BinaryReader& in, int cubeTypeCount);
  void write(BinaryWriter& out) const;
  // Whether the reader takes the zone back from a world file of
  // `cubeTypeCount` types: a finite box with sides above zero and an
  // existing type. (Where it lies is the region table's business.)
  bool fitsWorldFile(int cubeTypeCount) const { return isPossibleBox() && id >= 0 && id < cubeTypeCount; }
  // Why it does not ("" when it does).
  std::string worldFileProblem(int cubeTypeCount) const;
  // "zone at (x, y, z) of size (x, y, z)", for messages.
  std::string describe() const;

  // True when the point lies in the box, borders included. Zones of
  // non-collidable types contain nothing, nor do zones whose type was
  // removed. Marks the type used.
  bool containsPoint(const Float3& point, CubeTypeManager& types) const;
  // The height of the top face when (x, z) lies strictly inside the box's
  // ground plan.
  std::optional<float> topAt(float x, float z) const;

  ShadowPoints shadowTriangles(int face) const;
  // The shadow points of all six faces.
  size_t shadowPointCount() const;
  // Replaces the partial-shadow triangles of a shadow face.
  void setShadowTriangles(int face, const std::vector<Float3>& points);
  // Replaces those of all six faces at once.
  void setShadowTriangles(const std::vector<Float3> (&faces)[6]);
  void clearShadowTriangles() { shadowBlock.reset(); }

  int id = 0;        // cube type id, never negative
  Float3 position;   // centre of the box, world units
  Float3 size;       // full edge lengths, whole multiples of the cube size
  int reserved = 0;  // kept through the world file, used by nothing
  bool faceFullyShadowed[6] = {};  // per shadow face: it faces away from the light

 private:
  bool hasFiniteBox() const;
  bool isPossibleBox() const { return hasFiniteBox() && Float3(0.f, 0.f, 0.f) < size; }
  std::string typeIdProblem(int cubeTypeCount) const;
  // The six face entries of a zone record.
  void readShadowFaces(BinaryReader& in);

  // All shadow points of the zone in one allocation, held only while some
  // face has points, so that a zone stays small: a world holds hundreds of
  // thousands of them.
  class ShadowBlock;
  struct ShadowBlockDeleter {
    void operator()(ShadowBlock* block) const;
  };
  std::unique_ptr<ShadowBlock, ShadowBlockDeleter> shadowBlock;
};
