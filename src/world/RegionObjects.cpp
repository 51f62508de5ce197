#include "RegionObjects.h"

#include "WorldIndexator.h"
#include "support/FatalReport.h"

void manageRegionObjects(WorldRegion& region, const ObjectFrame& frame, std::vector<MovedObject>& moved) {
  // By index, each object held during its call: nothing a script does may
  // leave this loop with a dangling reference.
  for (size_t i = 0; i < region.objects.size(); ++i) {
    std::shared_ptr<CustomObject> object = region.objects[i];
    const Float3 before = object->position;
    object->manage(frame);
    if (object->position != before) moved.push_back({&region, std::move(object)});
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
  for (size_t i = 0; i < region.objects.size(); ++i) {
    std::shared_ptr<CustomObject> object = region.objects[i];
    object->draw(frame);
  }
}
