// Feeds arbitrary bytes to the world file reader. Every input must either be
// refused with a FileFormatError or load; a world that loads must save and
// load again to the same bytes, its regions must turn into meshes, and the
// table's editing operations (an object re-filed among them) must work on
// it. Anything else (a crash, a sanitizer report, a failed check, which ends
// the process) is a finding.

#include <cstdint>
#include <cstdlib>
#include <iostream>

#include "src/world/CubeTextureTable.h"
#include "src/world/IndexedWorld.h"
#include "src/world/RegionMeshBuilder.h"
#include "support/BinaryReader.h"
#include "support/BinaryWriter.h"
#include "support/MeshCollector.h"

namespace {

std::vector<unsigned char> saved(const WorldIndexator& table) {
  BinaryWriter out;
  std::string problem;
  if (!IndexedWorld::writeWorld(out, table, problem)) {
    std::cerr << "a world that loaded cannot be saved: " << problem << std::endl;
    std::abort();
  }
  return out.data;
}

// Meshes of the first regions, through a texture table without a window.
void buildMeshes(WorldIndexator& table) {
  CubeTextureTable textures(table.cubeTypes, nullptr);
  size_t meshed = 0;
  for (const std::unique_ptr<WorldRegion>& region : table.tableRegions) {
    if (region->cubeZones.empty() || meshed++ > 64) continue;
    textures.loadTexturesFor(region->cubeZones);
    MeshCollector mesh;
    RegionMeshBuilder(region->cubeZones, table.cubeTypes, textures, table.sizeOneCube, true).addAllZones(mesh);
  }
  table.cubeTypes.markAllUnused();
  textures.freeUnusedTextures();
}

void exerciseTable(WorldIndexator& table) {
  buildMeshes(table);
  for (const std::unique_ptr<WorldRegion>& region : table.tableRegions)
    for (const CubeZone& zone : region->cubeZones) {
      table.isCollidingPoint(zone.position);
      table.groundHeight(zone.position.x(), zone.position.z());
    }
  for (const std::unique_ptr<WorldRegion>& region : table.tableRegions)
    if (!region->objects.empty()) {
      std::shared_ptr<CustomObject> object = region->objects.front();
      object->position += Float3(7.f, 0.f, 0.f);
      table.refileObject(*region, object);
      break;
    }
  table.fitToContent();
  if (table.cubeTypes.count() > 0) table.addCubeZone(CubeZone(0, Float3(0.5f, 0.5f, 0.5f), Float3(1.f, 1.f, 1.f)));
  table.removeNearest(Float3(0.5f, 0.5f, 0.5f));
}

}  // namespace

// The texture table and the region table say what they do on standard
// output; the fuzzer does not need to hear it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::cout.setstate(std::ios::failbit);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CubeTypeManager types;
  WorldIndexator table(types, 16.f, 1.f);
  BinaryReader in("fuzz.dat", data, size);
  try {
    IndexedWorld::readWorld(in, table);
  } catch (const FileFormatError&) {
    return 0;
  }
  std::vector<unsigned char> first = saved(table);
  CubeTypeManager typesAgain;
  WorldIndexator tableAgain(typesAgain, 16.f, 1.f);
  BinaryReader again("saved.dat", first.data(), first.size());
  IndexedWorld::readWorld(again, tableAgain);  // must not throw
  if (saved(tableAgain) != first) std::abort();
  exerciseTable(table);
  return 0;
}
