#include "RegionObjects.h"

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

void refileMovedObjects(WorldIndexator& table, std::vector<MovedObject>& moved) {
  for (MovedObject& entry : moved) {
    const bool isOk = table.refileObject(*entry.from, entry.object);
    CHECK_MSG(isOk, "a script object of type " + std::to_string(entry.object->type) +
                        " was moved where the world cannot hold it (see the line above)");
  }
  moved.clear();
}

void drawRegionObjects(const WorldRegion& region, const ObjectFrame& frame) {
  // By index: drawing changes no list, but a script may grow one.
  for (size_t i = 0; i < region.objects.size(); ++i) region.objects[i]->draw(frame);
}
