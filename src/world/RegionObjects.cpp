#include "RegionObjects.h"

#include <sstream>

#include "WorldIndexator.h"
#include "support/FatalReport.h"

void manageRegionObjects(WorldRegion& region, const ObjectFrame& frame, std::vector<MovedObject>& moved) {
  // By index: a script never removes objects, but may grow the list (and
  // move it in memory) while one is managed.
  for (size_t i = 0; i < region.objects.size(); ++i) {
    CustomObject& object = *region.objects[i];
    const Float3 before = object.position;
    object.manage(frame);
    if (object.position != before) moved.push_back({&region, region.objects[i]});
  }
}

namespace {

// The report of a move the table refused.
void checkRefiled(bool isOk, const CustomObject& object) {
  if (isOk) return;
  std::ostringstream where;
  const Float3& p = object.position;
  where << "(" << p.x() << ", " << p.y() << ", " << p.z() << ")";
  CHECK_MSG(isOk, "a script object of type " + std::to_string(object.type) + " was moved to " + where.str() +
                      ", where the world cannot hold it (see the line above)");
}

}  // namespace

void refileMovedObjects(WorldIndexator& table, std::vector<MovedObject>& moved) {
  for (MovedObject& entry : moved) checkRefiled(table.refileObject(*entry.from, entry.object), *entry.object);
  moved.clear();
}

void refileIfMovedSinceFiled(WorldIndexator& table, const std::shared_ptr<CustomObject>& object) {
  if (object == nullptr || object->position == object->filedPosition) return;
  checkRefiled(table.refileObject(object), *object);
}

void drawRegionObjects(const WorldRegion& region, const ObjectFrame& frame) {
  // By index: drawing changes no list, but a script may grow one.
  for (size_t i = 0; i < region.objects.size(); ++i) region.objects[i]->draw(frame);
}
