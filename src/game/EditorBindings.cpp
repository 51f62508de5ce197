#include "EditorBindings.h"

#include "World.h"

namespace {

World& worldOf(ScriptCall& call) { return call.part(call.context.world, "world"); }

void pushPoint(ScriptCall& call, const Int3& point) {
  for (int axis = 0; axis < 3; ++axis) call.push(point[axis]);
}

}  // namespace

int scriptStartCubeCreation(ScriptCall& call) {
  World& world = worldOf(call);
  if (!world.editorMode) world.editor->startCubeCreation(call.threeFloats(1));
  return 0;
}

int scriptManageCubeCreation(ScriptCall& call) {
  World& world = worldOf(call);
  // With the editor on, a running creation waits: it is the user's once the editor is off again.
  const CubeCreation creation = world.editorMode ? CubeCreation() : world.editor->manageCubeCreation();
  call.pushYesNo(creation.done);
  pushPoint(call, creation.start);
  pushPoint(call, creation.corner);
  return 7;
}

int scriptCreateCube(ScriptCall& call) {
  World& world = worldOf(call);
  if (world.editorMode) return 0;
  // The corners go as the script gave them: the placer rounds them and
  // refuses those that are no lattice points.
  const double first[3] = {call.number(1), call.number(2), call.number(3)};
  const double second[3] = {call.number(4), call.number(5), call.number(6)};
  world.editor->createCube(first, second, call.integer(7, Rounding::NearestEven));
  return 0;
}
