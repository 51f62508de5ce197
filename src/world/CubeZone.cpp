/*
 * Keeps a zone's box, type id and per-face shadow data, and moves them to and from the zone record
 * of a world file. A record is 32 fixed bytes (position, size, type id, reserved), then six face
 * entries in shadow-face order. Each entry is a count followed by that many 12-byte points, or -1
 * for a fully shadowed face. All shadow points share one ShadowBlock allocation: the six face ends
 * followed directly by the points, with no block when every face is empty. Reading checks the box
 * and type id, gathers every face entry, builds the block, and only then checks that the points
 * are finite.
 */
#include "CubeZone.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <sstream>
#include <type_traits>

#include "CubeTypeManager.h"
#include "support/BinaryReader.h"
#include "support/BinaryWriter.h"
#include "support/FatalReport.h"

namespace {

// A face entry holding this count is fully shadowed and has no points.
const int32_t fullyShadowedMark = -1;
// Three four-byte floats, as float3At reads them.
const size_t pointBytes = 12;
// Position, size, type id and reserved field.
const size_t fixedRecordBytes = 32;

// Message labels in ShadowFace order, which differs from the cube face order.
const char* const shadowFaceNames[6] = {"-x", "+x", "-y", "+y", "-z", "+z"};
const char* const shadowCountFields[6] = {"-x shadow point count", "+x shadow point count",
                                          "-y shadow point count", "+y shadow point count",
                                          "-z shadow point count", "+z shadow point count"};

inline Float3 float3At(const unsigned char* bytes) {
  return Float3(BinaryReader::floatAt(bytes), BinaryReader::floatAt(bytes + 4), BinaryReader::floatAt(bytes + 8));
}

void writeFloat3(BinaryWriter& out, const Float3& v) {
  out.writeFloat(v.x());
  out.writeFloat(v.y());
  out.writeFloat(v.z());
}

// x - x is 0 for every finite x and not a number otherwise: one test for all
// components, without a branch each (the reader asks it of every zone).
bool allFinite(const Float3& a, const Float3& b) {
  float zero = (a.x() - a.x()) + (a.y() - a.y()) + (a.z() - a.z()) + (b.x() - b.x()) + (b.y() - b.y()) + (b.z() - b.z());
  // NaN compares unequal to everything, so one infinite or NaN component makes the sum NaN and the
  // test false.
  return zero == 0.f;
}

std::string text(const Float3& v) {
  std::ostringstream out;
  out << "(" << v.x() << ", " << v.y() << ", " << v.z() << ")";
  return out.str();
}

}  // namespace

// The six faces' ends, then the points of face 0, face 1, ... in one piece.
class CubeZone::ShadowBlock {
 public:
  // A block for `counts` points per face whose points `fill` (face, first
  // point) constructs.
  template <typename Fill>
  static ShadowBlock* make(const size_t counts[6], Fill fill) {
    size_t total = 0;
    for (int face = 0; face < 6; ++face) total += counts[face];
    // The face ends are 32-bit, so the total point count must fit in them.
    CHECK(total <= UINT32_MAX);
    // Raw storage for the header plus every point: the block is constructed at the front and the
    // points after it. That is why the deleter destroys the header and frees the memory with
    // ::operator delete.
    ShadowBlock* block = new (::operator new(sizeof(ShadowBlock) + total * sizeof(Float3))) ShadowBlock;
    uint32_t end = 0;
    for (int face = 0; face < 6; ++face) {
      // fill writes this face's points from the running end, which then becomes the face's end.
      // For example, counts 2, 0, 3 give ends 2, 2, 5.
      fill(face, block->points() + end);
      end += static_cast<uint32_t>(counts[face]);
      block->ends[face] = end;
    }
    return block;
  }
  size_t pointCount() const { return ends[5]; }
  ShadowPoints face(int face) const {
    // Face f spans [ends[f-1], ends[f]). With ends 2, 2, 5, face 1 is empty and face 2 holds
    // points 2 to 4.
    uint32_t first = face == 0 ? 0 : ends[face - 1];
    return ShadowPoints(points() + first, ends[face] - first);
  }

 private:
  // The points follow the block; Float3 needs no more alignment than the ends.
  Float3* points() { return reinterpret_cast<Float3*>(this + 1); }
  const Float3* points() const { return reinterpret_cast<const Float3*>(this + 1); }

  uint32_t ends[6];
};
static_assert(alignof(Float3) <= alignof(uint32_t) && std::is_trivially_destructible<Float3>::value,
              "shadow points are placed right after the block's face ends");

void CubeZone::ShadowBlockDeleter::operator()(ShadowBlock* block) const {
  // Matches make: the header is destroyed in place and the raw storage is freed with the function
  // that allocated it.
  block->~ShadowBlock();
  ::operator delete(block);
}

CubeZone::CubeZone(int typeId, const Float3& zonePosition, const Float3& zoneSize)
    : id(typeId), position(zonePosition), size(zoneSize) {}

// Members start default (no block), so the assignment's reset has nothing to free here.
CubeZone::CubeZone(const CubeZone& other) { *this = other; }

CubeZone& CubeZone::operator=(const CubeZone& other) {
  if (this == &other) return *this;
  id = other.id;
  position = other.position;
  size = other.size;
  reserved = other.reserved;
  std::copy(other.faceFullyShadowed, other.faceFullyShadowed + 6, faceFullyShadowed);
  // Self-assignment returned early above; otherwise this reset would free the points that are
  // about to be copied.
  shadowBlock.reset();
  if (other.shadowBlock) {
    size_t counts[6];
    // The copy gets its own block with the same per-face counts, not a shared pointer.
    for (int face = 0; face < 6; ++face) counts[face] = other.shadowTriangles(face).size();
    shadowBlock.reset(ShadowBlock::make(counts, [&](int face, Float3* out) {
      for (const Float3& point : other.shadowTriangles(face)) new (out++) Float3(point);
    }));
  }
  return *this;
}

ShadowPoints CubeZone::shadowTriangles(int face) const {
  return shadowBlock ? shadowBlock->face(face) : ShadowPoints(nullptr, 0);
}

size_t CubeZone::shadowPointCount() const { return shadowBlock ? shadowBlock->pointCount() : 0; }

void CubeZone::setShadowTriangles(int face, const std::vector<Float3>& points) {
  std::vector<Float3> faces[6];
  // The faces share one allocation, so the whole block is rebuilt. The other five faces keep
  // copies of their current points.
  for (int f = 0; f < 6; ++f) faces[f] = f == face ? points : shadowTriangles(f).toVector();
  setShadowTriangles(faces);
}

void CubeZone::setShadowTriangles(const std::vector<Float3> (&faces)[6]) {
  size_t counts[6];
  for (int face = 0; face < 6; ++face) counts[face] = faces[face].size();
  // With every face empty no block is kept, so shadowTriangles gives empty spans and
  // shadowPointCount gives 0.
  if (std::all_of(counts, counts + 6, [](size_t count) { return count == 0; })) {
    shadowBlock.reset();
    return;
  }
  shadowBlock.reset(ShadowBlock::make(counts, [&](int face, Float3* out) {
    for (const Float3& point : faces[face]) new (out++) Float3(point);
  }));
}

bool CubeZone::hasFiniteBox() const { return allFinite(position, size); }

std::string CubeZone::typeIdProblem(int cubeTypeCount) const {
  return "cube type id " + std::to_string(id) + " is out of range (the world has " + std::to_string(cubeTypeCount) +
         " cube types)";
}

std::string CubeZone::describe() const { return "zone at " + text(position) + " of size " + text(size); }

std::string CubeZone::worldFileProblem(int cubeTypeCount) const {
  // Reports only the first failing reason, checked in this order: a non-finite box, then a side of
  // zero or less, then the type id.
  if (!hasFiniteBox()) return describe() + " is not a finite box";
  if (!isPossibleBox()) return describe() + " has a side of zero or less";
  if (!fitsWorldFile(cubeTypeCount)) return "zone at " + text(position) + ": " + typeIdProblem(cubeTypeCount);
  return "";
}

void CubeZone::read(BinaryReader& in, int cubeTypeCount) {
  // The record's offset, so a failure can point at its cause: the position at +0, the size at +12,
  // the type id at +24.
  uint64_t at = in.offset();
  const unsigned char* fixed = in.take(fixedRecordBytes, "zone record");
  position = float3At(fixed);
  size = float3At(fixed + 12);
  id = BinaryReader::int32At(fixed + 24);
  reserved = BinaryReader::int32At(fixed + 28);
  // The reason is worked out only when the zone is refused.
  if (!fitsWorldFile(cubeTypeCount)) {
    if (!hasFiniteBox()) in.fail(at, worldFileProblem(cubeTypeCount));
    if (!isPossibleBox()) in.fail(at + 12, worldFileProblem(cubeTypeCount));
    in.fail(at + 24, typeIdProblem(cubeTypeCount));
  }
  readShadowFaces(in);
}

// Refuses the first shadow point that is not finite, `at` being the offset of
// each face's first point.
static void refuseInfinitePoint(const BinaryReader& in, const unsigned char* const points[6],
                                const size_t counts[6], const uint64_t at[6]) {
  for (int face = 0; face < 6; ++face)
    for (size_t i = 0; i < counts[face]; ++i) {
      Float3 point = float3At(points[face] + i * pointBytes);
      if (!allFinite(point, point))
        in.fail(at[face] + i * pointBytes,
                std::string(shadowFaceNames[face]) + " shadow point " + text(point) + " is not finite");
    }
}

// The points of every face are found first, so that they go into one block.
void CubeZone::readShadowFaces(BinaryReader& in) {
  const unsigned char* points[6] = {};
  size_t counts[6];
  uint64_t pointsAt[6] = {};
  for (int face = 0; face < 6; ++face) {
    int32_t count = in.readInt32(shadowCountFields[face]);
    // -1 marks a fully shadowed face, and no points follow it.
    faceFullyShadowed[face] = count == fullyShadowedMark;
    counts[face] = 0;
    if (count == fullyShadowedMark || count == 0) continue;
    // The offset of the count just read, for messages about it.
    uint64_t at = in.offset() - 4;
    if (count < 0) in.fail(at, std::string(shadowCountFields[face]) + " " + std::to_string(count) + " is negative");
    // The product is taken in 64 bits, so even the largest count cannot overflow: a count of 1000
    // needs 12000 bytes.
    if (static_cast<uint64_t>(count) * pointBytes > in.bytesLeft())
      in.fail(at, std::string(shadowCountFields[face]) + " " + std::to_string(count) + " exceeds the " +
                      std::to_string(in.bytesLeft()) + " bytes left");
    counts[face] = static_cast<size_t>(count);
    pointsAt[face] = at + 4;
    // These pointers are read again after the loop, when the block is built.
    points[face] = in.take(counts[face] * pointBytes, "shadow points");
  }
  bool anyPoints = std::any_of(counts, counts + 6, [](size_t count) { return count > 0; });
  float zero = 0;  // the points' x - x, summed while they are copied: 0 unless one is not finite
  // With no points on any face the zone keeps no block.
  shadowBlock.reset(!anyPoints ? nullptr : ShadowBlock::make(counts, [&](int face, Float3* out) {
    for (size_t i = 0; i < counts[face]; ++i) {
      Float3 point = float3At(points[face] + i * pointBytes);
      zero += (point.x() - point.x()) + (point.y() - point.y()) + (point.z() - point.z());
      new (out + i) Float3(point);
    }
  }));
  // Only a non-finite sum pays for the second pass, which finds the failing point and its offset.
  if (zero != 0.f) refuseInfinitePoint(in, points, counts, pointsAt);
}

void CubeZone::write(BinaryWriter& out) const {
  // Writes the fields in the order read takes them.
  writeFloat3(out, position);
  writeFloat3(out, size);
  out.writeInt32(id);
  out.writeInt32(reserved);
  for (int face = 0; face < 6; ++face) {
    // A fully shadowed face writes only the mark. Any points the zone still holds for that face
    // are not saved.
    if (faceFullyShadowed[face]) {
      out.writeInt32(fullyShadowedMark);
      continue;
    }
    ShadowPoints points = shadowTriangles(face);
    out.writeInt32(static_cast<int32_t>(points.size()));
    for (const Float3& point : points) writeFloat3(out, point);
  }
}

bool CubeZone::containsPoint(const Float3& point, CubeTypeManager& types) const {
  CHECK(id >= 0);
  // A removed type contains nothing and is not marked used.
  if (!types.exists(id)) return false;
  CubeType& type = types[id];
  // operator[] skips getCubeType's check, which exists already did here. The type is marked used
  // even when it is not collidable.
  type.used = true;
  if (!type.collidable) return false;
  // Position (0, 0, 0) and size (2, 4, 2) give min (-1, -2, -1) and max (1, 2, 1).
  Float3 half = size * 0.5f;
  Float3 min = position - half;
  Float3 max = half + position;
  return min <= point && point <= max;
}

std::optional<float> CubeZone::topAt(float x, float z) const {
  Float3 half = size * 0.5f;
  Float3 min = position - half;
  Float3 max = position + half;
  // Strict on all four sides: with position (0, 5, 0) and size (2, 2, 2) the top is 6 for x and z
  // in (-1, 1), and an edge point such as x = 1 gives nothing.
  if (min.x() < x && x < max.x() && min.z() < z && z < max.z()) return max.y();
  return std::nullopt;
}
