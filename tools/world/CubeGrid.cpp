/*
 * Holds one signed-char cube type per cell and turns the grid into cube zones for a
 * `WorldIndexator`. `addZonesTo` walks the regions that overlap the grid; in each,
 * `addRegionZones` scans the cells and, at each filled cell not yet taken, `growBox` grows a box
 * of equal untaken cells. That box is marked taken and filed as a `CubeZone` scaled by
 * `sizeOneCube`. One `taken` flag per cell, shared by all regions, keeps any cell from joining two
 * zones.
 */
#include "CubeGrid.h"

#include <algorithm>
#include <string>

#include "src/world/CubeZone.h"
#include "src/world/WorldIndexator.h"
#include "support/FatalReport.h"

namespace {

// The region index of a cube coordinate, rounding down for negative ones.
int regionOf(int cube, int cubesPerRegion) {
  // Plain division would truncate toward zero; with 16 cubes per region, cube -1 gives
  // -((1+15)/16) = -1 and cube -17 gives -2, while cube 15 gives 0.
  return cube >= 0 ? cube / cubesPerRegion : -((-cube + cubesPerRegion - 1) / cubesPerRegion);
}

Float3 toFloat(const Int3& v) { return Float3(float(v.x()), float(v.y()), float(v.z())); }

std::string describe(const Int3& v) {
  return "(" + std::to_string(v.x()) + ", " + std::to_string(v.y()) + ", " + std::to_string(v.z()) + ")";
}

}  // namespace

CubeGrid::CubeGrid(const Int3& low, const Int3& high) : low(low), high(high) {
  CHECK_MSG(low < high, "a cube grid needs room on every axis, not " + describe(low) + " to " + describe(high));
  const Int3 size = high - low;
  // The first factor is cast to size_t, so the whole product is computed in size_t rather than
  // int.
  cells.assign(size_t(size.x()) * size.y() * size.z(), EMPTY);
}

template <typename Visit>
bool CubeGrid::everyCell(const Box& box, Visit visit) {
  for (int y = box.from.y(); y < box.to.y(); ++y)
    for (int z = box.from.z(); z < box.to.z(); ++z)
      for (int x = box.from.x(); x < box.to.x(); ++x)
        if (!visit(Int3(x, y, z))) return false;
  return true;
}

CubeGrid::Box CubeGrid::clipped(Box box) const {
  for (int axis = 0; axis < 3; ++axis) {
    // A box lying outside the grid comes out with `from` not below `to` on some axis, and
    // `everyCell` then visits nothing, since its loops test `<`.
    box.from[axis] = std::max(box.from[axis], low[axis]);
    box.to[axis] = std::min(box.to[axis], high[axis]);
  }
  return box;
}

bool CubeGrid::contains(const Int3& cell) const { return low <= cell && cell < high; }

size_t CubeGrid::indexOf(const Int3& cell) const {
  const Int3 size = high - low, at = cell - low;
  // Same order as `everyCell`: for size (4, 2, 3) and offset (1, 1, 2) the index is (1*3+2)*4+1 =
  // 21.
  return (size_t(at.y()) * size.z() + at.z()) * size.x() + at.x();
}

int CubeGrid::at(const Int3& cell) const { return contains(cell) ? cells[indexOf(cell)] : EMPTY; }

void CubeGrid::set(const Int3& cell, int type) {
  CHECK_MSG(contains(cell), "cell " + describe(cell) + " lies outside the cube grid");
  // Types must lie from -1 to 127 to fit a signed char.
  CHECK_MSG(type >= EMPTY && type < 128, "cube type " + std::to_string(type) + " does not fit a grid cell");
  cells[indexOf(cell)] = static_cast<signed char>(type);
}

void CubeGrid::fill(const Int3& from, const Int3& to, int type, bool onlyEmpty) {
  everyCell(clipped(Box{from, to}), [&](const Int3& cell) {
    if (!onlyEmpty || at(cell) == EMPTY) set(cell, type);
    return true;
  });
}

bool CubeGrid::isFree(const Box& box, int type, const std::vector<bool>& taken) const {
  // Indexes `cells` directly without `contains`, so callers pass only boxes inside the grid, as
  // `growBox` does within its clipped limit.
  return everyCell(box, [&](const Int3& cell) { return cells[indexOf(cell)] == type && !taken[indexOf(cell)]; });
}

CubeGrid::Box CubeGrid::growBox(const Int3& start, const Box& limit, const std::vector<bool>& taken) const {
  const int type = at(start);
  Box box{start, start + Int3(1, 1, 1)};
  // Along x, then z, then y: each step adds a slice one cell thick.
  for (int axis : {0, 2, 1}) {
    while (box.to[axis] < limit.to[axis]) {
      Box slice = box;
      slice.from[axis] = box.to[axis];
      slice.to[axis] = box.to[axis] + 1;
      if (!isFree(slice, type, taken)) break;
      box.to[axis] += 1;
    }
  }
  return box;
}

void CubeGrid::addRegionZones(WorldIndexator& table, const Box& region, std::vector<bool>& taken) const {
  everyCell(region, [&](const Int3& cell) {
    const int type = cells[indexOf(cell)];
    if (type == EMPTY || taken[indexOf(cell)]) return true;
    const Box box = growBox(cell, region, taken);
    everyCell(box, [&](const Int3& inBox) {
      taken[indexOf(inBox)] = true;
      return true;
    });
    // Worked in cubes before scaling: a box from (2,0,0) to (5,1,1) has size (3,1,1) and centre
    // (3.5,0.5,0.5).
    const Float3 size = toFloat(box.to - box.from), centre = toFloat(box.from) + size * 0.5f;
    const float c = table.sizeOneCube;
    CHECK_MSG(table.addCubeZone(CubeZone(type, centre * c, size * c)),
              "the box from " + describe(box.from) + " to " + describe(box.to) + " was refused");
    return true;
  });
}

void CubeGrid::addZonesTo(WorldIndexator& table, int cubesPerRegion) const {
  std::vector<bool> taken(cells.size(), false);
  Int3 first, last;
  for (int axis = 0; axis < 3; ++axis) {
    first[axis] = regionOf(low[axis], cubesPerRegion);
    // `high` is exclusive, so the last region is that of `high - 1`: low 0 and high 32 at 16 per
    // region give regions 0 and 1.
    last[axis] = regionOf(high[axis] - 1, cubesPerRegion);
  }
  for (int rx = first.x(); rx <= last.x(); ++rx)
    for (int ry = first.y(); ry <= last.y(); ++ry)
      for (int rz = first.z(); rz <= last.z(); ++rz) {
        const Int3 corner = Int3(rx, ry, rz) * cubesPerRegion;
        addRegionZones(table, clipped(Box{corner, corner + Int3(1, 1, 1) * cubesPerRegion}), taken);
      }
}
