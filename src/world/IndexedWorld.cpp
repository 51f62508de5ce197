/*
 * Sets up and tears down the three global managers (Cotm, CubeTypeManager, WorldIndexator) for the
 * lifetime of an IndexedWorld, and reads and writes its world file. Loading opens the file and
 * reads it whole into memory. It then parses the magic "WORLD", version 1, the cube types and the
 * indexator's table, and turns any format error into a fatal assertion. Saving builds the whole
 * file in a memory buffer first, and writes nothing when the table reports a problem. The other
 * methods forward to the indexator or the type manager.
 */
#include "IndexedWorld.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <utility>

#include "support/BinaryReader.h"
#include "support/BinaryWriter.h"
#include "support/FatalReport.h"
#include "support/FileManager.h"
#include "support/SafeFileWriter.h"
#include "support/XMLSimple.h"

// Global, null until an IndexedWorld is constructed and again after it is destroyed.
Cotm* cotm = nullptr;

namespace {

const char magic[] = "WORLD";
const int32_t worldFileVersion = 1;
// The smallest cube type record: six empty names and four bytes.
const uint64_t minCubeTypeBytes = 6 * 4 + 4;

}  // namespace

// size_one_region counts cubes, so the region size in world units is the cube size times that
// count: for example 0.5 * 16 = 8.
IndexedWorld::IndexedWorld(XMLSimple& config, Font* font, const std::string& worldFileName,
                           Sound_Abstract* soundManager, TableProgress progress)
    : sizeOneCube(static_cast<float>(config.getDouble("size_one_cube"))),
      sizeOneRegion(sizeOneCube * static_cast<float>(config.getInt("size_one_region"))) {
  // All three globals must be null, so only one IndexedWorld can exist at a time; constructing a
  // second one fails here.
  CHECK(cotm == NULL && cubeTypeManager == NULL && worldIndexator == NULL);
  cotm = new Cotm{font, soundManager};
  cubeTypeManager = new CubeTypeManager;
  worldIndexator = new WorldIndexator(*cubeTypeManager, sizeOneRegion, sizeOneCube);
  // Set before loadWorld, so the progress callback is already in place while the file loads.
  worldIndexator->progress = std::move(progress);
  loadWorld(worldFileName);
}

IndexedWorld::~IndexedWorld() {
  CHECK(cotm != NULL && cubeTypeManager != NULL && worldIndexator != NULL);
  // Deleted in the reverse order of creation: the indexator was built with a reference to the type
  // manager, so it goes first.
  delete worldIndexator;
  worldIndexator = nullptr;
  delete cubeTypeManager;
  cubeTypeManager = nullptr;
  delete cotm;
  cotm = nullptr;
}

void IndexedWorld::readWorld(BinaryReader& in, WorldIndexator& table) {
  CubeTypeManager& types = table.cubeTypes;
  // The magic is compared as a C string, so a zero byte ends it.
  char buf[sizeof magic] = {};
  // Reads at most five bytes, fewer if the file is shorter; buf is one byte longer and zeroed, so
  // it stays terminated. A short file then fails the comparison at offset 0.
  in.readBytes(buf, std::min<uint64_t>(in.bytesLeft(), sizeof magic - 1), "magic");
  if (std::string(buf) != std::string(magic))
    in.fail(0, "the file does not start with \"WORLD\"", "std::string(buf) == std::string(\"WORLD\")");
  // Checked before the read, so the error can say how many bytes are left.
  if (in.bytesLeft() < 4)
    in.fail(5, "file ends early: version needs 4 bytes, " + std::to_string(in.bytesLeft()) + " left",
            "versionFile == 1");
  int32_t versionFile = in.readInt32("version");
  if (versionFile != worldFileVersion)
    in.fail(5, "version " + std::to_string(versionFile) + " is not 1", "versionFile == 1");

  // Cleared first, so only the file's types remain after the load.
  types.clearCubeTypes();
  // minCubeTypeBytes is passed as the smallest size of each cube type record.
  int32_t typeCount = in.readCount("cube type count", minCubeTypeBytes);
  for (int32_t i = 0; i < typeCount; ++i) types.appendCubeType(std::unique_ptr<CubeType>(new CubeType(in)));
  table.read(in);
}

bool IndexedWorld::writeWorld(BinaryWriter& out, const WorldIndexator& table, std::string& problem) {
  // The table is checked before anything is written; on a problem the reason is returned and
  // nothing is written.
  problem = table.worldFileProblem();
  if (!problem.empty()) return false;
  CubeTypeManager& types = table.cubeTypes;
  // The magic is written without its terminating zero, five bytes.
  out.writeBytes(magic, sizeof magic - 1);
  out.writeInt32(worldFileVersion);
  out.writeInt32(types.count());
  for (int id = 0; id < types.count(); ++id) types.getCubeType(id).write(out);
  table.write(out);
  return true;
}

void IndexedWorld::loadWorld(const std::string& fileName) { loadWorldFile(fileName, *worldIndexator); }

bool IndexedWorld::saveWorld(const std::string& fileName) { return saveWorldFile(fileName, *worldIndexator); }

void IndexedWorld::loadWorldFile(const std::string& fileName, WorldIndexator& table) {
  std::cout << "==== Loading world from file '" << fileName << "'" << std::endl;
  // Only a regular file: a FIFO would keep the start waiting, a directory reads as nothing.
  std::string problem;
  std::FILE* fd = FileManager::openForReading(fileName, problem);
  CHECK_MSG(fd != NULL, "IndexedWorld::loadWorld : cannot open the world file '" + fileName + "': " + problem);
  // Parsed from memory: one read, then every length checked against what is left.
  FileBytes bytes;
  std::string error;
  bool read = readWholeFile(fd, bytes, error);
  std::fclose(fd);
  CHECK_MSG(read, "IndexedWorld::loadWorld : cannot read the world file '" + fileName + "': " + error);
  BinaryReader in(fileName, bytes.data.get(), bytes.size);
  try {
    readWorld(in, table);
  } catch (const FileFormatError& failure) {
    // A format error becomes a fatal report that carries the failure's condition and message.
    assertFailed(__DATE__, __FILE__, failure.condition, __LINE__, __TIME__, failure.what());
  }
  std::cout << "==== Loading world done" << std::endl;
}

bool IndexedWorld::saveWorldFile(const std::string& fileName, const WorldIndexator& table) {
  std::cout << "==== Saving world to file '" << fileName << "'" << std::endl;
  BinaryWriter out;
  std::string error;
  // Both steps fill the same error string, so the message names whichever step failed.
  if (!writeWorld(out, table, error) ||
      !SafeFileWriter::replaceFile(fileName, out.data.data(), out.data.size(), error)) {
    std::cout << "!!! ERROR !!! the world was not saved (" << error << "); '" << fileName
              << "' is unchanged" << std::endl;
    return false;
  }
  std::cout << "==== World saved to file" << std::endl;
  return true;
}

bool IndexedWorld::addCubeZone(const Float3& position, const Float3& size, int typeId) {
  return worldIndexator->addCubeZone(CubeZone(typeId, position, size));
}

bool IndexedWorld::addObject(const Float3& position, int objectType) {
  return worldIndexator->addObject(CustomObject(position, objectType));
}

void IndexedWorld::clearRegions() { worldIndexator->resetTable(); }

// With a region of 8 and a cube of 0.5, this gives 16.
int IndexedWorld::cubesPerRegion() const { return static_cast<int>(sizeOneRegion / sizeOneCube); }

int IndexedWorld::addCubeType(const CubeFaceNames& names, unsigned char noStretch, unsigned char noDivide,
                              unsigned char noRandomOffset, bool collidable) {
  return cubeTypeManager->addCubeType(names, noStretch, noDivide, noRandomOffset, collidable);
}

CubeType& IndexedWorld::getCubeType(int id) { return cubeTypeManager->getCubeType(id); }
