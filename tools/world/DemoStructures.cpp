#include "DemoStructures.h"

#include <algorithm>

#include "CubeGrid.h"
#include "DemoTypes.h"

namespace {

const int windowWidth = 3, windowHeight = 4, windowSill = 5;

// The cells of the wall on `side` of the rectangle, from `along` cubes past
// its start corner, `width` wide, from y0 to y1 (exclusive).
void openWall(CubeGrid& grid, const ColumnRect& r, Side side, int along, int width, int y0, int y1) {
  const bool onX = side == Side::MinusX || side == Side::PlusX;
  const int wallX = side == Side::MinusX ? r.x0 : r.x1 - 1, wallZ = side == Side::MinusZ ? r.z0 : r.z1 - 1;
  const Int3 from = onX ? Int3(wallX, y0, r.z0 + along) : Int3(r.x0 + along, y0, wallZ);
  const Int3 to = onX ? Int3(wallX + 1, y1, r.z0 + along + width) : Int3(r.x0 + along + width, y1, wallZ + 1);
  grid.fill(from, to, CubeGrid::EMPTY);
}

int wallLength(const ColumnRect& r, Side side) {
  return side == Side::MinusX || side == Side::PlusX ? r.z1 - r.z0 : r.x1 - r.x0;
}

// A gap `width` wide in the middle of the wall.
void openMiddle(CubeGrid& grid, const ColumnRect& r, Side side, int width, int y0, int y1) {
  openWall(grid, r, side, (wallLength(r, side) - width) / 2, width, y0, y1);
}

// A hollow ring of walls on the rectangle's border.
void addWalls(CubeGrid& grid, const ColumnRect& r, int y0, int y1, int type) {
  grid.fill(Int3(r.x0, y0, r.z0), Int3(r.x1, y1, r.z1), type);
  grid.fill(Int3(r.x0 + 1, y0, r.z0 + 1), Int3(r.x1 - 1, y1, r.z1 - 1), CubeGrid::EMPTY);
}

const Side allSides[] = {Side::MinusX, Side::PlusX, Side::MinusZ, Side::PlusZ};

// A floor of `type` over the rectangle with its top at `floorY`, and nothing
// of the hill above it, however high the land stood.
void layFloor(CubeGrid& grid, const ColumnRect& r, int floorY, int type) {
  grid.fill(Int3(r.x0, floorY - 1, r.z0), Int3(r.x1, floorY, r.z1), type);
  grid.fill(Int3(r.x0, floorY, r.z0), Int3(r.x1, grid.high.y(), r.z1), CubeGrid::EMPTY);
}

// Slabs stepping in by one cube per layer from both long sides, one cube
// beyond the walls all round.
void addRoof(CubeGrid& grid, const ColumnRect& r, int y) {
  const bool ridgeAlongX = r.x1 - r.x0 >= r.z1 - r.z0;
  for (int k = 0;; ++k) {
    ColumnRect layer{r.x0 - 1, r.z0 - 1, r.x1 + 1, r.z1 + 1};
    if (ridgeAlongX)
      layer.z0 += k, layer.z1 -= k;
    else
      layer.x0 += k, layer.x1 -= k;
    if (layer.x0 >= layer.x1 || layer.z0 >= layer.z1) return;
    grid.fill(Int3(layer.x0, y + k, layer.z0), Int3(layer.x1, y + k + 1, layer.z1), ROOF);
  }
}

}  // namespace

Float2 doorstep(const ColumnRect& r, Side side, float distance) {
  const float midX = (r.x0 + r.x1) / 2.f, midZ = (r.z0 + r.z1) / 2.f;
  switch (side) {
    case Side::MinusX:
      return Float2(r.x0 - distance, midZ);
    case Side::PlusX:
      return Float2(r.x1 + distance, midZ);
    case Side::MinusZ:
      return Float2(midX, r.z0 - distance);
    case Side::PlusZ:
      break;
  }
  return Float2(midX, r.z1 + distance);
}

void addHouse(CubeGrid& grid, const ColumnRect& r, int floorY, const HouseLook& look) {
  const int top = floorY + look.wallHeight;
  layFloor(grid, r, floorY, PLANKS);
  addWalls(grid, r, floorY, top, look.wallType);
  for (int x : {r.x0, r.x1 - 1})
    for (int z : {r.z0, r.z1 - 1}) grid.fill(Int3(x, floorY, z), Int3(x + 1, top, z + 1), LOG);
  for (Side side : allSides) {
    if (side == look.door) continue;
    const int length = wallLength(r, side);
    for (int along : {length / 4 - 1, length - length / 4 - windowWidth + 1})
      openWall(grid, r, side, along, windowWidth, floorY + windowSill, floorY + windowSill + windowHeight);
  }
  openMiddle(grid, r, look.door, doorWidth, floorY, floorY + doorHeight);
  addRoof(grid, r, top);
}

void addTower(CubeGrid& grid, const ColumnRect& r, int floorY, int height, Side door) {
  const int top = floorY + height;
  layFloor(grid, r, floorY, COBBLE);
  addWalls(grid, r, floorY, top, STONE);
  // Battlements: every other cube of the top ring one higher.
  addWalls(grid, r, top, top + 1, STONE);
  for (int x = r.x0 + 1; x < r.x1 - 1; x += 2) {
    grid.set(Int3(x, top, r.z0), CubeGrid::EMPTY);
    grid.set(Int3(x, top, r.z1 - 1), CubeGrid::EMPTY);
  }
  for (int z = r.z0 + 1; z < r.z1 - 1; z += 2) {
    grid.set(Int3(r.x0, top, z), CubeGrid::EMPTY);
    grid.set(Int3(r.x1 - 1, top, z), CubeGrid::EMPTY);
  }
  // Slits two cubes wide on every side, above the door and every 7 cubes up.
  for (Side side : allSides)
    for (int sill = floorY + doorHeight + 2; sill + windowHeight < top - 2; sill += 7)
      openMiddle(grid, r, side, 2, sill, sill + windowHeight);
  openMiddle(grid, r, door, doorWidth, floorY, floorY + doorHeight);
}

void addJetty(CubeGrid& grid, const DemoTerrain& terrain, const ColumnRect& deck, int deckY) {
  grid.fill(Int3(deck.x0, deckY - 1, deck.z0), Int3(deck.x1, deckY, deck.z1), PLANKS);
  for (int x = deck.x0; x < deck.x1; x += 4)
    for (int z : {deck.z0, deck.z1 - 1})
      grid.fill(Int3(x, terrain.height(x, z), z), Int3(x + 1, deckY - 1, z + 1), LOG);
}

int lowestGround(const DemoTerrain& terrain, const ColumnRect& area) {
  int lowest = terrain.height(area.x0, area.z0);
  for (int z = area.z0; z < area.z1; ++z)
    for (int x = area.x0; x < area.x1; ++x) lowest = std::min(lowest, terrain.height(x, z));
  return lowest;
}

void addTree(CubeGrid& grid, const DemoTerrain& terrain, int x, int z, int trunkHeight) {
  const int ground = lowestGround(terrain, ColumnRect{x, z, x + 2, z + 2});
  const int crown = ground + trunkHeight;
  grid.fill(Int3(x, ground, z), Int3(x + 2, crown, z + 2), LOG);
  // Layers of leaves around the top of the trunk, narrower upwards, the two
  // lower ones without their corners.
  const struct {
    int reach, y0, y1;  // cubes beyond the trunk on each side; heights from the crown
  } layers[] = {{4, -5, -1}, {3, -1, 2}, {1, 2, 3}};
  for (const auto& layer : layers) {
    const int r = layer.reach, cut = r > 1 ? 1 : 0;
    grid.fill(Int3(x - r, crown + layer.y0, z - r + cut), Int3(x + 2 + r, crown + layer.y1, z + 2 + r - cut), LEAVES,
              true);
    grid.fill(Int3(x - r + cut, crown + layer.y0, z - r), Int3(x + 2 + r - cut, crown + layer.y1, z + 2 + r), LEAVES,
              true);
  }
}

void addBoulder(CubeGrid& grid, const DemoTerrain& terrain, const ColumnRect& area, int height) {
  const int ground = lowestGround(terrain, area);
  grid.fill(Int3(area.x0, ground, area.z0), Int3(area.x1, ground + height, area.z1), ROCK);
}
