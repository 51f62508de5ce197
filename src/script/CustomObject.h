#pragma once
// One script object placed in the world, stored in its region. What it does
// is the business of its object type's script functions (ObjectTypes.h),
// which the frame calls through manage and draw.

#include <lua.hpp>
#include <memory>

#include "support/BasicVector.h"

class ScriptContext;

// Object type numbers a world file may hold: 0 to this minus 1. The type
// states grow to the highest number in use, so a damaged file must not name
// an absurd one.
constexpr int maxCustomObjectTypes = 65536;

// What managing and drawing script objects takes from the frame.
struct ObjectFrame {
  lua_State* lua;           // the game script
  ScriptContext& context;   // its context: the type states and the current object
  Float3 playerPosition;    // a managed object's distance to the player is taken from it
  const float* viewMatrix;  // the camera's view (16 floats, column-major), drawn objects are placed in it
  bool editorMode;          // the world scene's editor is on: objects show their markers
};

// Objects are held by shared pointers (see WorldRegion), so that the current
// object, which the context holds weakly, expires when its object is removed.
struct CustomObject : std::enable_shared_from_this<CustomObject> {
  // The editor's marker: a wire box of this edge around a drawn object.
  static constexpr float markerSize = 5;

  CustomObject() = default;
  CustomObject(const Float3& objectPosition, int objectType)
      : position(objectPosition), type(objectType), filedPosition(objectPosition) {}

  // Makes this object the current one (with its distance to the player),
  // loads its type when it is not loaded, marks the type managed in this
  // frame and calls the type's lua_manage. The script may move the object
  // there: whoever holds it then files it under its new region.
  void manage(const ObjectFrame& frame);
  // Draws the object: with the model-view matrix at its position (restored
  // afterwards), its editor marker in the current colour while the editor is
  // on, its type loaded when it is not, and the type's lua_draw. The current
  // object stays what it was.
  void draw(const ObjectFrame& frame);

  Float3 position;            // world position
  int type = 0;               // the object type number, not negative
  float localVariable1 = 0;   // free for the script; never saved
  float localVariable2 = 0;
  // A point of the region that holds the object: its position when the
  // region table last filed it. The script may move the object away from it
  // at any time; the next region maintenance files it again, which finds
  // the region it leaves from this point.
  Float3 filedPosition;
};
