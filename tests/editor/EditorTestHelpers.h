#pragma once
// Fixtures shared by the editor tests: a world of cube types and a region
// table with a zone placer over it, without a window, and the zones of a
// table read back in lattice terms.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "src/editor/ZonePlacer.h"
#include "src/world/CubeTypeManager.h"
#include "src/world/WorldIndexator.h"
#include "tests/world/WorldTestHelpers.h"

// A zone as lattice corners and its cube type.
struct LatticeZone {
  Int3 lo, hi;
  int type;
  bool operator==(const LatticeZone& o) const { return lo == o.lo && hi == o.hi && type == o.type; }
};

inline std::ostream& operator<<(std::ostream& out, const LatticeZone& zone) {
  return out << "{(" << zone.lo.x() << "," << zone.lo.y() << "," << zone.lo.z() << ") to (" << zone.hi.x() << ","
             << zone.hi.y() << "," << zone.hi.z() << ") type " << zone.type << "}";
}

// `typeCount` cube types, regions of `cubesPerRegion` cubes of edge `cubeSize`.
class EditorWorld {
 public:
  EditorWorld(int typeCount, int cubesPerRegion, float cubeSize = 1.f)
      : table(types, cubeSize * float(cubesPerRegion), cubeSize), placer(table, cubesPerRegion) {
    printed([&] {
      for (int i = 0; i < typeCount; ++i) types.addCubeType({"t.png", "b.png", "f.png", "k.png", "l.png", "r.png"}, 1, 1, 1, true);
    });
  }

  // Every zone of the table, region by region in file order (x outermost,
  // z innermost), each region's in the order they were placed.
  std::vector<LatticeZone> zones() {
    std::vector<LatticeZone> result;
    const float s = table.sizeOneCube;
    const Int3 size = table.tableRegionSize;
    for (int i = 0; i < size.x(); ++i)
      for (int j = 0; j < size.y(); ++j)
        for (int k = 0; k < size.z(); ++k)
          for (const CubeZone& zone : table.getRegion(Int3(i, j, k)).cubeZones) {
            const Float3 lo = (zone.position - zone.size * 0.5f) / s, hi = (zone.position + zone.size * 0.5f) / s;
            result.push_back({Int3(std::lround(lo.x()), std::lround(lo.y()), std::lround(lo.z())),
                              Int3(std::lround(hi.x()), std::lround(hi.y()), std::lround(hi.z())), zone.id});
          }
    return result;
  }
  // Every script object's world position.
  std::vector<Float3> objectPositions() const {
    std::vector<Float3> result;
    for (const auto& region : table.tableRegions)
      for (const auto& object : region->objects) result.push_back(object->position);
    return result;
  }

  CubeTypeManager types;
  WorldIndexator table;
  ZonePlacer placer;
};
