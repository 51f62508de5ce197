#pragma once
// The region table: world space cut into equal cubic regions, each holding
// the zones and script objects that lie in it. The table is a dense 3D array
// that grows on demand in any direction (within fixed limits) and can be
// fitted to its content.
//
// A table index (i, j, k) counts from the table's first cell; a region index
// is absolute: table index + tableRegionOrigin. Region r spans
// [r * sizeOneRegion, (r + 1) * sizeOneRegion) on each axis.
//
// Regions are held by pointer: a reference to a region stays valid while the
// table grows or shrinks around it, until the table is reset or read again.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WorldRegion.h"
#include "support/BasicVector.h"

class BinaryReader;
class BinaryWriter;
class CubeTypeManager;
class ShadowCasterGrid;

// What the table is doing when it reports its progress.
enum class TableWork { Loading, Freeing };
// Called after every cell read or freed, in file order (i outermost, k
// innermost), with the cells handled so far and the cells in all; the
// loading screen is drawn from it.
typedef std::function<void(TableWork work, size_t cellsDone, size_t cellCount)> TableProgress;

class WorldIndexator {
 public:
  // Limits of the table, so that a placement far away cannot allocate
  // billions of regions: regions on one axis, and regions in all.
  static constexpr int maxRegionsPerAxis = 4096;
  static constexpr int maxRegions = 1 << 20;

  // The zones' types are looked up in `cubeTypes`, which must outlive the table.
  WorldIndexator(CubeTypeManager& cubeTypes, float parSizeOneRegion, float parSizeOneCube);
  // Frees every region, reporting through `progress`.
  ~WorldIndexator();
  WorldIndexator(const WorldIndexator&) = delete;
  WorldIndexator& operator=(const WorldIndexator&) = delete;

  // The region at a table index, which must lie inside the table.
  WorldRegion& getRegion(const Int3& posIndex);
  bool isInTable(const Int3& tableIndex) const;
  // The table index of the region holding a world position (may lie outside
  // the table).
  Int3 regionIndexOf(const Float3& position) const;
  // The table index of the one region that holds the box, growing the table
  // to reach it; false when the box spans two regions or lies beyond the
  // table's limits.
  bool findRegionForBox(const Float3& centre, const Float3& size, Int3& tableIndex);
  // The region index (not the table index) of the one region that holds the
  // box, a corner poking up to 0.01 into the next region allowed; false when
  // the box spans two regions. The table is not changed.
  bool homeRegionOf(const Float3& centre, const Float3& size, Int3& regionIndex) const;
  // Whether both corners of a box of positive size lie in the region of
  // index `regionIndex`, found as homeRegionOf finds them: the quick answer
  // for almost every zone read.
  bool cornersIn(const Float3& centre, const Float3& size, const Int3& regionIndex) const {
    for (int axis = 0; axis < 3; ++axis) {
      float half = size[axis] * 0.5f;
      float lo = (centre[axis] - half) / sizeOneRegion, hi = (half + centre[axis]) / sizeOneRegion;
      float r = static_cast<float>(regionIndex[axis]);
      if (!(r <= lo && hi < r + 1)) return false;  // floor(q) is r exactly when r <= q < r + 1; NaN fails
    }
    return true;
  }

  // Files a zone into its region. False when the zone spans two regions; false
  // with a line on standard output when it lies beyond the table's limits or
  // could not be written to a world file (its type does not exist, its box is
  // not finite).
  bool addCubeZone(const CubeZone& zone);
  // Files an object into the region of its position, the object keeping its
  // identity. False, with a line, when it lies beyond the table's limits or
  // could not be written to a world file (its type is out of range).
  bool addObject(std::shared_ptr<CustomObject> object);
  bool addObject(const CustomObject& object) { return addObject(std::make_shared<CustomObject>(object)); }
  // Moves an object of `from` whose position changed to the end of the list
  // of the region of its new position (which may be `from`), keeping its
  // identity. False, leaving it where it was, when the new position is
  // refused as addObject refuses it.
  bool refileObject(WorldRegion& from, const std::shared_ptr<CustomObject>& object);
  // The same for an object moved away from its filedPosition, taken from
  // the region that holds that point.
  bool refileObject(const std::shared_ptr<CustomObject>& object);
  // Removes the zone, else the object, placed exactly at `position`.
  bool removeAt(const Float3& position);
  // Removes the zone, else the object, nearest to `position` in its region.
  bool removeNearest(const Float3& position);
  void clearRegionAt(const Float3& position);
  // True when a zone of the position's own region contains it; marks the
  // types of the zones it asks.
  bool isCollidingPoint(const Float3& position);
  // The highest zone top above (x, z), or the lowest float when there is none.
  float groundHeight(float x, float z) const;
  // Whether any zone of the table is of cube type `typeId`.
  bool zonesUseCubeType(int typeId) const;

  // Grows the table so that it holds region index `regionIndex`; the growth
  // at the low end (not positive) goes to `lowEndGrowth`. False, with a line
  // on standard output, when the table would exceed its limits.
  bool ensureInTable(const Int3& regionIndex, Int3* lowEndGrowth = nullptr);
  // Shrinks or grows the table to cover exactly its non-empty regions and
  // region indices -1 and 0 on every axis.
  void fitToContent();
  // Marks every region changed, so that every mesh is rebuilt.
  void dropAllMeshes();
  // Frees every region (reporting through `progress`) and makes a fresh
  // table of 2 x 2 x 2 empty regions at origin (-1, -1, -1).
  void resetTable();

  // Static shadows of every zone of every region, against the zones of the
  // region's column and of the columns at -x and -z (the light always comes
  // from -x, +y, -z), the light at the region's centre + (-3000, 10000,
  // -3000). Drops the meshes of the regions; prints its progress.
  void computeAllShadows();
  // The same for the region of `position`; false, with one line and
  // nothing changed, when it lies outside the table.
  bool computeShadowsAt(const Float3& position);
  // The zones that cast shadows on the regions of column (x, z) (table
  // indices): those of the column and of the columns at -x and -z.
  std::vector<const CubeZone*> shadowCastersOfColumn(int x, int z) const;
  // The light of the shadows of the region at a table index.
  Float3 shadowLightOf(const Int3& tableIndex) const;

  // The region table section of a world file. Reading replaces the table.
  void write(BinaryWriter& out) const;
  // Reads the zones' type ids against the types' count, reporting through
  // `progress`. A zone must belong to the region that holds it.
  void read(BinaryReader& in);
  // What keeps the table out of a world file, as the reader would refuse it
  // ("" when nothing).
  std::string worldFileProblem() const;

  CubeTypeManager& cubeTypes;
  float sizeOneRegion;  // edge of a region, world units
  float sizeOneCube;    // edge of a cube, world units
  Int3 tableRegionOrigin;
  Int3 tableRegionSize;
  // Cell (i, j, k) at i + size x * (j + size y * k); every cell holds a region.
  std::vector<std::unique_ptr<WorldRegion>> tableRegions;
  float drawDistance = 0;  // world units around the camera that are kept and drawn
  bool progressiveLoading = true;
  TableProgress progress;  // optional

 private:
  // The region index of a world position.
  Int3 regionOf(const Float3& position) const;
  // Whether a zone may lie in the region of index `regionIndex`: it must
  // belong there, as findRegionForBox would file it; `problem` says why not.
  bool fitsIn(const CubeZone& zone, const Int3& regionIndex, std::string& problem) const {
    return cornersIn(zone.position, zone.size, regionIndex) || fitsByTolerance(zone, regionIndex, problem);
  }
  // Whether a zone that cornersIn refuses lies in the region all the same.
  bool fitsByTolerance(const CubeZone& zone, const Int3& regionIndex, std::string& problem) const;
  // Position in tableRegions of a table index in a table of `size`.
  static size_t cellIndex(const Int3& tableIndex, const Int3& size);
  // Moves the low end by `lowEndChange` and the far end by `farEndChange`
  // (growth: low <= 0, far >= 0), keeping every region at its region index.
  void resize(const Int3& lowEndChange, const Int3& farEndChange);
  // Whether the table may take this size.
  static bool withinLimits(const long long size[3]);
  // The table index to file an object in, growing the table; false, with a
  // line, when refused.
  bool findRegionForObject(const CustomObject& object, Int3& tableIndex);
  // Gives the objects just read into `region` (of region index
  // `regionIndex`) a filed point inside it, whatever their position.
  void keepFiledIn(WorldRegion& region, const Int3& regionIndex) const;
  // Prints one "=" per zone as it goes.
  void computeRegionShadows(WorldRegion& region, const ShadowCasterGrid& casters, const Float3& light);
  // Releases every region, cell by cell in file order when someone watches.
  void freeRegions();
  // Reads the origin and size of a world file's table; refuses a table that
  // does not cover regions -1 and 0, exceeds the limits, or has more cells
  // than the rest of the file could hold.
  static void readTableShape(BinaryReader& in, Int3& origin, Int3& size);
};

// The process-wide region table, created and destroyed by the indexed world.
extern WorldIndexator* worldIndexator;
