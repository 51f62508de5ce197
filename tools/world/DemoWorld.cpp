#include "DemoWorld.h"

#include <algorithm>
#include <cmath>

#include "CubeGrid.h"
#include "DemoStructures.h"
#include "DemoTerrain.h"
#include "DemoTypes.h"
#include "support/FatalReport.h"

namespace {

// The island's square reaches 80 cubes from the origin: 10 x 10 region
// columns. Everything lies between y = -16 and 32, three layers of regions:
// the sea and lake floors in the lowest, the land in the two above.
const int halfExtent = 80;
const Int3 gridLow(-halfExtent, -16, -halfExtent), gridHigh(halfExtent, 32, halfExtent);

const ColumnRect square{-10, -10, 10, 10};
// Between the start and the camera behind the player, nothing grows.
const ColumnRect startView{-10, 10, 10, 40};

struct HouseSite {
  ColumnRect footprint;
  HouseLook look;
};
const HouseSite houses[] = {
    {{14, -26, 32, -12}, {BRICK, 14, Side::MinusX}},
    {{-36, 8, -22, 20}, {PLANKS, 13, Side::PlusX}},
};
const ColumnRect towerSite{24, 18, 34, 28};
const Side towerDoor = Side::MinusX;
const int towerTop = 30;  // the battlements stay inside the top layer of regions
const ColumnRect jettyDeck{-19, -33, -6, -30};
const int jettyDeckY = 2;  // above the highest water

// Boulders: where, and how high.
const struct {
  ColumnRect area;
  int height;
} boulders[] = {{{-4, -26, -1, -23}, 2}, {{-30, -18, -26, -15}, 3}, {{40, 4, 43, 8}, 3}, {{8, 34, 11, 36}, 2}};

// Trees grow on grass, one at most in each cell of a 12-cube lattice, away
// from what is built.
const int treeSpacing = 12;

// Gems to pick up, on the land around the square: lattice columns (x, z).
const int gems[][2] = {{6, -6}, {-14, -4}, {16, -4}, {-18, 30}, {2, -40}, {44, 0}};

int rounded(double v) { return static_cast<int>(std::lround(v)); }

// The floor of a building on the site: the land's height at its middle, at
// least the square's height.
int floorOf(const ColumnRect& site) {
  return std::max(demoSquareHeight,
                  rounded(DemoTerrain::naturalHeight((site.x0 + site.x1) / 2.0, (site.z0 + site.z1) / 2.0)));
}

void shapeTerrain(DemoTerrain& terrain) {
  terrain.level(square, demoSquareHeight, 8);
  for (const HouseSite& house : houses) terrain.level(house.footprint, floorOf(house.footprint), 6);
  terrain.level(towerSite, floorOf(towerSite), 6);
  terrain.pave(square, COBBLE);
  // Gravel paths from the square to the doors and the jetty.
  const Float2 origin(0.f, 0.f);
  for (const HouseSite& house : houses)
    terrain.pave(origin, doorstep(house.footprint, house.look.door, 2.f), 1.5f, GRAVEL);
  terrain.pave(origin, doorstep(towerSite, towerDoor, 2.f), 1.5f, GRAVEL);
  terrain.pave(origin, Float2(float(jettyDeck.x1), (jettyDeck.z0 + jettyDeck.z1) / 2.f), 1.5f, GRAVEL);
}

// Small numbers that look random but are the same at every run.
unsigned scramble(int x, int z) {
  unsigned h = unsigned(x) * 73856093u ^ unsigned(z) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

bool overlaps(const ColumnRect& a, const ColumnRect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.z0 < b.z1 && b.z0 < a.z1;
}

ColumnRect grown(const ColumnRect& r, int by) { return ColumnRect{r.x0 - by, r.z0 - by, r.x1 + by, r.z1 + by}; }

// Whether a tree whose trunk stands at (x, z) to (x + 2, z + 2) has room: its
// trunk on level grass and its crown clear of the square and the buildings.
bool treeFits(const DemoTerrain& terrain, int x, int z) {
  const ColumnRect trunk{x, z, x + 2, z + 2}, crown = grown(trunk, 4);
  if (overlaps(crown, grown(square, 4)) || overlaps(crown, startView) || overlaps(crown, grown(towerSite, 3)))
    return false;
  for (const HouseSite& house : houses)
    if (overlaps(crown, grown(house.footprint, 3))) return false;
  int lowest = terrain.height(x, z), highest = lowest;
  for (int tz = z; tz < z + 2; ++tz)
    for (int tx = x; tx < x + 2; ++tx) {
      if (terrain.surfaceType(tx, tz) != GRASS) return false;
      lowest = std::min(lowest, terrain.height(tx, tz));
      highest = std::max(highest, terrain.height(tx, tz));
    }
  return highest - lowest <= 1;
}

void plantTrees(CubeGrid& grid, const DemoTerrain& terrain) {
  for (int cellZ = -halfExtent; cellZ < halfExtent; cellZ += treeSpacing)
    for (int cellX = -halfExtent; cellX < halfExtent; cellX += treeSpacing) {
      const unsigned h = scramble(cellX, cellZ);
      if (h % 3 == 0) continue;  // a third of the lattice stays open
      const int x = cellX + int(h / 3 % (treeSpacing - 2)), z = cellZ + int(h / 37 % (treeSpacing - 2));
      // Tall trees, their crowns below the top of the highest layer of regions.
      const int trunk = std::min(15 + int(h / 401 % 4), gridHigh.y() - 4 - terrain.height(x, z));
      if (treeFits(terrain, x, z)) addTree(grid, terrain, x, z, trunk);
    }
}

// Each gem (script object type 0) hovers half a cube over the ground of its
// column, which must stand above the water.
void placeGems(WorldIndexator& table) {
  const float c = demoSizeOneCube;
  for (const auto& gem : gems) {
    const float x = (gem[0] + 0.5f) * c, z = (gem[1] + 0.5f) * c;
    const float ground = table.groundHeight(x, z);
    CHECK_MSG(ground > 1.f * c, "a demo gem lies over the water");
    CHECK_MSG(table.addObject(CustomObject(Float3(x, ground + 0.5f * c, z), demoGemType)),
              "a demo gem lies beyond the table");
  }
}

}  // namespace

void buildDemoWorld(WorldIndexator& table) {
  addDemoCubeTypes(table.cubeTypes);
  DemoTerrain terrain(halfExtent);
  shapeTerrain(terrain);
  CubeGrid grid(gridLow, gridHigh);
  terrain.fillGrid(grid);
  for (const HouseSite& house : houses) addHouse(grid, house.footprint, floorOf(house.footprint), house.look);
  addTower(grid, towerSite, floorOf(towerSite), towerTop - floorOf(towerSite), towerDoor);
  addJetty(grid, terrain, jettyDeck, jettyDeckY);
  plantTrees(grid, terrain);
  for (const auto& boulder : boulders) {
    CHECK_MSG(lowestGround(terrain, boulder.area) > 1, "a boulder of the demo world stands in the water");
    addBoulder(grid, terrain, boulder.area, boulder.height);
  }
  grid.addZonesTo(table, demoCubesPerRegion);
  placeGems(table);
}
