/*
 * Reads and writes a region's zones and objects in world file format, and checks content against
 * what the reader would accept. Each section read is a count, checked against the bytes left using
 * the smallest record size, then the records, then an extension that is skipped; the writer always
 * gives that extension a length of 0. Objects travel as fixed 16-byte records, and the read check
 * and worldFileProblem both rest on objectFitsWorldFile, so what the writer may emit and what the
 * reader takes back agree. Every read and every removal attempt moves the region's revision.
 */
#include "WorldRegion.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "support/BinaryReader.h"
#include "support/BinaryWriter.h"

namespace {

// The smallest records a count can announce: a zone without shadow points
// (position, size, id, reserved, six counts) and an object.
const uint64_t minZoneRecordBytes = 12 + 12 + 4 + 4 + 6 * 4;
// Three position floats and an int32 type: it is both readCount's minimum and the exact size
// readObjects takes, so a count of 10 needs 160 bytes left.
const uint64_t objectRecordBytes = 12 + 4;

// A NaN or infinity on any one axis fails.
bool isFinitePosition(const Float3& p) { return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()); }

std::string objectTypeProblem(int type) {
  return "object type " + std::to_string(type) + " is out of range (0 to " + std::to_string(maxCustomObjectTypes - 1) +
         ")";
}

}  // namespace

bool objectFitsWorldFile(const CustomObject& object) {
  return isFinitePosition(object.position) && object.type >= 0 && object.type < maxCustomObjectTypes;
}

std::string objectWorldFileProblem(const CustomObject& object) {
  std::ostringstream where;
  where << "object at (" << object.position.x() << ", " << object.position.y() << ", " << object.position.z() << ")";
  // The position is checked first, so an object with both faults reports only its position.
  if (!isFinitePosition(object.position)) return where.str() + ": object position is not finite";
  // With the position finite, only the type can still fail objectFitsWorldFile here.
  if (!objectFitsWorldFile(object)) return where.str() + ": " + objectTypeProblem(object.type);
  return "";
}

uint64_t WorldRegion::nextRevision() {
  static uint64_t last = 0;  // the one thread only
  // Pre-incremented from 0, so the first revision handed out is 1 and 0 stays reserved for a
  // region that never changed.
  return ++last;
}

bool WorldRegion::removeObject(const CustomObject* object) {
  // Matched by pointer identity, not by value, so an equal copy elsewhere is not removed.
  auto found = std::find_if(objects.begin(), objects.end(),
                            [object](const std::shared_ptr<CustomObject>& held) { return held.get() == object; });
  // Called before the result is known, so the revision moves even when the object is not held.
  changed();
  if (found == objects.end()) return false;
  objects.erase(found);
  return true;
}

void WorldRegion::readZones(BinaryReader& in, int cubeTypeCount,
                            const std::function<bool(const CubeZone&, std::string& problem)>& fitsHere) {
  changed();
  // A count whose 56-byte minimum records cannot fit is refused here, before the reserve below: 10
  // zones with 500 bytes left fail, since they need 560.
  int32_t count = in.readCount("zone count", minZoneRecordBytes);
  // At least one byte per unit of length, so the extension can never claim more than is left.
  int32_t extension = in.readCount("zone record extension length", 1);
  cubeZones.reserve(cubeZones.size() + static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    // Taken before the record, so a refused zone is reported at its first byte.
    uint64_t at = in.offset();
    cubeZones.emplace_back();
    cubeZones.back().read(in, cubeTypeCount);
    std::string problem;
    // fail throws, so the first misplaced zone ends the whole read.
    if (!fitsHere(cubeZones.back(), problem)) in.fail(at, problem);
  }
  // Any trailing data after the records is passed over unread.
  in.skip(static_cast<uint64_t>(extension), "zone record extension");
}

void WorldRegion::readObjects(BinaryReader& in) {
  changed();
  int32_t count = in.readCount("object count", objectRecordBytes);
  int32_t extension = in.readCount("object record extension length", 1);
  objects.reserve(objects.size() + static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    uint64_t at = in.offset();
    // take throws when fewer than 16 bytes are left, so the decoding below never reads past the
    // end.
    const unsigned char* record = in.take(objectRecordBytes, "object record");
    CustomObject object(Float3(BinaryReader::floatAt(record), BinaryReader::floatAt(record + 4),
                               BinaryReader::floatAt(record + 8)),
                        BinaryReader::int32At(record + 12));
    if (!isFinitePosition(object.position)) in.fail(at, "object position is not finite");
    // The type sits after three 4-byte floats, hence the offset of 12.
    if (!objectFitsWorldFile(object)) in.fail(at + 12, objectTypeProblem(object.type));
    objects.push_back(std::make_shared<CustomObject>(object));
  }
  in.skip(static_cast<uint64_t>(extension), "object record extension");
}

void WorldRegion::writeZones(BinaryWriter& out) const {
  out.writeInt32(static_cast<int32_t>(cubeZones.size()));
  // Extension length 0: the records follow at once.
  out.writeInt32(0);
  for (const CubeZone& zone : cubeZones) zone.write(out);
}

void WorldRegion::writeObjects(BinaryWriter& out) const {
  out.writeInt32(static_cast<int32_t>(objects.size()));
  out.writeInt32(0);
  for (const std::shared_ptr<CustomObject>& object : objects) {
    out.writeFloat(object->position.x());
    out.writeFloat(object->position.y());
    out.writeFloat(object->position.z());
    out.writeInt32(object->type);
  }
}

std::string WorldRegion::worldFileProblem(int cubeTypeCount) const {
  // Zones are checked before objects, each in insertion order, and only the first problem is
  // returned.
  for (const CubeZone& zone : cubeZones)
    if (!zone.fitsWorldFile(cubeTypeCount)) return zone.worldFileProblem(cubeTypeCount);
  for (const std::shared_ptr<CustomObject>& object : objects)
    if (!objectFitsWorldFile(*object)) return objectWorldFileProblem(*object);
  return "";
}
