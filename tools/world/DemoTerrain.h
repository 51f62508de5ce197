#pragma once
// The demo island's ground: one height per column of cubes, from formulas
// (rolling hills, a beach, the sea floor, a lake), then levelled where the
// square and the buildings stand and paved along the paths.

#include <vector>

#include "support/BasicVector.h"

class CubeGrid;

// Columns from (x0, z0) to (x1, z1), the far ends exclusive.
struct ColumnRect {
  int x0, z0, x1, z1;
  bool contains(int x, int z) const { return x >= x0 && x < x1 && z >= z0 && z < z1; }
};

class DemoTerrain {
 public:
  // Columns from -halfExtent to halfExtent - 1 on x and z.
  explicit DemoTerrain(int halfExtent);

  // The height of the land at (x, z) before any levelling.
  static double naturalHeight(double x, double z);

  // Levels the rectangle at `height` and blends the land around it into that
  // level over `blend` columns.
  void level(const ColumnRect& area, int height, int blend);
  // The columns within `halfWidth` of the segment get a top of `type` where
  // they lie above the water.
  void pave(const Float2& from, const Float2& to, float halfWidth, int type);
  void pave(const ColumnRect& area, int type);

  // The top of the column: its ground surface lies at y = height; openSea
  // where there is no ground, beyond the island's shelf and outside its square.
  int height(int x, int z) const;
  // The cube type of the column's top cube.
  int surfaceType(int x, int z) const;
  bool contains(int x, int z) const;

  // Fills each column from its top down to its lowest neighbour's top, so
  // that every side that can be seen is there and little else: the top cube,
  // soil under it, stone under the soil.
  void fillGrid(CubeGrid& grid) const;

  const int halfExtent;
  static constexpr int openSea = -100;
  static constexpr int shelfFoot = -12;  // the lowest ground

 private:
  size_t indexOf(int x, int z) const;
  // The cube at depth `depth` (0 for the top cube) of a column with top `surface`.
  static int layerType(int surface, int depth);

  std::vector<double> levels;  // per column, before rounding
  std::vector<int> paving;     // per column: the type of its top, or -1 for the land's own
};
