#pragma once
// A block of cube cells, each empty or holding a cube type id. The demo
// landscape is drawn into one cell by cell and then stored as cube zones:
// runs of equal cells merged into boxes, each box inside one region, so that
// the world holds few zones.

#include <vector>

#include "support/BasicVector.h"

class WorldIndexator;

class CubeGrid {
 public:
  static constexpr int EMPTY = -1;

  // Cells from `low` (inclusive) to `high` (exclusive), in cubes; all empty.
  CubeGrid(const Int3& low, const Int3& high);

  bool contains(const Int3& cell) const;
  // The cell's type, or EMPTY outside the grid.
  int at(const Int3& cell) const;
  // The cell must lie inside the grid.
  void set(const Int3& cell, int type);
  // Every cell from `from` to `to` (exclusive) inside the grid becomes `type`;
  // with `onlyEmpty`, cells already holding a type keep it.
  void fill(const Int3& from, const Int3& to, int type, bool onlyEmpty = false);

  // Files every filled cell into `table` as part of a box of equal cells.
  // Boxes grow along x, then z, then y, and stop at region borders of
  // `cubesPerRegion` cubes.
  void addZonesTo(WorldIndexator& table, int cubesPerRegion) const;

  const Int3 low, high;

 private:
  struct Box {
    Int3 from, to;  // cells, `to` exclusive
  };

  // Calls `visit` with every cell of the box, y outermost, x innermost, until
  // it answers false; answers whether it never did.
  template <typename Visit>
  static bool everyCell(const Box& box, Visit visit);
  // The part of the box inside the grid (empty boxes may come out inverted).
  Box clipped(Box box) const;
  size_t indexOf(const Int3& cell) const;
  // Whether every cell of the box holds `type` and is not taken yet.
  bool isFree(const Box& box, int type, const std::vector<bool>& taken) const;
  // The box of equal free cells that grows from `start` inside `limit`.
  Box growBox(const Int3& start, const Box& limit, const std::vector<bool>& taken) const;
  void addRegionZones(WorldIndexator& table, const Box& region, std::vector<bool>& taken) const;

  std::vector<signed char> cells;  // x fastest, then z, then y
};
