#pragma once
// The script objects of one region through a frame: managed (their type's
// lua_manage, with each as the current object) and drawn (their type's
// lua_draw, placed at each). The region streaming calls these for the
// regions around the camera; an object whose script moved it is filed under
// its new region once every region has been managed, so that no object is
// managed twice in a frame.

#include <memory>
#include <vector>

#include "WorldRegion.h"
#include "src/script/CustomObject.h"

class WorldIndexator;

// An object that moved during its lua_manage, and the region it was in.
struct MovedObject {
  WorldRegion* from;
  std::shared_ptr<CustomObject> object;
};

// Manages every object of `region`, in list order, and appends those whose
// position changed (in any component, however little) to `moved`.
void manageRegionObjects(WorldRegion& region, const ObjectFrame& frame, std::vector<MovedObject>& moved);
// Files every object of `moved` at the end of the list of the region of its
// new position, keeping its identity, and empties `moved`. A position the
// table refuses (beyond its limits, not finite) ends the program.
void refileMovedObjects(WorldIndexator& table, std::vector<MovedObject>& moved);
// Files `object` (when there is one) under the region of its position when
// the script moved it away from where the table last filed it: a move made
// outside its lua_manage (in a lua_draw, or in lua_loop, on the object that
// stays current) takes effect at the next maintenance, which calls this with
// the object that was current when it began, after refileMovedObjects. A
// position the table refuses ends the program, as there.
void refileIfMovedSinceFiled(WorldIndexator& table, const std::shared_ptr<CustomObject>& object);
// Draws every object of `region`, in list order.
void drawRegionObjects(const WorldRegion& region, const ObjectFrame& frame);
