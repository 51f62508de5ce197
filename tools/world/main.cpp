// cubewright-world: inspects, checks and makes world files without a window.
//
//   cubewright-world info FILE       version, cube types, table, counts (of
//                                    objects per type)
//   cubewright-world check FILE      exit 0 when the file loads, else 1 and why
//   cubewright-world make-demo FILE  writes the demo game's landscape
//   cubewright-world shadows FILE [CONFIG]
//                                    computes the static shadows of every
//                                    region and saves the file; the cube and
//                                    region sizes come from CONFIG (default:
//                                    world.xml beside FILE)
//   cubewright-world check-game DIR  checks a whole game folder: lists every
//                                    problem, one a line; exit 0 when none

#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DemoWorld.h"
#include "GameCheck.h"
#include "WorldFiles.h"
#include "src/world/IndexedWorld.h"
#include "support/BinaryReader.h"
#include "support/BinaryWriter.h"
#include "support/FileManager.h"
#include "support/SafeFileWriter.h"
#include "support/XMLSimple.h"

namespace {

const char* const usage =
    "usage: cubewright-world info FILE\n"
    "       cubewright-world check FILE\n"
    "       cubewright-world make-demo FILE\n"
    "       cubewright-world shadows FILE [CONFIG]\n"
    "       cubewright-world check-game DIR\n"
    "FILE is read with the cube and region sizes of the world.xml beside it\n"
    "(or CONFIG), or with cubes of 1 and regions of 16 cubes when there is none.\n";

const char* const faceLabels[6] = {"top", "bottom", "front", "back", "left", "right"};

// Reads the file with the sizes of its game; prints why and returns false when it cannot.
bool load(const std::string& fileName, std::unique_ptr<LoadedWorld>& world) {
  float sizeOneCube = 0, sizeOneRegion = 0;
  std::string problem;
  if (readingSizes(fileName, sizeOneCube, sizeOneRegion, problem)) {
    world.reset(new LoadedWorld(sizeOneCube, sizeOneRegion));
    if (readWorldFile(fileName, *world, problem)) return true;
  }
  std::cerr << problem << std::endl;
  return false;
}

const char* yesNo(bool value) { return value ? "yes" : "no"; }

void printCubeTypes(const CubeTypeManager& types) {
  std::cout << "cube types: " << types.count() << "\n";
  for (int id = 0; id < types.count(); ++id) {
    const CubeType& type = types[id];
    std::cout << "  " << id << ":";
    for (int face = 0; face < 6; ++face) std::cout << " " << faceLabels[face] << "=" << type.textureName[face];
    // The options are stored inverted: 0 means on.
    std::cout << " | stretch=" << yesNo(type.noStretch == 0) << " divide=" << yesNo(type.noDivide == 0)
              << " random_offset=" << yesNo(type.noRandomOffset == 0) << " collidable=" << yesNo(type.collidable)
              << "\n";
  }
}

// " (type 0: 6, type 3: 1)": how many objects of each type; "" for none.
std::string objectTypesText(const std::map<int, size_t>& objectsOfType) {
  std::string text;
  for (const auto& entry : objectsOfType)
    text += (text.empty() ? " (" : ", ") + std::string("type ") + std::to_string(entry.first) + ": " +
            std::to_string(entry.second);
  return text.empty() ? text : text + ")";
}

void printTable(const WorldIndexator& table) {
  size_t zones = 0, objects = 0, used = 0, fullyShadowed = 0, shadowTriangles = 0;
  std::map<int, size_t> objectsOfType;  // numbered from 0, as the script and the editor number them
  for (const std::unique_ptr<WorldRegion>& region : table.tableRegions) {
    zones += region->cubeZones.size();
    objects += region->objects.size();
    for (const std::shared_ptr<CustomObject>& object : region->objects) ++objectsOfType[object->type];
    used += region->isEmpty() ? 0 : 1;
    for (const CubeZone& zone : region->cubeZones)
      for (int face = 0; face < 6; ++face) {
        fullyShadowed += zone.faceFullyShadowed[face] ? 1 : 0;
        shadowTriangles += zone.shadowTriangles(face).size() / 3;
      }
  }
  const Int3& o = table.tableRegionOrigin;
  const Int3& s = table.tableRegionSize;
  std::cout << "region table: origin (" << o.x() << ", " << o.y() << ", " << o.z() << "), size (" << s.x() << ", "
            << s.y() << ", " << s.z() << "), " << table.tableRegions.size() << " regions, " << used << " not empty\n"
            << "zones: " << zones << "\n"
            << "objects: " << objects << objectTypesText(objectsOfType) << "\n"
            << "shadows: " << fullyShadowed << " faces fully shadowed, " << shadowTriangles << " shadow triangles\n";
}

int info(const std::string& fileName) {
  std::unique_ptr<LoadedWorld> world;
  if (!load(fileName, world)) return 1;
  std::cout << "file: " << fileName << " (" << world->fileSize << " bytes)\nversion: 1\n";
  printCubeTypes(world->types);
  printTable(world->table);
  if (world->trailingBytes > 0) std::cout << "trailing bytes (ignored): " << world->trailingBytes << "\n";
  return 0;
}

int check(const std::string& fileName) {
  std::unique_ptr<LoadedWorld> world;
  if (!load(fileName, world)) return 1;
  std::cout << fileName << ": a valid world file" << std::endl;
  return 0;
}

// Writes the world of `table` over `fileName`, never leaving a half-written file.
int save(const std::string& fileName, const WorldIndexator& table) {
  BinaryWriter out;
  std::string error;
  if (!IndexedWorld::writeWorld(out, table, error) ||
      !SafeFileWriter::replaceFile(fileName, out.data.data(), out.data.size(), error)) {
    std::cerr << error << std::endl;
    return 1;
  }
  std::cout << "wrote " << fileName << " (" << out.data.size() << " bytes)" << std::endl;
  return 0;
}

int makeDemo(const std::string& fileName) {
  CubeTypeManager types;
  WorldIndexator table(types, demoSizeOneCube * demoCubesPerRegion, demoSizeOneCube);
  buildDemoWorld(table);
  return save(fileName, table);
}

// Shadows depend on the region size (each region has its own light), which
// the world file does not hold: it comes from the game's configuration.
int shadows(const std::string& fileName, std::string configName) {
  if (configName.empty()) configName = FileManager::getDirectory(fileName) + "world.xml";
  if (!FileManager::fileExists(configName)) {
    std::cerr << configName << ": cannot open the configuration (size_one_cube, size_one_region)" << std::endl;
    return 1;
  }
  XMLSimple config(configName);
  float sizeOneCube = static_cast<float>(config.getDouble("size_one_cube"));
  int cubesPerRegion = config.getInt("size_one_region");
  if (!(sizeOneCube > 0) || cubesPerRegion <= 0 || !(sizeOneCube * cubesPerRegion > 0)) {
    std::cerr << configName << ": size_one_cube " << sizeOneCube << " and size_one_region " << cubesPerRegion
              << " do not make a region" << std::endl;
    return 1;
  }
  LoadedWorld world(sizeOneCube, sizeOneCube * static_cast<float>(cubesPerRegion));
  std::string problem;
  if (!readWorldFile(fileName, world, problem)) {
    std::cerr << problem << std::endl;
    return 1;
  }
  world.table.computeAllShadows();
  return save(fileName, world.table);
}

// Lists every problem of the game folder, one a line, then how many there were.
int checkGame(const std::string& folder) {
  GameCheck check(folder);
  const std::vector<std::string>& problems = check.run();
  for (const std::string& line : problems) std::cout << line << "\n";
  if (problems.empty()) {
    std::cout << folder << ": no problems found" << std::endl;
    return 0;
  }
  std::cout << folder << ": " << problems.size() << (problems.size() == 1 ? " problem" : " problems") << std::endl;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  if (command == "shadows" && (argc == 3 || argc == 4)) return shadows(argv[2], argc == 4 ? argv[3] : "");
  if (argc != 3) {
    std::cerr << usage;
    return 2;
  }
  if (command == "info") return info(argv[2]);
  if (command == "check") return check(argv[2]);
  if (command == "make-demo") return makeDemo(argv[2]);
  if (command == "check-game") return checkGame(argv[2]);
  std::cerr << usage;
  return 2;
}
