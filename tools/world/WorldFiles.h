#pragma once
// Reading world files in the tools, the way the game reads them: with the
// cube and region sizes of the game's configuration, and without a window.

#include <string>

#include "src/world/CubeTypeManager.h"
#include "src/world/WorldIndexator.h"

class XMLSimple;

struct LoadedWorld {
  LoadedWorld(float sizeOneCube, float sizeOneRegion) : table(types, sizeOneRegion, sizeOneCube) {}
  CubeTypeManager types;
  WorldIndexator table;
  unsigned long long fileSize = 0;
  unsigned long long trailingBytes = 0;
};

// The cube and region edges that `config` (read from `configName`) gives, as
// the game computes them; false, with why in `problem`, when they make no
// region.
bool sizesFromConfig(XMLSimple& config, const std::string& configName, float& sizeOneCube, float& sizeOneRegion,
                     std::string& problem);

// The cube and region edges of the game whose world `fileName` is: those of
// world.xml in its folder, or cubes of 1 and regions of 16 cubes when there
// is none. False, with why in `problem`, when that configuration gives no
// usable sizes.
bool readingSizes(const std::string& fileName, float& sizeOneCube, float& sizeOneRegion, std::string& problem);

// Reads the file into `world`; false, with why in `problem` (naming the
// file), when it cannot.
bool readWorldFile(const std::string& fileName, LoadedWorld& world, std::string& problem);
