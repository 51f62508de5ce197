#pragma once
// What stands on the demo island, drawn into a cube grid: houses, a tower,
// a jetty, trees and boulders. Sizes are in cubes and made for the player,
// who stands about 11 cubes tall and needs 11 cubes of head room (its head
// is tested 10 above its feet).

#include "DemoTerrain.h"

class CubeGrid;

// A wall of a rectangle: on its -x, +x, -z or +z side.
enum class Side { MinusX, PlusX, MinusZ, PlusZ };

struct HouseLook {
  int wallType;
  int wallHeight;  // cubes from the floor to the roof
  Side door;       // the wall with the door
};

// The point `distance` cubes out from the middle of the rectangle's wall on
// `side`: where a path to a door ends.
Float2 doorstep(const ColumnRect& r, Side side, float distance);

// Door gaps are this wide and high: the player's head passes under the lintel.
const int doorWidth = 4, doorHeight = 12;

// Walls, corner posts, a plank floor whose top lies at `floorY`, windows, a
// door and a stepped roof of tiles whose ridge runs along the longer side.
void addHouse(CubeGrid& grid, const ColumnRect& footprint, int floorY, const HouseLook& look);
// Stone walls `height` high with slits, a door and battlements, open at the top.
void addTower(CubeGrid& grid, const ColumnRect& footprint, int floorY, int height, Side door);
// A plank deck whose top lies at `deckY`, on posts that reach the ground.
void addJetty(CubeGrid& grid, const DemoTerrain& terrain, const ColumnRect& deck, int deckY);
// A trunk two cubes thick at (x, z) to (x + 2, z + 2) and a crown of leaves
// reaching 3 cubes above it.
void addTree(CubeGrid& grid, const DemoTerrain& terrain, int x, int z, int trunkHeight);
// A boulder standing on the lowest ground of its rectangle.
void addBoulder(CubeGrid& grid, const DemoTerrain& terrain, const ColumnRect& area, int height);
// The lowest ground under the rectangle.
int lowestGround(const DemoTerrain& terrain, const ColumnRect& area);
