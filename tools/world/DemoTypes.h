#pragma once
// The demo landscape's cube types, in id order.

class CubeTypeManager;

enum DemoType { GRASS, DIRT, STONE, SAND, GRAVEL, COBBLE, LOG, LEAVES, ROCK, BRICK, PLANKS, ROOF, DEMO_TYPE_COUNT };

// Appends the demo's types to an empty list, so that their ids are the
// values above.
void addDemoCubeTypes(CubeTypeManager& types);
