/*
 * Hands a script object's frame to its type's script functions, after setting what the script
 * reads: the current object and its distance, or the placed matrix.
 */
#include "CustomObject.h"

#include "ScriptContext.h"
#include "support/DrawingRoutines.h"

void CustomObject::manage(const ObjectFrame& frame) {
  ObjectTypes& types = frame.context.objectTypes;
  // Makes room first, so the type states hold this type.
  types.makeRoom(type);
  frame.context.currentObject = weak_from_this();
  frame.context.distanceToPlayer = (position - frame.playerPosition).length();
  types.manage(frame.lua, type);
}

void CustomObject::draw(const ObjectFrame& frame) {
  ObjectTypes& types = frame.context.objectTypes;
  types.makeRoom(type);
  SavedModelView saved;
  placeModelView(frame.viewMatrix, position);
  if (frame.editorMode) drawBox(nullptr, Float3(markerSize, markerSize, markerSize), Float3(1.f, 1.f, 1.f), false);
  types.draw(frame.lua, type);
}
