/*
 * Keeps the world's cube zones and objects in a table of regions: a box of region coordinates
 * given by tableRegionOrigin and tableRegionSize, with one owned WorldRegion per cell, stored with
 * x varying fastest. A position maps to a region by flooring by sizeOneRegion, and to a table
 * index by subtracting the origin. Placements find a home region for a box, grow the table when
 * that region lies outside it, and mark the touched regions changed. write and read share one
 * format: the shape, then each cell's zones and objects in the same loop order. Shadows are
 * computed a column at a time, and the optional progress callback reports each cell while loading
 * and freeing.
 */
#include "WorldIndexator.h"

#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>

#include "CubeTypeManager.h"
#include "CubeZoneStaticShadows.h"
#include "support/BinaryReader.h"
#include "support/BinaryWriter.h"
#include "support/FatalReport.h"

WorldIndexator* worldIndexator = nullptr;

namespace {

// Region indices are clamped to this magnitude (and a NaN coordinate lands on
// it), far beyond the table's limits, so every position has an index.
const float regionIndexLimit = 1 << 30;

// A corner may poke this far into the next region and still count as inside.
const float borderTolerance[3] = {-0.01f, 0.0f, 0.01f};

// Where the light of a region's shadows stands, from the region's centre.
const Float3 shadowLightOffset(-3000.f, 10000.f, -3000.f);

// The smallest cell of a world file: two empty records of count and extension length.
const long long minCellBytes = 16;

// With region size 100, position -0.5 gives -1 and 250 gives 2. A NaN or +infinity lands on the
// positive limit and -infinity on the negative one.
int regionCoordinate(float position, float sizeOneRegion) {
  float index = std::floor(position / sizeOneRegion);
  if (std::isnan(index) || index > regionIndexLimit) return static_cast<int>(regionIndexLimit);
  if (index < -regionIndexLimit) return -static_cast<int>(regionIndexLimit);
  return static_cast<int>(index);
}

std::string text(const Int3& v) {
  std::ostringstream out;
  out << "(" << v.x() << ", " << v.y() << ", " << v.z() << ")";
  return out.str();
}

// Separate statements fix the reading order x, y, z; as arguments of one call the three reads
// could run in any order.
Int3 readInt3(BinaryReader& in, const char* what) {
  int x = in.readInt32(what);
  int y = in.readInt32(what);
  int z = in.readInt32(what);
  return Int3(x, y, z);
}

const Float3& positionOf(const CubeZone& zone) { return zone.position; }
const Float3& positionOf(const std::shared_ptr<CustomObject>& object) { return object->position; }

// Index of the nearest element to `position`; ties go to the later one.
template <typename Element>
size_t nearestIndex(const std::vector<Element>& elements, const Float3& position) {
  // Because the comparison is <=, a tie moves best to the later element. An empty vector yields 0,
  // so callers check for emptiness first.
  size_t best = 0;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < elements.size(); ++i) {
    float distance = (positionOf(elements[i]) - position).length();
    if (distance <= bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

WorldIndexator::WorldIndexator(CubeTypeManager& types, float parSizeOneRegion, float parSizeOneCube)
    : cubeTypes(types), sizeOneRegion(parSizeOneRegion), sizeOneCube(parSizeOneCube) {
  // regionCoordinate divides by the region size, so both sizes must be positive.
  CHECK(parSizeOneRegion > 0.f);
  CHECK(parSizeOneCube > 0.f);
  resetTable();
}

WorldIndexator::~WorldIndexator() { freeRegions(); }

// x varies fastest, then y, then z: with size (2, 2, 2), cell (1, 0, 1) is 1 + 2 * (0 + 2 * 1) =
// 5.
size_t WorldIndexator::cellIndex(const Int3& t, const Int3& size) {
  return static_cast<size_t>(t.x()) +
         static_cast<size_t>(size.x()) * (static_cast<size_t>(t.y()) + static_cast<size_t>(size.y()) * t.z());
}

bool WorldIndexator::isInTable(const Int3& tableIndex) const {
  return tableIndex >= Int3(0, 0, 0) && tableIndex < tableRegionSize;
}

WorldRegion& WorldIndexator::getRegion(const Int3& posIndex) {
  CHECK(posIndex >= Int3(0,0,0) && posIndex < tableRegionSize);
  WorldRegion* wr = tableRegions[cellIndex(posIndex, tableRegionSize)].get();
  CHECK(wr);
  return *wr;
}

Int3 WorldIndexator::regionOf(const Float3& position) const {
  return Int3(regionCoordinate(position.x(), sizeOneRegion), regionCoordinate(position.y(), sizeOneRegion),
              regionCoordinate(position.z(), sizeOneRegion));
}

// With origin (-1, -1, -1), region (0, 0, 0) has table index (1, 1, 1).
Int3 WorldIndexator::regionIndexOf(const Float3& position) const { return regionOf(position) - tableRegionOrigin; }

// Example with region size 100: a box from x = 90 to 100 has corners in regions 0 and 1. Shifting
// the high corner by -0.01 brings it to 99.99, inside region 0, so the box belongs to region 0.
// Each corner tries all 27 offset combinations, and one match is enough.
bool WorldIndexator::homeRegionOf(const Float3& centre, const Float3& size, Int3& regionIndex) const {
  Float3 lo = centre - size * 0.5f;
  Float3 hi = size * 0.5f + centre;
  Int3 a = regionOf(lo);
  Int3 b = regionOf(hi);
  // A box that pokes at most 0.01 into the next region belongs to the region
  // of its other corner.
  auto toleratedIn = [&](const Float3& corner, const Int3& region) {
    for (float ox : borderTolerance)
      for (float oy : borderTolerance)
        for (float oz : borderTolerance)
          if (regionOf(corner + Float3(ox, oy, oz)) == region) return true;
    return false;
  };
  // The low corner's region wins when both corners could qualify; a box that spans regions beyond
  // the tolerance is refused.
  if (a == b || toleratedIn(hi, a)) {
    regionIndex = a;
  } else if (toleratedIn(lo, b)) {
    regionIndex = b;
  } else {
    return false;
  }
  return true;
}

bool WorldIndexator::findRegionForBox(const Float3& centre, const Float3& size, Int3& tableIndex) {
  Int3 chosen;
  if (!homeRegionOf(centre, size, chosen)) return false;
  chosen -= tableRegionOrigin;
  if (!isInTable(chosen)) {
    Int3 lowEndGrowth;
    if (!ensureInTable(chosen + tableRegionOrigin, &lowEndGrowth)) return false;
    // Growth at the low end moves the origin down by lowEndGrowth, which is zero or negative, so
    // the index shifts up. With origin -1, region -3 gives chosen -2; the table grows by 2, the
    // origin becomes -3, and the index becomes 0.
    chosen -= lowEndGrowth;
  }
  tableIndex = chosen;
  return true;
}

bool WorldIndexator::withinLimits(const long long size[3]) {
  long long cells = 1;
  for (int axis = 0; axis < 3; ++axis) {
    // An axis over its limit refuses before the product is formed, so every factor multiplied is
    // at most maxRegionsPerAxis.
    if (size[axis] > maxRegionsPerAxis) return false;
    cells *= size[axis];
  }
  return cells <= maxRegions;
}

bool WorldIndexator::ensureInTable(const Int3& regionIndex, Int3* lowEndGrowth) {
  Int3 d = regionIndex - tableRegionOrigin;
  Int3 modMax, modMin;
  long long newSize[3];
  for (int axis = 0; axis < 3; ++axis) {
    // On one axis with origin -1 and size 2 (regions -1 and 0): region 3 gives d = 4, modMax = 3
    // and new size 5, covering -1 to 3. Region -3 gives d = -2, modMin = -2 and new size 4,
    // covering -3 to 0.
    modMax[axis] = d[axis] >= tableRegionSize[axis] ? d[axis] - tableRegionSize[axis] + 1 : 0;
    modMin[axis] = d[axis] < 0 ? d[axis] : 0;
    newSize[axis] = static_cast<long long>(tableRegionSize[axis]) - modMin[axis] + modMax[axis];
  }
  CHECK(modMin <= Int3(0,0,0));
  if (!withinLimits(newSize)) {
    std::cout << "Placement refused: region " << text(regionIndex) << " lies beyond the region table's limits ("
              << maxRegionsPerAxis << " regions on an axis, " << maxRegions << " in all)" << std::endl;
    return false;
  }
  resize(modMin, modMax);
  if (lowEndGrowth != nullptr) *lowEndGrowth = modMin;
  return true;
}

// A negative lowEndChange grows the low end and a positive one cuts it; farEndChange adds cells at
// the far end. Each old cell moves to its index minus lowEndChange, and every kept region is
// marked changed. Callers only cut empty cells: fitToContent's bounds include every non-empty
// cell, and read only grows the reset table.
void WorldIndexator::resize(const Int3& lowEndChange, const Int3& farEndChange) {
  Int3 newSize = tableRegionSize - lowEndChange + farEndChange;
  std::vector<std::unique_ptr<WorldRegion>> fresh(static_cast<size_t>(newSize.x()) * newSize.y() * newSize.z());
  for (int i = 0; i < tableRegionSize.x(); ++i)
    for (int j = 0; j < tableRegionSize.y(); ++j)
      for (int k = 0; k < tableRegionSize.z(); ++k) {
        Int3 target = Int3(i, j, k) - lowEndChange;
        if (!(target >= Int3(0, 0, 0) && target < newSize)) continue;  // only empty regions are cut away
        std::unique_ptr<WorldRegion>& region = tableRegions[cellIndex(Int3(i, j, k), tableRegionSize)];
        region->changed();
        fresh[cellIndex(target, newSize)] = std::move(region);
      }
  for (std::unique_ptr<WorldRegion>& cell : fresh)
    if (!cell) cell.reset(new WorldRegion);
  tableRegions.swap(fresh);
  tableRegionOrigin += lowEndChange;
  tableRegionSize = newSize;
}

bool WorldIndexator::addCubeZone(const CubeZone& zone) {
  // A zone that the world file could not encode with the current cube type count is refused before
  // any table growth.
  if (!zone.fitsWorldFile(cubeTypes.count())) {
    std::cout << "Placement refused: " << zone.worldFileProblem(cubeTypes.count()) << std::endl;
    return false;
  }
  Int3 tableIndex;
  if (!findRegionForBox(zone.position, zone.size, tableIndex)) return false;
  WorldRegion& region = getRegion(tableIndex);
  region.changed();
  region.cubeZones.push_back(zone);
  return true;
}

bool WorldIndexator::findRegionForObject(const CustomObject& object, Int3& tableIndex) {
  if (!objectFitsWorldFile(object)) {
    std::cout << "Placement refused: " << objectWorldFileProblem(object) << std::endl;
    return false;
  }
  // An object counts as a box of size zero at its position.
  return findRegionForBox(object.position, Float3(0, 0, 0), tableIndex);
}

bool WorldIndexator::addObject(std::shared_ptr<CustomObject> object) {
  Int3 tableIndex;
  if (!findRegionForObject(*object, tableIndex)) return false;
  WorldRegion& region = getRegion(tableIndex);
  region.changed();
  // filedPosition records where the object was filed. The one-argument refileObject finds the
  // holding region through it, since position may have moved since then.
  object->filedPosition = object->position;
  region.objects.push_back(std::move(object));
  return true;
}

bool WorldIndexator::refileObject(WorldRegion& from, const std::shared_ptr<CustomObject>& object) {
  // The target first: a refused move leaves the object where it was. Growing
  // the table keeps `from` where it is.
  Int3 tableIndex;
  if (!findRegionForObject(*object, tableIndex)) return false;
  std::shared_ptr<CustomObject> held = object;  // `object` may be the very element removed
  CHECK_MSG(from.removeObject(held.get()), "WorldIndexator::refileObject : the object is not in the region given");
  WorldRegion& to = getRegion(tableIndex);
  to.changed();
  held->filedPosition = held->position;
  to.objects.push_back(std::move(held));
  return true;
}

bool WorldIndexator::refileObject(const std::shared_ptr<CustomObject>& object) {
  // filedPosition always names a region that holds the object; addObject, refileObject and
  // keepFiledIn set it so.
  const Int3 home = regionIndexOf(object->filedPosition);
  CHECK_MSG(isInTable(home), "WorldIndexator::refileObject : the object's region " + text(home + tableRegionOrigin) +
                                 " lies outside the table");
  return refileObject(getRegion(home), object);
}

bool WorldIndexator::removeAt(const Float3& position) {
  Int3 tableIndex = regionIndexOf(position);
  if (!isInTable(tableIndex)) return false;
  WorldRegion& region = getRegion(tableIndex);
  // The region is marked changed before the search, so it is marked even when nothing matches
  // exactly.
  region.changed();
  for (auto it = region.cubeZones.begin(); it != region.cubeZones.end(); ++it)
    if (it->position == position) {
      region.cubeZones.erase(it);
      return true;
    }
  for (auto it = region.objects.begin(); it != region.objects.end(); ++it)
    if ((*it)->position == position) {
      region.objects.erase(it);
      return true;
    }
  return false;
}

bool WorldIndexator::removeNearest(const Float3& position) {
  Int3 tableIndex = regionIndexOf(position);
  if (!isInTable(tableIndex)) return false;
  WorldRegion& region = getRegion(tableIndex);
  region.changed();
  // Cube zones take precedence over objects whatever their distances, and only the one region
  // containing position is searched.
  if (!region.cubeZones.empty()) {
    region.cubeZones.erase(region.cubeZones.begin() + nearestIndex(region.cubeZones, position));
    return true;
  }
  if (!region.objects.empty()) {
    region.objects.erase(region.objects.begin() + nearestIndex(region.objects, position));
    return true;
  }
  return false;
}

void WorldIndexator::clearRegionAt(const Float3& position) {
  Int3 tableIndex = regionIndexOf(position);
  if (!isInTable(tableIndex)) return;
  WorldRegion& region = getRegion(tableIndex);
  region.changed();
  region.cubeZones.clear();
  region.objects.clear();
}

bool WorldIndexator::isCollidingPoint(const Float3& position) {
  Int3 tableIndex = regionIndexOf(position);
  if (!isInTable(tableIndex)) return false;
  // Only the point's own region and its cube zones are tested; objects never collide here.
  for (const CubeZone& zone : getRegion(tableIndex).cubeZones)
    if (zone.containsPoint(position, cubeTypes)) return true;
  return false;
}

float WorldIndexator::groundHeight(float x, float z) const {
  Int3 column = regionIndexOf(Float3(x, 0.f, z));
  bool inTable = column.x() >= 0 && column.x() < tableRegionSize.x() && column.z() >= 0 &&
                 column.z() < tableRegionSize.z();
  // Only x and z count. Layers are scanned from the top down, and the first layer with a zone
  // reporting a top at (x, z) returns its highest top. Outside the table, or when no zone reports
  // a top, the result is the lowest float.
  for (int y = tableRegionSize.y() - 1; inTable && y >= 0; --y) {
    std::optional<float> highest;
    for (const CubeZone& zone : tableRegions[cellIndex(Int3(column.x(), y, column.z()), tableRegionSize)]->cubeZones) {
      std::optional<float> top = zone.topAt(x, z);
      if (top && (!highest || *top > *highest)) highest = top;
    }
    if (highest) return *highest;
  }
  return std::numeric_limits<float>::lowest();
}

bool WorldIndexator::zonesUseCubeType(int typeId) const {
  for (const std::unique_ptr<WorldRegion>& region : tableRegions)
    for (const CubeZone& zone : region->cubeZones)
      if (zone.id == typeId) return true;
  return false;
}

void WorldIndexator::fitToContent() {
  // Starting lo at -1 and hi at 0 keeps regions -1 and 0 on every axis, as readTableShape requires
  // of a saved table.
  Int3 lo(-1, -1, -1), hi(0, 0, 0);
  for (int i = 0; i < tableRegionSize.x(); ++i)
    for (int j = 0; j < tableRegionSize.y(); ++j)
      for (int k = 0; k < tableRegionSize.z(); ++k) {
        if (tableRegions[cellIndex(Int3(i, j, k), tableRegionSize)]->isEmpty()) continue;
        Int3 r = Int3(i, j, k) + tableRegionOrigin;
        for (int axis = 0; axis < 3; ++axis) {
          lo[axis] = std::min(lo[axis], r[axis]);
          hi[axis] = std::max(hi[axis], r[axis]);
        }
      }
  // Example: origin (-1, -1, -1), size (6, 2, 2), and region (3, 0, 0) the only non-empty one. lo
  // stays -1 and hi becomes (3, 0, 0), so resize gets (0, 0, 0) and (-1, 0, 0), and the x size
  // drops to 5, covering -1 to 3.
  resize(lo - tableRegionOrigin, hi - tableRegionOrigin + Int3(1, 1, 1) - tableRegionSize);
}

void WorldIndexator::dropAllMeshes() {
  for (std::unique_ptr<WorldRegion>& region : tableRegions) region->changed();
}

void WorldIndexator::freeRegions() {
  // Cells are freed one by one only to report progress. reset leaves null entries, so
  // tableRegions.size() stays the full cell count and the report counts from 1 up to it.
  if (progress && !tableRegions.empty()) {
    size_t done = 0;
    for (int i = 0; i < tableRegionSize.x(); ++i)
      for (int j = 0; j < tableRegionSize.y(); ++j)
        for (int k = 0; k < tableRegionSize.z(); ++k) {
          tableRegions[cellIndex(Int3(i, j, k), tableRegionSize)].reset();
          progress(TableWork::Freeing, ++done, tableRegions.size());
        }
  }
  tableRegions.clear();
}

void WorldIndexator::resetTable() {
  freeRegions();
  tableRegionOrigin = Int3(-1, -1, -1);
  tableRegionSize = Int3(2, 2, 2);
  // Eight cells form the 2 x 2 x 2 table covering regions -1 and 0 on every axis.
  for (int cell = 0; cell < 8; ++cell) tableRegions.emplace_back(new WorldRegion);
}

void WorldIndexator::write(BinaryWriter& out) const {
  // The layout is the origin then the size, as six 32-bit integers, followed by each cell's zones
  // and objects in the same i, j, k loop order that read uses.
  for (const Int3* v : {&tableRegionOrigin, &tableRegionSize})
    for (int axis = 0; axis < 3; ++axis) out.writeInt32((*v)[axis]);
  for (int i = 0; i < tableRegionSize.x(); ++i)
    for (int j = 0; j < tableRegionSize.y(); ++j)
      for (int k = 0; k < tableRegionSize.z(); ++k) {
        const WorldRegion& region = *tableRegions[cellIndex(Int3(i, j, k), tableRegionSize)];
        region.writeZones(out);
        region.writeObjects(out);
      }
}

void WorldIndexator::readTableShape(BinaryReader& in, Int3& origin, Int3& size) {
  uint64_t at = in.offset();
  origin = readInt3(in, "region table origin");
  size = readInt3(in, "region table size");
  long long sizes[3];
  for (int axis = 0; axis < 3; ++axis) {
    sizes[axis] = size[axis];
    // A table always reaches from its origin (at most -1) past region 0.
    if (origin[axis] > -1 || static_cast<long long>(origin[axis]) + size[axis] < 1)
      in.fail(at, "region table at origin " + text(origin) + " with size " + text(size) +
                      " does not cover regions -1 and 0 on every axis");
  }
  // The offset at + 12 points past the origin's three 32-bit integers, to the size.
  if (!withinLimits(sizes))
    in.fail(at + 12, "region table size " + text(size) + " exceeds the limits of " +
                         std::to_string(maxRegionsPerAxis) + " regions on an axis and " +
                         std::to_string(maxRegions) + " in all");
  long long cells = sizes[0] * sizes[1] * sizes[2];  // at most maxRegions now
  // Each cell takes at least 16 bytes, so a table of 1000 regions needs 16000 bytes left. An
  // oversized shape is refused before any table is allocated.
  if (static_cast<uint64_t>(cells * minCellBytes) > in.bytesLeft())
    in.fail(at + 12, "region table of " + std::to_string(cells) + " regions exceeds the " +
                         std::to_string(in.bytesLeft()) + " bytes left");
}

bool WorldIndexator::fitsByTolerance(const CubeZone& zone, const Int3& regionIndex, std::string& problem) const {
  Int3 home;
  // A zone fits only if homeRegionOf picks exactly the region that holds it; otherwise problem
  // names the zone and the region.
  if (homeRegionOf(zone.position, zone.size, home) && home == regionIndex) return true;
  problem = zone.describe() + " does not fit in region " + text(regionIndex) + ", which holds it";
  return false;
}

void WorldIndexator::keepFiledIn(WorldRegion& region, const Int3& regionIndex) const {
  // Older builds saved objects that a script had moved out of their region
  // without filing them again; they stay where the file put them until they
  // move, and their filed point must be one of the region that holds them.
  const Float3 centre = (Float3(float(regionIndex.x()), float(regionIndex.y()), float(regionIndex.z())) +
                         Float3(0.5f, 0.5f, 0.5f)) *
                        sizeOneRegion;
  // Only objects lying outside their region have their filed point moved, to the region's centre:
  // region (1, 0, -1) with size 100 gives (150, 50, -50).
  for (const std::shared_ptr<CustomObject>& object : region.objects)
    if (regionOf(object->position) != regionIndex) object->filedPosition = centre;
}

void WorldIndexator::read(BinaryReader& in) {
  resetTable();
  Int3 origin, size;
  readTableShape(in, origin, size);
  // After reset the origin is -1 and the size 2. An accepted shape has origin at most -1 and
  // origin + size at least 1, so both changes only grow the table, which then has exactly the
  // file's origin and size.
  resize(origin - tableRegionOrigin, origin + size - (tableRegionOrigin + tableRegionSize));
  int cubeTypeCount = cubeTypes.count();
  size_t done = 0;
  for (int i = 0; i < size.x(); ++i)
    for (int j = 0; j < size.y(); ++j)
      for (int k = 0; k < size.z(); ++k) {
        WorldRegion& region = *tableRegions[cellIndex(Int3(i, j, k), tableRegionSize)];
        const Int3 regionIndex = Int3(i, j, k) + origin;
        region.readZones(in, cubeTypeCount,
                         [&](const CubeZone& zone, std::string& problem) { return fitsIn(zone, regionIndex, problem); });
        region.readObjects(in);
        keepFiledIn(region, regionIndex);
        // Progress counts from 1 up to the cell count.
        if (progress) progress(TableWork::Loading, ++done, tableRegions.size());
      }
}

std::string WorldIndexator::worldFileProblem() const {
  for (int i = 0; i < tableRegionSize.x(); ++i)
    for (int j = 0; j < tableRegionSize.y(); ++j)
      for (int k = 0; k < tableRegionSize.z(); ++k) {
        const WorldRegion& region = *tableRegions[cellIndex(Int3(i, j, k), tableRegionSize)];
        std::string problem = region.worldFileProblem(cubeTypes.count());
        for (const CubeZone& zone : region.cubeZones)
          if (problem.empty()) fitsIn(zone, Int3(i, j, k) + tableRegionOrigin, problem);
        if (!problem.empty()) return problem;
      }
  return "";
}

std::vector<const CubeZone*> WorldIndexator::shadowCastersOfColumn(int x, int z) const {
  std::vector<const CubeZone*> casters;
  // Zones of the column and of its -x and -z neighbours over every layer are gathered; neighbours
  // outside the table, as at x = 0, are skipped.
  for (int y = 0; y < tableRegionSize.y(); ++y)
    for (Int3 cell : {Int3(x, y, z), Int3(x - 1, y, z), Int3(x, y, z - 1)})
      if (isInTable(cell))
        for (const CubeZone& zone : tableRegions[cellIndex(cell, tableRegionSize)]->cubeZones) casters.push_back(&zone);
  return casters;
}

Float3 WorldIndexator::shadowLightOf(const Int3& tableIndex) const {
  Float3 centre;
  for (int axis = 0; axis < 3; ++axis)
    centre[axis] = (static_cast<float>(tableRegionOrigin[axis] + tableIndex[axis]) + 0.5f) * sizeOneRegion;
  return centre + shadowLightOffset;
}

void WorldIndexator::computeRegionShadows(WorldRegion& region, const ShadowCasterGrid& casters, const Float3& light) {
  region.changed();
  CubeZoneStaticShadows shadows(casters, light);
  for (CubeZone& zone : region.cubeZones) {
    // One "=" is printed per zone, as a console progress trace.
    std::cout << "=" << std::flush;
    shadows.computeStaticShadows(zone);
  }
}

void WorldIndexator::computeAllShadows() {
  std::cout << "Calculating shadows ... please wait ... (size=" << tableRegionSize << ")" << std::endl;
  for (int x = 0; x < tableRegionSize.x(); ++x)
    for (int z = 0; z < tableRegionSize.z(); ++z) {
      // The caster grid is built once per column and reused for every layer in it.
      ShadowCasterGrid casters(shadowCastersOfColumn(x, z), cubeTypes);
      for (int y = 0; y < tableRegionSize.y(); ++y) {
        std::cout << "Region " << x << "x" << y << "x" << z << " ";
        computeRegionShadows(getRegion(Int3(x, y, z)), casters, shadowLightOf(Int3(x, y, z)));
        std::cout << std::endl;
      }
    }
  std::cout << "... calculating shadows done." << std::endl;
}

bool WorldIndexator::computeShadowsAt(const Float3& position) {
  Int3 index = regionIndexOf(position);
  // A position outside the table is reported and left alone; the table is not grown for shadows.
  if (!isInTable(index)) {
    std::cout << "Shadows not calculated: (" << position.x() << ", " << position.y() << ", " << position.z()
              << ") lies outside the region table" << std::endl;
    return false;
  }
  std::cout << "Calculating shadows for region " << index.x() << "x" << index.y() << "x" << index.z() << ":"
            << std::endl;
  ShadowCasterGrid casters(shadowCastersOfColumn(index.x(), index.z()), cubeTypes);
  computeRegionShadows(getRegion(index), casters, shadowLightOf(index));
  std::cout << std::endl << "Calculating shadows done." << std::endl;
  return true;
}
