#pragma once
// The game script's objects as the region streaming sees them: their types'
// frame (loaded, managed, unloaded) and, region by region, their lua_manage
// and lua_draw, with the player's position, the camera's view and the
// editor flag of the world scene at the moment of each call.

#include <lua.hpp>
#include <memory>
#include <vector>

#include "src/world/RegionObjects.h"
#include "src/world/RegionStreamer.h"

class ScriptContext;
class World;

class WorldObjects : public RegionObjectCalls {
 public:
  // For the script `lua` with its context, in `world`; all must outlive it.
  WorldObjects(lua_State* lua, ScriptContext& context, World& world) : lua(lua), context(context), world(world) {}

  void beginFrame() override;
  void endFrame() override;
  void manage(WorldRegion& region) override;
  void fileMoved(WorldIndexator& table) override;
  void draw(WorldRegion& region) override;

 private:
  ObjectFrame frame() const;

  lua_State* lua;
  ScriptContext& context;
  World& world;
  std::vector<MovedObject> moved;  // during a frame's management
  // The object current when the frame's management began: the one the
  // script may have moved since the last management, outside its lua_manage.
  std::weak_ptr<CustomObject> currentBefore;
};
