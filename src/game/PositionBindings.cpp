/*
 * Binds the script functions that move the 3D drawing position: an absolute placement through the
 * 3D view, and a translation or rotation of the current model-view matrix.
 */
#include "PositionBindings.h"

#include "support/DrawingRoutines.h"
#include "support/Scene3D.h"

int scriptSetCurrentPosition(ScriptCall& call) {
  call.part(call.context.view3D, "3D view").placeAt(call.threeFloats(1));
  return 0;
}

int scriptMove3DPosition(ScriptCall& call) {
  translateModelView(call.threeFloats(1));
  return 0;
}

int scriptRotatePosition(ScriptCall& call) {
  const Float3 angles = call.threeFloats(1);
  rotateXYZ(angles.x(), angles.y(), angles.z());
  return 0;
}
