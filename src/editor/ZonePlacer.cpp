/*
 * Converts between lattice points and world positions, and places cube zones and script objects in
 * the world table. placeZones puts its two corners in low/high order and asks boxProblem whether
 * the box is too long or would stretch the region table too far. It then walks every region the
 * box covers and gives each clipped piece to placeZone, which turns it into a centre and size for
 * the table. createCube rounds the script's numbers to lattice corners before calling placeZones,
 * and placeObjectOnGround finds its point through groundPoint. The region size is fixed at
 * construction; the cube edge is read from the table on each call.
 */
#include "ZonePlacer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>

#include "src/script/CustomObject.h"
#include "src/script/ScriptNumbers.h"
#include "src/world/CubeTypeManager.h"
#include "src/world/CubeZone.h"
#include "src/world/WorldIndexator.h"
#include "support/ClampToInt.h"
#include "support/FatalReport.h"

namespace {

// Indexed by axis 0, 1, 2 for the refusal messages.
const char* const axisNames[3] = {"x", "y", "z"};

// Formats a point as "(x, y, z)" for reports and refusal lines.
std::string text(const Int3& v) {
  std::ostringstream out;
  out << "(" << v.x() << ", " << v.y() << ", " << v.z() << ")";
  return out.str();
}

// Floor division, for lattice coordinates on both sides of 0.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// With componentMax, turns any two opposite corners into the low and high corner of the same box.
Int3 componentMin(const Int3& a, const Int3& b) {
  return Int3(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::min(a.z(), b.z()));
}
Int3 componentMax(const Int3& a, const Int3& b) {
  return Int3(std::max(a.x(), b.x()), std::max(a.y(), b.y()), std::max(a.z(), b.z()));
}

// True only for a box with some thickness on all three axes; a single shared coordinate makes it
// flat.
bool differOnEveryAxis(const Int3& a, const Int3& b) { return a.x() != b.x() && a.y() != b.y() && a.z() != b.z(); }

}  // namespace

// The region size must be positive, because floorDiv divides by it when boxes are cut at region
// borders.
ZonePlacer::ZonePlacer(WorldIndexator& worldTable, int cubesPerRegion)
    : table(worldTable), regionCubes(cubesPerRegion) {
  CHECK_MSG(cubesPerRegion > 0, "ZonePlacer : " + std::to_string(cubesPerRegion) + " cubes per region");
}

// Because trunc goes toward zero, negative points round up: with S = 2.5, point (3, -1, 0) gives
// (7, -2, 0).
Float3 ZonePlacer::worldPosition(const Int3& point) const {
  // Truncated in floating point: a far lattice point must not overflow int.
  const float s = table.sizeOneCube;
  return Float3(std::trunc(float(point.x()) * s), std::trunc(float(point.y()) * s), std::trunc(float(point.z()) * s));
}

// Divides in float, then widens to double so clampToInt can bound values far beyond int's range.
Int3 ZonePlacer::latticePoint(const Float3& position) const {
  const float s = table.sizeOneCube;
  return Int3(clampToInt(double(position.x() / s)), clampToInt(double(position.y() / s)),
              clampToInt(double(position.z() / s)));
}

// Checks the length limit first, then the region range; callers treat any non-empty text as a
// refusal.
std::string ZonePlacer::boxProblem(const Int3& lo, const Int3& hi) const {
  for (int axis = 0; axis < 3; ++axis) {
    // Computed in 64 bits, so a box from INT_MIN to INT_MAX yields its true length instead of
    // overflowing.
    const int64_t length = int64_t(hi[axis]) - lo[axis];
    if (length > maxCubesPerAxis)
      return "it is " + std::to_string(length) + " cubes long on " + axisNames[axis] + ", more than " +
             std::to_string(maxCubesPerAxis);
  }
  // The regions holding cubes: a high corner on a border adds no region.
  Int3 regionLo, regionHi;
  // Example with 16 cubes per region, lo = -5 and hi = 32: regionLo = floorDiv(-5, 16) = -1 and
  // regionHi = floorDiv(31, 16) = 1, so the border at 32 adds no region 2.
  for (int axis = 0; axis < 3; ++axis) {
    regionLo[axis] = int(floorDiv(lo[axis], regionCubes));
    regionHi[axis] = int(floorDiv(int64_t(hi[axis]) - 1, regionCubes));
  }
  // The regions are tested together with those the table already spans, since the table must hold
  // both.
  if (!tableCouldHold(regionLo, regionHi))
    return "its regions " + text(regionLo) + " to " + text(regionHi) + " lie beyond the region table's limits (" +
           std::to_string(WorldIndexator::maxRegionsPerAxis) + " regions on an axis, " +
           std::to_string(WorldIndexator::maxRegions) + " in all)";
  return "";
}

// On each axis, takes the union of the wanted range and the table's current range. Example: origin
// 0 and size 4 give regions 0 to 3, so a request for -2 to 1 spans -2 to 3, which is 6 regions.
// Each span must fit maxRegionsPerAxis and their product must fit maxRegions.
bool ZonePlacer::tableCouldHold(const Int3& regionLo, const Int3& regionHi) const {
  int64_t cells = 1;
  for (int axis = 0; axis < 3; ++axis) {
    const int64_t first = std::min<int64_t>(regionLo[axis], table.tableRegionOrigin[axis]);
    const int64_t last =
        std::max<int64_t>(regionHi[axis], int64_t(table.tableRegionOrigin[axis]) + table.tableRegionSize[axis] - 1);
    if (last - first + 1 > WorldIndexator::maxRegionsPerAxis) return false;
    cells *= last - first + 1;
  }
  return cells <= WorldIndexator::maxRegions;
}

bool ZonePlacer::placeZones(const Int3& a, const Int3& b, int cubeType) {
  const Int3 lo = componentMin(a, b), hi = componentMax(a, b);
  // A flat box is a fatal check here, so callers such as createCube filter flat corners out before
  // calling.
  CHECK_MSG(differOnEveryAxis(lo, hi), "ZonePlacer::placeZones : the corners " + text(a) + " and " + text(b) +
                                           " make a box of no thickness");
  // A refusal returns before any piece is placed, so a refused box never leaves part of itself in
  // the world.
  const std::string problem = boxProblem(lo, hi);
  if (!problem.empty()) {
    std::cout << "Placement refused: the box from " << text(lo) << " to " << text(hi) << " is not placed: "
              << problem << std::endl;
    return false;
  }
  // Each piece runs from lo or a region's low border to hi or the next
  // border; a high corner on a border leaves no piece beyond it.
  const int64_t r = regionCubes;
  Int3 first, last;
  for (int axis = 0; axis < 3; ++axis) {
    // The same region range that boxProblem has just accepted.
    first[axis] = int(floorDiv(lo[axis], r));
    last[axis] = int(floorDiv(int64_t(hi[axis]) - 1, r));
  }
  bool allPlaced = true;
  // Regions are visited with x outermost, then y, then z.
  for (int i = first.x(); i <= last.x(); ++i)
    for (int j = first.y(); j <= last.y(); ++j)
      for (int k = first.z(); k <= last.z(); ++k) {
        const Int3 region(i, j, k);
        Int3 pieceLo, pieceHi;
        for (int axis = 0; axis < 3; ++axis) {
          // Example with r = 16 and x from -5 to 32: regions -1, 0 and 1 give the pieces [-5, 0],
          // [0, 16] and [16, 32], so neighbouring pieces share their border coordinate.
          pieceLo[axis] = region[axis] == first[axis] ? lo[axis] : int(region[axis] * r);
          pieceHi[axis] = region[axis] == last[axis] ? hi[axis] : int((region[axis] + 1) * r);
        }
        // placeZone is called before the &&, so one refused piece does not keep the rest from
        // being placed.
        allPlaced = placeZone(pieceLo, pieceHi, cubeType) && allPlaced;
      }
  return allPlaced;
}

bool ZonePlacer::placeZone(const Int3& c1, const Int3& c2, int cubeType) {
  const Int3 positionMin = componentMin(c1, c2), positionMax = componentMax(c1, c2);
  CHECK(positionMin.x() != positionMax.x() && positionMin.y() != positionMax.y() &&
        positionMin.z() != positionMax.z());
  // The size comes from the lattice difference, not from the difference of two truncated
  // positions. With S = 2, min (0, 0, 0) and max (3, 1, 1), size is (6, 2, 2) and the centre is
  // (3, 1, 1).
  const Float3 size = worldPosition(positionMax - positionMin);
  const Float3 centre = worldPosition(positionMin) + size * 0.5f;
  // The result is whatever the table's addCubeZone answers.
  return table.addCubeZone(CubeZone(cubeType, centre, size));
}

bool ZonePlacer::placeObject(const Int3& point, int objectType, int objectTypeCount) {
  // Valid types run from 0 to objectTypeCount - 1.
  if (objectType < 0 || objectType >= objectTypeCount) {
    std::cout << "Placement refused: script object type " << objectType << " does not exist (the game has "
              << objectTypeCount << ")" << std::endl;
    return false;
  }
  return table.addObject(CustomObject(worldPosition(point), objectType));
}

// Samples the ground half a cube away on x and z in four directions and keeps the highest height.
// If no sample rises above float's lowest value, the column counts as having no ground.
bool ZonePlacer::groundPoint(int x, int z, Int3& point) const {
  const Float3 column = worldPosition(Int3(x, 0, z));
  const float half = table.sizeOneCube * 0.5f;
  const float none = std::numeric_limits<float>::lowest();
  float ground = none;
  for (float dx : {-half, half})
    for (float dz : {-half, half}) ground = std::max(ground, table.groundHeight(column.x() + dx, column.z() + dz));
  if (ground == none) return false;
  // x and z are already lattice positions, so only the height is really snapped.
  point = latticePoint(Float3(column.x(), ground, column.z()));
  return true;
}

bool ZonePlacer::placeObjectOnGround(int x, int z, int objectType, int objectTypeCount) {
  Int3 point;
  // The && skips placeObject when the column has no ground.
  return groundPoint(x, z, point) && placeObject(point, objectType, objectTypeCount);
}

void ZonePlacer::checkScriptCubeType(int cubeType) const {
  CHECK_MSG(table.cubeTypes.exists(cubeType), "createCube: cube type " + std::to_string(cubeType) +
                                                  " does not exist (there are " +
                                                  std::to_string(table.cubeTypes.count()) + ")");
}

// The cube type is checked first, so a missing type ends the program even when the corners are
// also bad. Ties round to even, so 2.5 gives 2 and 3.5 gives 4; values outside int's range or not
// finite are refused.
bool ZonePlacer::createCube(const double first[3], const double second[3], int cubeType) {
  checkScriptCubeType(cubeType);
  Int3 a, b;
  for (int axis = 0; axis < 3; ++axis) {
    int64_t rounded[2];
    const double given[2] = {first[axis], second[axis]};
    for (int corner = 0; corner < 2; ++corner)
      if (!roundToInteger(given[corner], Rounding::NearestEven, INT_MIN, INT_MAX, rounded[corner])) {
        std::cout << "createCube: corner " << axisNames[axis] << " " << numberText(given[corner])
                  << " is not a finite lattice coordinate; no cube is created" << std::endl;
        return false;
      }
    a[axis] = int(rounded[0]);
    b[axis] = int(rounded[1]);
  }
  // Flat corners return false quietly here, before placeZones, whose check would otherwise end the
  // program.
  if (!differOnEveryAxis(a, b)) return false;
  return placeZones(a, b, cubeType);
}
