#pragma once
// The casters of a static shadow computation, filed so that the few that
// can matter to one face are found without looking at all of them: the
// zones a region's shadows are computed against (its column and the columns
// beside it) number in the thousands, a face meets a handful.
//
// Casters are bucketed by extent: a grid of levels whose cells double in
// edge from one level to the next, each caster filed in the finest level
// where it spans at most 64 cells, in every cell its box touches. A box
// query visits the cells the box meets on every level; a point query the
// cell of the point. The grid takes the casters' boxes as they are when it
// is made; they must stay unchanged while it is used.

#include <cstdint>
#include <vector>

#include "support/BasicVector.h"

class CubeTypeManager;
class CubeZone;

struct ShadowCaster {
  const CubeZone* zone;
  // The box as CubeZone::containsPoint computes it, whose coordinates are
  // also the zone's corners.
  Float3 min, max;
  bool collidable;  // its type exists and is collidable
  bool regular;     // finite, and min <= max: filed in the grid
};

class ShadowCasterGrid {
 public:
  ShadowCasterGrid(const std::vector<const CubeZone*>& zones, const CubeTypeManager& types);

  const std::vector<ShadowCaster>& casters() const { return all; }
  // The casters that are not regular (not filed; every search must look at them).
  const std::vector<uint32_t>& irregularCasters() const { return irregular; }
  bool hasRegularCasters() const { return !levels.empty(); }
  // Bounds of the regular casters' boxes.
  const Float3& regularMin() const { return boundsMin; }
  const Float3& regularMax() const { return boundsMax; }
  // The largest absolute coordinate of a regular caster's box.
  double regularMagnitude() const { return magnitude; }

  // Calls visit(caster index) for the regular casters filed in the cells
  // that the box from lo to hi meets (every caster that meets the box, and
  // others; a caster may come more than once).
  template <typename Visit>
  void forEachInBox(const double lo[3], const double hi[3], Visit visit) const {
    for (const Level& level : levels) {
      if (level.entries.empty()) continue;
      int first[3], last[3];
      for (int axis = 0; axis < 3; ++axis) {
        first[axis] = cellOf(level, axis, lo[axis]);
        last[axis] = cellOf(level, axis, hi[axis]);
      }
      for (int z = first[2]; z <= last[2]; ++z)
        for (int y = first[1]; y <= last[1]; ++y)
          for (int x = first[0]; x <= last[0]; ++x) visitCell(level, cellIndex(level, x, y, z), visit);
    }
  }
  // Calls visit(caster index) for the regular casters filed in the cells of
  // the point (every caster whose box holds the point, and others).
  template <typename Visit>
  void forEachAtPoint(const Float3& point, Visit visit) const {
    for (const Level& level : levels)
      visitCell(level,
                cellIndex(level, cellOf(level, 0, point.x()), cellOf(level, 1, point.y()), cellOf(level, 2, point.z())),
                visit);
  }

 private:
  struct Level {
    double edge = 0, inverseEdge = 0;
    int count[3] = {1, 1, 1};
    // The casters of cell c are entries[cellStart[c]] to entries[cellStart[c + 1] - 1].
    std::vector<uint32_t> cellStart;
    std::vector<uint32_t> entries;
  };
  // The cell of a coordinate on one axis, clamped to the grid. Coordinates
  // map to cells monotonically, so the cells of a box's ends bound the cells
  // of every point inside it.
  int cellOf(const Level& level, int axis, double value) const {
    double position = (value - origin[axis]) * level.inverseEdge;
    int last = level.count[axis] - 1;
    return !(position > 0) ? 0 : position >= last ? last : static_cast<int>(position);
  }
  static size_t cellIndex(const Level& level, int x, int y, int z) {
    return static_cast<size_t>(x) + static_cast<size_t>(level.count[0]) * (y + static_cast<size_t>(level.count[1]) * z);
  }
  template <typename Visit>
  static void visitCell(const Level& level, size_t cell, Visit visit) {
    if (level.entries.empty()) return;
    for (uint32_t i = level.cellStart[cell]; i < level.cellStart[cell + 1]; ++i) visit(level.entries[i]);
  }
  void makeLevels(const std::vector<uint32_t>& regular);
  // The finest level on which a box spans at most maxCellsPerCaster cells.
  int levelFor(const ShadowCaster& caster) const;
  void fileCasters(const std::vector<uint32_t>& regular);

  std::vector<ShadowCaster> all;
  std::vector<uint32_t> irregular;
  Float3 boundsMin, boundsMax;
  double origin[3] = {0, 0, 0};
  double magnitude = 0;
  std::vector<Level> levels;
};
