#pragma once
// One cell of the region table: the zones and script objects that lie in a
// cubic region of the world.
//
// The region's mesh is not kept here but by whoever streams and draws
// regions: it compares the revision it built from with the region's, which
// every change, or attempted change, of the region's content moves on.
// Revisions come from one counter for all regions, so a region made where
// a freed one lay in memory never shows that one's revision.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CubeZone.h"
#include "src/script/CustomObject.h"

class BinaryReader;
class BinaryWriter;

struct WorldRegion {
  // Marks the content as changed: a mesh built before is out of date.
  void changed() { revision = nextRevision(); }
  bool isEmpty() const { return cubeZones.empty() && objects.empty(); }

  // Removes `object` (found by identity); false when the region does not hold it.
  bool removeObject(const CustomObject* object);

  // The two records of the region in a world file: a count, an extension
  // length (written as 0, skipped when read), the records, the extension.
  // `fitsHere` says whether a zone read may lie in this region, and why not.
  void readZones(BinaryReader& in, int cubeTypeCount,
                 const std::function<bool(const CubeZone&, std::string& problem)>& fitsHere);
  void readObjects(BinaryReader& in);
  void writeZones(BinaryWriter& out) const;
  void writeObjects(BinaryWriter& out) const;
  // What keeps the content out of a world file of `cubeTypeCount` types, as
  // the reader would refuse it ("" when nothing).
  std::string worldFileProblem(int cubeTypeCount) const;

  // A revision no region has had yet.
  static uint64_t nextRevision();

  std::vector<CubeZone> cubeZones;  // in insertion order
  // In insertion order. Objects are shared so that a reference taken during
  // a frame (the current object) stays valid, or expires, whatever happens
  // to the list.
  std::vector<std::shared_ptr<CustomObject>> objects;
  uint64_t revision = 0;  // 0 while the region never held anything; new at every change
};

// Whether the reader takes an object back from a world file: a finite
// position and a type from 0 to maxCustomObjectTypes - 1; and why not ("" when it does).
bool objectFitsWorldFile(const CustomObject& object);
std::string objectWorldFileProblem(const CustomObject& object);
