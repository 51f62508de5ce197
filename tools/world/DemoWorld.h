#pragma once
// The demo game's landscape, made by code so that it can be made again: an
// island of rolling hills in the sea, with a lake, a paved square at the
// origin, two houses, a tower, a jetty, trees, boulders and gems to pick up.

#include "src/world/CubeTypeManager.h"
#include "src/world/WorldIndexator.h"

// Cube and region sizes the landscape is laid out for; game/world.xml holds
// the same values.
const float demoSizeOneCube = 1.0f;
const int demoCubesPerRegion = 16;

// The top of the paved square around the origin, where the game script puts
// the player at the start.
const int demoSquareHeight = 4;
// The script object type of the demo's gems (game/world.lua).
const int demoGemType = 0;

// Fills an empty table and its empty cube type list with the landscape.
void buildDemoWorld(WorldIndexator& table);
