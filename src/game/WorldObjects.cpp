/*
 * Passes the region streamer's frame calls on to the script's objects: beginFrame and endFrame
 * bracket a frame, manage and draw run region by region, and fileMoved refiles the objects that
 * moved.
 */
#include "WorldObjects.h"

#include "World.h"
#include "src/script/ScriptContext.h"

void WorldObjects::beginFrame() {
  context.objectTypes.beginObjectFrame();
  currentBefore = context.currentObject;
}

void WorldObjects::endFrame() { context.objectTypes.unloadUnusedObjectTypes(lua); }

void WorldObjects::manage(WorldRegion& region) { manageRegionObjects(region, frame(), moved); }

void WorldObjects::fileMoved(WorldIndexator& table) {
  refileMovedObjects(table, moved);
  // lock() gives null once the object current at beginFrame is gone.
  refileIfMovedSinceFiled(table, currentBefore.lock());
  currentBefore.reset();
}

void WorldObjects::draw(WorldRegion& region) { drawRegionObjects(region, frame()); }

ObjectFrame WorldObjects::frame() const {
  return ObjectFrame{lua, context, world.player->position(), world.viewMatrix(), world.editorMode};
}
