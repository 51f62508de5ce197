/*
 * Works out the cube and region edges a world file must be read with, then reads the file into a
 * LoadedWorld. readingSizes takes them from world.xml beside the file, through sizesFromConfig, or
 * falls back to cubes of 1 and regions of 16 cubes. The caller builds the LoadedWorld with those
 * sizes before readWorldFile fills its table. Open, read and format failures come back as false
 * with a message in problem.
 */
#include "WorldFiles.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "src/world/IndexedWorld.h"
#include "support/BinaryReader.h"
#include "support/FileManager.h"
#include "support/XMLSimple.h"

namespace {

// Sizes a file is read with when no configuration lies beside it. Zones are
// filed by region, so a world is read with the region size it was made with.
const float toolSizeOneCube = 1.0f;
const int toolCubesPerRegion = 16;

}  // namespace

bool sizesFromConfig(XMLSimple& config, const std::string& configName, float& sizeOneCube, float& sizeOneRegion,
                     std::string& problem) {
  sizeOneCube = static_cast<float>(config.getDouble("size_one_cube"));
  // The region edge is the cube edge times the cube count: size_one_cube 0.5 and size_one_region
  // 16 give 8.
  sizeOneRegion = sizeOneCube * static_cast<float>(config.getInt("size_one_region"));
  // A NaN cube edge fails these comparisons, and a zero or negative count gives a region edge not
  // above 0, so both are refused.
  if (sizeOneCube > 0 && sizeOneRegion > 0 && std::isfinite(sizeOneRegion)) return true;
  std::ostringstream text;
  text << configName << ": size_one_cube " << config.getDouble("size_one_cube") << " and size_one_region "
       << config.getInt("size_one_region") << " give no region size above 0";
  problem = text.str();
  return false;
}

bool readingSizes(const std::string& fileName, float& sizeOneCube, float& sizeOneRegion, std::string& problem) {
  const std::string configName = FileManager::getDirectory(fileName) + "world.xml";
  if (!FileManager::fileExists(configName)) {
    sizeOneCube = toolSizeOneCube;
    sizeOneRegion = toolSizeOneCube * toolCubesPerRegion;
    return true;
  }
  XMLSimple config(configName);
  return sizesFromConfig(config, configName, sizeOneCube, sizeOneRegion, problem);
}

bool readWorldFile(const std::string& fileName, LoadedWorld& world, std::string& problem) {
  std::string reason;
  std::FILE* file = FileManager::openForReading(fileName, reason);
  if (file == nullptr) {
    problem = fileName + ": cannot open: " + reason;
    return false;
  }
  FileBytes bytes;
  bool read = readWholeFile(file, bytes, reason);
  // The whole file is already in memory, so it is closed before parsing.
  std::fclose(file);
  if (!read) {
    problem = fileName + ": " + reason;
    return false;
  }
  BinaryReader in(fileName, bytes.data.get(), bytes.size);
  // Measured before parsing; whatever readWorld leaves unread becomes trailingBytes.
  world.fileSize = in.bytesLeft();
  try {
    IndexedWorld::readWorld(in, world.table);
  } catch (const FileFormatError& failure) {
    problem = failure.what();
    return false;
  }
  world.trailingBytes = in.bytesLeft();
  return true;
}
